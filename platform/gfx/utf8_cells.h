// UTF-8 text as the cells of a fixed-width font: one cell per character, and one per invalid
// byte or cut-off sequence, which reads as the replacement character.
#pragma once

#include <cstddef>
#include <string_view>

struct Utf8Cell {
    char32_t code;    // the character; U+FFFD for bytes that are no character
    std::size_t size; // its bytes, at least 1
};

// The cell that starts at byte `at` (before the text's end). A sequence that breaks off (a byte
// that cannot come next, or the end of the text) is one cell up to the byte that breaks it, as
// Unicode recommends; overlong forms, surrogates and code points beyond U+10FFFF break off too.
Utf8Cell NextUtf8Cell(std::string_view text, std::size_t at);
std::size_t Utf8CellCount(std::string_view text);
// The bytes of the first `cells` cells of the text (all of it if it has fewer).
std::string_view FirstUtf8Cells(std::string_view text, std::size_t cells);
