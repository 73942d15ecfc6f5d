// Decoding a PNG file into a pixmap with libpng.
#pragma once

#include <optional>
#include <string>

#include "platform/gfx/graphics.h"

struct DecodedPng {
    TPixmap pixels;
    bool hasAlpha = false; // an alpha channel or a transparency chunk
};

// Empty when the path holds no regular file that opens, or the file is no PNG; error then says
// why.
std::optional<DecodedPng> LoadPng(const std::string& path, std::string& error);

// True when the path holds a regular file that can be opened for reading.
bool FileOpens(const std::string& path);
