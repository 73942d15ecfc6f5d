#!/usr/bin/env bash
# The sound device is fed at its own rate: SDL's disk driver writes what it plays, 44,100
# float stereo frames (352,800 bytes) a second, and the capture grows in every quarter second
# without a stall. The program starts muted, so every sample is 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
e2e_wait_main_window >/dev/null
# Past the start: a second of sound played.
e2e_wait_file_size "$E2E_AUDIO" 352800

start_size=$(e2e_file_size "$E2E_AUDIO")
start_time=$(date +%s.%N)
previous=$start_size
for step in $(seq 1 16); do
    sleep 0.25
    size=$(e2e_file_size "$E2E_AUDIO")
    [ "$size" -gt "$previous" ] || e2e_fail "the capture did not grow in quarter second $step"
    previous=$size
done
end_time=$(date +%s.%N)
rate=$(awk -v a="$start_size" -v b="$previous" -v t0="$start_time" -v t1="$end_time" 'BEGIN { printf "%.0f", (b - a) / (t1 - t0) }')
e2e_log "capture grows at $rate bytes per second"
awk -v r="$rate" 'BEGIN { exit !(r > 352800 * 0.85 && r < 352800 * 1.15) }' ||
    e2e_fail "capture rate $rate bytes/s, expected about 352800"
(( previous % 8 == 0 )) || e2e_fail "the capture is not whole float stereo frames"

peak=$(sox -t f32 -r 44100 -c 2 "$E2E_AUDIO" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
low=$(sox -t f32 -r 44100 -c 2 "$E2E_AUDIO" -n stat 2>&1 | awk '/Minimum amplitude/ { print $3 }')
[ "$peak" = "0.000000" ] && [ "$low" = "0.000000" ] || e2e_fail "muted start, but the capture peaks at $low..$peak"
e2e_log "PASS"
