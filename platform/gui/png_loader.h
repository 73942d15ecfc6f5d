// Decoding a PNG file into a pixmap with libpng.
#pragma once

#include <optional>
#include <string>

#include "platform/gfx/graphics.h"

struct DecodedPng {
    TPixmap pixels;
    bool hasAlpha = false; // an alpha channel or a transparency chunk
};

// Empty when the path holds no regular file that opens, the file is no PNG, its pixels would take
// more than kMaxDecodedBytes (platform/fs/regular_file.h) or there is not enough memory for them;
// error then says why. *refused, when given, tells a file refused for what it is (none that
// opens, too large in bytes or in pixels) from one that fails as it is decoded.
std::optional<DecodedPng> LoadPng(const std::string& path, std::string& error,
                                  bool* refused = nullptr);
