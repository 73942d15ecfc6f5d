// PNG decoding through libpng's simplified reading interface.
#include "platform/gui/png_loader.h"

#include <png.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/fs/regular_file.h"

namespace {
// The decoded pixels are held as 32-bit values.
constexpr std::uint64_t kMaxPixels = kMaxDecodedBytes / sizeof(std::uint32_t);

std::string Size(const png_image& image) {
    return std::to_string(image.width) + "×" + std::to_string(image.height) + " pixels";
}

// The pixels of an image whose header has been read; empty when its data cannot be decoded.
std::optional<DecodedPng> Finish(png_image& image) {
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
        return std::nullopt;
    DecodedPng decoded;
    decoded.hasAlpha = hasAlpha;
    decoded.pixels.width = static_cast<int>(image.width);
    decoded.pixels.height = static_cast<int>(image.height);
    decoded.pixels.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < decoded.pixels.pixels.size(); ++i) {
        const png_byte* p = &bytes[4 * i];
        decoded.pixels.pixels[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                   (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
    }
    return decoded;
}

} // namespace

std::optional<DecodedPng> LoadPng(const std::string& path, std::string& error, bool* refused) {
    bool refusedFile = false;
    std::optional<DecodedPng> result;
    FileRefusal refusal;
    const OpenedFile stream = OpenRegularFile(path, &refusal);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!stream) {
        // "is not a regular file (named pipe)", "is too large (N bytes)", or the system's reason.
        error = refusal.error == 0 ? "is " + refusal.reason
                                   : "cannot be opened (" + refusal.reason + ")";
        refusedFile = true;
    } else if (png_image_begin_read_from_stdio(&image, stream.stream.get()) == 0) {
        error = std::string("is no PNG image (") + image.message + ")";
    } else if (static_cast<std::uint64_t>(image.width) * image.height > kMaxPixels) {
        // Refused by the header alone, before any room is made for the pixels.
        error = "is too large (" + Size(image) + ")";
        refusedFile = true;
    } else {
        try {
            result = Finish(image);
            if (!result)
                error = std::string("is no PNG image (") + image.message + ")";
        } catch (const std::bad_alloc&) {
            error = "cannot be decoded (not enough memory for " + Size(image) + ")";
        }
    }
    png_image_free(&image);
    if (refused != nullptr)
        *refused = refusedFile;
    return result;
}
