#!/usr/bin/env bash
# Start-up: "Starting!" on the console, one window titled "Oravine [K.Vornhal 2019]" with a
# client area of 1024 x 800, no message box, and the program keeps running.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)

info=$(xwininfo -id "$window")
echo "$info" | grep -qF "xwininfo: Window id: $window \"$E2E_TITLE\"" || e2e_fail "title: $info"
echo "$info" | grep -qE '^ *Width: 1024$' || e2e_fail "client width: $info"
echo "$info" | grep -qE '^ *Height: 800$' || e2e_fail "client height: $info"
# The desktop-sized window of the start-up is gone: only the program's window remains.
[ "$(e2e_titled_windows | wc -l)" -eq 1 ] || e2e_fail "windows: $(e2e_titled_windows)"

e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended by itself"
[ "$(grep -c -xF "Starting!" "$E2E_LOG")" -eq 1 ] || e2e_fail "\"Starting!\" not exactly once"
e2e_log "PASS"
