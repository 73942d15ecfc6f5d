// Opening a FreeType face from a stream over a file's descriptor, with the texts FreeType gives
// when it opens the file by its path.
#include "platform/gfx/font_file_face.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/gfx/freetype_errors.h"

namespace {

// Reads at the offset without moving the file's position. As FreeType's own stream over a
// mapped file, a seek (count 0) fails only past the end, and no read goes beyond the size the
// stream was given: a file that grows meanwhile is read as it was opened, one cut short reads
// short and FreeType reports a stream error.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                     unsigned long count) {
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    if (offset >= stream->size)
        return 0;
    count = std::min(count, stream->size - offset);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = ::pread(stream->descriptor.value, buffer + done, count - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

} // namespace

std::unique_ptr<FontFileFace> FontFileFace::Open(FT_Library library, const std::string& path,
                                                 std::string& reason) {
    FileRefusal refusal;
    std::unique_ptr<FontFileFace> opened(new FontFileFace);
    OpenedFile file = OpenRegularFile(path, &refusal);
    if (!file) {
        // FreeType's own words for a file that is not there, as when FreeType opened the path.
        reason = refusal.error == ENOENT ? FreeTypeErrorText(FT_Err_Cannot_Open_Resource)
                                         : refusal.reason;
        return nullptr;
    }
    opened->file_ = std::move(file.stream);
    FT_StreamRec& stream = opened->stream_;
    stream.size = static_cast<unsigned long>(file.bytes);
    stream.descriptor.value = fileno(opened->file_.get());
    stream.read = ReadAt;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    if (FT_Error error = FT_Open_Face(library, &args, 0, &opened->face_)) {
        // Opening a path, FreeType retries a face it cannot read as a Mac resource fork, in
        // companion files named after the path or inside an AppleSingle or AppleDouble file;
        // that retry, which a stream does not get, turns a stream error (a file shorter than a
        // Mac file header, an empty one included) into "unknown file format". The resource fork
        // of an AppleSingle or AppleDouble file is not read as a font here.
        if (FT_ERROR_BASE(error) == FT_Err_Invalid_Stream_Operation)
            error = FT_Err_Unknown_File_Format;
        reason = FreeTypeErrorText(error);
        return nullptr;
    }
    return opened;
}

FontFileFace::~FontFileFace() {
    if (face_ != nullptr)
        FT_Done_Face(face_);
}
