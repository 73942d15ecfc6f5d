// FreeType's error texts, taken from its error list at compile time: Debian's FreeType is built
// without FT_CONFIG_OPTION_ERROR_STRINGS, so FT_Error_String gives nothing there.
#include "platform/gfx/freetype_errors.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The list macros of fterrors.h turn its error list, read a second time, into the cases of a
// switch (the first reading above declared the error codes).
const char* KnownErrorText(int error) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s)                                                                       \
    case v:                                                                                        \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return nullptr;
}

} // namespace

std::string FreeTypeErrorText(int error) {
    const char* text = KnownErrorText(FT_ERROR_BASE(error));
    return text ? text : "FreeType error " + std::to_string(error);
}
