#!/usr/bin/env bash
# A filter script that hands back one number beyond the float range in the real program, heard
# through SDL's disk audio driver: the spike comes out as one full-scale sample, and the sound
# goes on right after it instead of falling silent for the rest of the run.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_spike_recovers.sh PROGRAM}")

# A run folder of our own, so that the filter list holds exactly our script: the program reads
# data/ beside its own file.
RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
# 1e300 reads as +inf in the 32-bit chain. The response plot runs a copy with its own count for
# far fewer than 5000 samples, so only the chosen unit spikes.
cat >"$RUN/data/filter/spike.lua" <<'LUA'
--filtername=Spike
calls = 0
function process(x)
    calls = calls + 1
    if calls == 5000 then return 1e300 end
    return x
end
LUA

# Reads the capture (44,100 Hz float stereo). The chain's ordinary output stays below 0.2 at the
# device (saw at volume 0.5, x 0.5 stored, x 0.5 master volume); the spike, clipped to 1, comes
# out near 0.25.
CHECKER="$E2E_TMP/spike_check"
cat >"$CHECKER.c" <<'EOF'
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int fail(const char* what, long p) {
    fprintf(stderr, "spike check: %s at captured frame %ld (%.3f s)\n", what, p, p / 44100.0);
    return 1;
}

int main(int argc, char** argv) {
    /* spike_check CAPTURE AUDIBLE_FROM_BYTES */
    if (argc != 3)
        return 2;
    FILE* f = fopen(argv[1], "rb");
    if (!f)
        return fail("no capture", 0);
    fseek(f, 0, SEEK_END);
    const long frames = ftell(f) / 8;
    fseek(f, 0, SEEK_SET);
    float* raw = malloc((size_t)frames * 8 + 8);
    if (fread(raw, 8, (size_t)frames, f) != (size_t)frames)
        return fail("short read", 0);
    fclose(f);
    const long audibleFrom = atol(argv[2]) / 8;

    long spike = -1;
    long heardBefore = 0;
    for (long p = 0; p < frames; ++p) {
        const float v = raw[2 * p];
        if (memcmp(&raw[2 * p], &raw[2 * p + 1], 4) != 0)
            return fail("left and right differ", p);
        if (!isfinite(v))
            return fail("a sample that is not finite", p);
        if (fabsf(v) > 0.2f) {
            if (spike >= 0)
                return fail("a second full-scale sample", p);
            spike = p;
        } else if (v != 0.0f && spike < 0 && p >= audibleFrom) {
            ++heardBefore;
        }
    }
    if (heardBefore < 4410)
        return fail("too little sound before the spike", frames);
    if (spike < 0) {
        long last = frames - 1;
        while (last >= 0 && raw[2 * last] == 0.0f)
            --last;
        if (frames - 1 - last > 44100)
            return fail("no spike heard, and the sound stopped for good", last + 1);
        return fail("no spike heard", frames);
    }
    printf("spike %.9g at frame %ld\n", raw[2 * spike], spike);

    /* The rest of the spike's block follows it in the same half of the device's buffer. */
    long next = spike + 1;
    while (next < frames && raw[2 * next] == 0.0f)
        ++next;
    if (next - spike > 2048)
        return fail("no sound within a block after the spike", spike);
    long heardAfter = 0;
    for (long p = spike + 1; p < frames; ++p)
        heardAfter += raw[2 * p] != 0.0f;
    printf("sound again %ld frames after the spike; %ld frames heard after it of %ld\n",
           next - spike, heardAfter, frames - spike - 1);
    /* Gaps where the frame loop fell behind are silence too; the sound must go on regardless. */
    if (heardAfter < 44100)
        return fail("the sound did not go on after the spike", spike);
    return 0;
}
EOF
cc -O2 -std=c11 -o "$CHECKER" "$CHECKER.c" -lm || e2e_fail "cannot build the spike checker"

# Places in the window (data/Skin2): the box of chkMute, the filter list and its second row
# (the first script), 18 pixels below the first.
MUTE_X=146 MUTE_Y=74
FILTER_LIST_X=835 FILTER_LIST_Y=16
SPIKE_ROW_Y=56

# Waits until the capture has grown by the given seconds of sound.
wait_sound() {
    local target=$(($(e2e_file_size "$E2E_AUDIO") + $1 * 352800))
    e2e_wait_file_size "$E2E_AUDIO" "$target"
}

e2e_start_xvfb
e2e_start_program "$RUN/oravine"
e2e_wait_line "Starting!"
WIN=$(e2e_wait_main_window)
e2e_wait_line "loading spike.lua"
wait_sound 1

audible_from=$(e2e_file_size "$E2E_AUDIO")
e2e_click "$WIN" "$MUTE_X" "$MUTE_Y"
# The mouse stays until a frame has shown the click.
mute_cleared() { [ "$(e2e_window_pixel "$WIN" "$MUTE_X" "$MUTE_Y")" = "$E2E_UNCHECKED" ]; }
e2e_wait_for "$E2E_BOUND" mute_cleared || e2e_fail "the click on Mute did not show"
wait_sound 1

e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$SPIKE_ROW_Y"
xdotool mousemove --window "$WIN" 500 600
wait_sound 3
e2e_running || e2e_fail "the program ended"
e2e_stop_process "$E2E_PID"
E2E_PID=""

result=$("$CHECKER" "$E2E_AUDIO" "$audible_from" 2>&1) || e2e_fail "$result"
echo "$result" >&2
e2e_log "PASS"
