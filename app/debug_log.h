// The program's debug log. Progress lines are written to it, and it discards them: nothing is
// shown or kept.
#pragma once

#include <string_view>

void WriteDebugLog(std::string_view line);
