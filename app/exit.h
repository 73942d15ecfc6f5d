// Ending the program: exit actions run latest registered first, then the process ends.
#pragma once

void AtExit(void (*action)());
[[noreturn]] void ExitProgram();
