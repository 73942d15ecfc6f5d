// Decoding a PNG file into a pixmap with libpng.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gfx/graphics.h"

struct DecodedPng {
    TPixmap pixels;
    bool hasAlpha = false; // an alpha channel or a transparency chunk
};

// A reader's own judgement of an image by its header, before room is made for its pixels: empty
// to decode it, otherwise why it is refused ("is too large for ...").
using PngSizeCheck = std::function<std::string(std::uint32_t width, std::uint32_t height)>;

// Empty when the path holds no regular file that opens, the file is no PNG, its pixels would take
// more than kMaxDecodedBytes (platform/fs/regular_file.h), check refuses its size or there is not
// enough memory for them; error then says why. *refused, when given, tells a file refused for
// what it is (none that opens, too large in bytes or in pixels, refused by check) from one that
// fails as it is decoded. The pixels are decoded in place: no other copy of them is made.
std::optional<DecodedPng> LoadPng(const std::string& path, std::string& error,
                                  bool* refused = nullptr, const PngSizeCheck& check = {});
