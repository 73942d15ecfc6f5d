// The debug log: every line is dropped.
#include "app/debug_log.h"

void WriteDebugLog(std::string_view line) {
    (void)line;
}
