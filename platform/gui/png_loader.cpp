// PNG decoding through libpng's simplified reading interface.
#include "platform/gui/png_loader.h"

#include <png.h>

#include <bit>
#include <cstring>
#include <new>

#include "platform/fs/regular_file.h"

namespace {
// The decoded pixels are held as 32-bit values.
constexpr std::uint64_t kMaxPixels = kMaxDecodedBytes / sizeof(std::uint32_t);

std::string Size(const png_image& image) {
    return std::to_string(image.width) + "×" + std::to_string(image.height) + " pixels";
}

// 32-bit ARGB words in memory: libpng writes their bytes in the order the machine stores them.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// The pixels of an image whose header has been read, decoded straight into the pixmap's words;
// empty when its data cannot be decoded.
std::optional<DecodedPng> Finish(png_image& image) {
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = kWordFormat;
    DecodedPng decoded;
    decoded.hasAlpha = hasAlpha;
    decoded.pixels.width = static_cast<int>(image.width);
    decoded.pixels.height = static_cast<int>(image.height);
    decoded.pixels.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, decoded.pixels.pixels.data(), 0, nullptr) == 0)
        return std::nullopt;
    return decoded;
}

} // namespace

std::optional<DecodedPng> LoadPng(const std::string& path, std::string& error, bool* refused,
                                  const PngSizeCheck& check) {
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
    } else if (check && !(error = check(image.width, image.height)).empty()) {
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
