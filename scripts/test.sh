#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the unit tests and the end-to-end
# tests in a normal build, and the unit tests again with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" -L unit)
# Each end-to-end test runs the real program in its own X server and waits for the program's
# answers, not for a time: they hold at one job per core, on a busy machine too.
(cd build && ctest --output-on-failure -j"$jobs" -L e2e)

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORAVINE_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1 ctest --output-on-failure -j"$jobs" -L unit)
