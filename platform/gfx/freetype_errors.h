// FreeType's own texts for its error codes, for console lines about fonts that cannot be used.
#pragma once

#include <string>

// "cannot open resource" for FT_Err_Cannot_Open_Resource, and so on; an unknown code gives
// "FreeType error N".
std::string FreeTypeErrorText(int error);
