// The program's spine: start-up, then the frame loop until leaving is confirmed.
#pragma once

// Runs once and never returns: the process ends through ExitProgram (code 0), or with code 1
// when no window or no sound device can be had.
[[noreturn]] void Main();
