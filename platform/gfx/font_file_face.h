// A FreeType face read from a font file through the file layer: FreeType reads the file that was
// checked and opened, by its descriptor, and never opens a path of its own.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "platform/fs/regular_file.h"

// Owns the open file and the stream FreeType reads it through, which must outlive the face.
class FontFileFace {
  public:
    // The face of the font file at path; null with the reason for the "FONT: " line when there
    // is none, in FreeType's words where FreeType opening the path itself would have refused it.
    static std::unique_ptr<FontFileFace> Open(FT_Library library, const std::string& path,
                                              std::string& reason);
    ~FontFileFace();
    FontFileFace(const FontFileFace&) = delete;
    FontFileFace& operator=(const FontFileFace&) = delete;

    FT_Face Face() const { return face_; }

  private:
    FontFileFace() = default;

    FileStream file_;
    FT_StreamRec stream_{};
    FT_Face face_ = nullptr;
};
