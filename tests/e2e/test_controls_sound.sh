#!/usr/bin/env bash
# The controls in the real program, heard through SDL's disk audio driver: silent while Mute is
# checked; after a click on Mute the capture is, sample for sample, the start-up chain at 1,220 Hz
# (saw, no clip, volume 0.5, slow DC tracker, DC filter, stored x 0.5, master volume 0.5); after
# "Sin" is picked it is the same chain with the sine from a block boundary on; after a click on
# the volume slider it follows the new volume from a block boundary on; Mute again silences it.
source "$(dirname "$0")/lib.sh"
program=$1

# The reference chain, written from the documented arithmetic of each step, and a matcher that
# maps every captured frame onto it: gaps of silence between the device's halves are allowed,
# a change of waveform or volume only at the start of a block of 2048 samples.
CHECKER="$E2E_TMP/chain_check"
cat >"$CHECKER.c" <<'EOF'
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define BLOCK 2048

typedef struct {
    float phase;        /* oscillator phase, radians */
    float speed, pos;   /* slow DC tracker */
    double w;           /* DC filter */
    float vol;
    int sine;           /* 0: naive saw, 1: sine */
} Chain;

static const float kFreq = 1220.0f; /* frequency slider at 500 */

static double hard_clip(double x) { return (fabs(x + 1.0) - fabs(x - 1.0)) * 0.5; }

static double fast_sin(double x) {
    const double k = nearbyint(x * 0.3183098861837907); /* ties to even */
    const double r = x - k * 3.141592653589793;
    const double s = ((long long)k % 2 == 0) ? 1.0 : -1.0;
    const double r2 = r * r;
    return (r2 * (r2 * 0.0073524681968701 - 0.1652891139701474) + 0.9996919862959676) * (r * s);
}

static float next_sample(Chain* c) {
    c->phase = (float)((double)c->phase + (double)kFreq * 0.00014247585730565955);
    if ((double)c->phase > 3.141592653589793)
        c->phase = (float)((double)c->phase - 6.283185307179586);
    const float osc = c->sine ? (float)fast_sin((double)c->phase)
                              : (float)((double)c->phase * 0.3183098861837907);
    const float s = (float)hard_clip((double)osc);
    const float clipped = (float)hard_clip((double)s); /* clip "None" */
    const float y = clipped * c->vol;
    return (float)hard_clip((double)y);
}

/* One block as the device receives it: the stored sample x 0.5, times the master volume 0.5. */
static void render(Chain* c, float* out) {
    for (int i = 0; i < BLOCK; ++i) {
        float x = next_sample(c);
        const float v = (x - c->pos) * 4.567e-6f + c->speed;
        c->pos = c->pos + v;
        c->speed = v * 0.96f;
        x = (float)hard_clip((double)(x - c->pos));
        const double old = c->w;
        c->w = (double)x + 0.999 * old;
        x = (float)hard_clip((double)(float)(c->w - old));
        out[i] = (x * 0.5f) * 0.5f;
    }
}

static float volume_of(int v) {
    float f = (float)v * 0.001f;
    f = f > 0.99f ? 0.99f : f;
    return f < 0.001f ? 0.001f : f;
}

static long frames;
static float* left;

static int fail(const char* what, long p) {
    fprintf(stderr, "chain check: %s at captured frame %ld (%.3f s)\n", what, p, p / 44100.0);
    return 1;
}

/* How many of the next frames from p match the block from index i on, stopping at a zero. */
static int run_length(long p, const float* block, int i) {
    int n = 0;
    while (p + n < frames && i + n < BLOCK && left[p + n] != 0.0f && left[p + n] == block[i + n])
        ++n;
    return n;
}

int main(int argc, char** argv) {
    /* chain_check CAPTURE SILENT_UNTIL_BYTES SILENT_FROM_BYTES MIN_SECONDS CHANGE...
       CHANGE: "sine" or "volume=LOW-HIGH" (the slider value expected, inclusive). */
    if (argc < 5)
        return 2;
    FILE* f = fopen(argv[1], "rb");
    if (!f)
        return fail("no capture", 0);
    fseek(f, 0, SEEK_END);
    const long bytes = ftell(f);
    fseek(f, 0, SEEK_SET);
    frames = bytes / 8;
    float* raw = malloc((size_t)frames * 8 + 8);
    left = malloc((size_t)frames * 4 + 4);
    if (fread(raw, 8, (size_t)frames, f) != (size_t)frames)
        return fail("short read", 0);
    fclose(f);
    for (long p = 0; p < frames; ++p) {
        if (memcmp(&raw[2 * p], &raw[2 * p + 1], 4) != 0)
            return fail("left and right differ", p);
        left[p] = raw[2 * p];
    }
    const long silentUntil = atol(argv[2]) / 8;
    const long silentFrom = atol(argv[3]) / 8;
    const double minSeconds = atof(argv[4]);
    for (long p = 0; p < frames; ++p) {
        if (left[p] != 0.0f && (p < silentUntil || p >= silentFrom))
            return fail("sound while muted", p);
    }
    long p0 = 0;
    while (p0 < frames && left[p0] == 0.0f)
        ++p0;
    if (p0 == frames)
        return fail("no sound at all", 0);

    /* The first audible frame lies somewhere in the start-up chain: the program renders blocks
       while muted too. Find the block and the index whose samples the capture continues. */
    Chain chain = {0.0f, 0.0f, 0.0f, 0.0, 0.5f, 0};
    Chain atBlock = chain;
    float block[BLOCK];
    long blockNo = 0;
    int i = -1;
    for (; blockNo < 60L * 44100 / BLOCK && i < 0; ++blockNo) {
        atBlock = chain;
        render(&chain, block);
        for (int k = 0; k < BLOCK; ++k) {
            const int want = BLOCK - k < 8 ? BLOCK - k : 8;
            if (block[k] == left[p0] && run_length(p0, block, k) >= want) {
                i = k;
                break;
            }
        }
    }
    if (i < 0)
        return fail("the sound is not the start-up chain at 1220 Hz", p0);
    --blockNo;
    printf("audible from frame %ld = chain sample %ld\n", p0, blockNo * BLOCK + i);

    int change = 5;
    long matched = 0, gaps = 0, sinceChange = 0, changedAt = -1;
    for (long p = p0; p < frames;) {
        if (i == BLOCK) {
            atBlock = chain;
            render(&chain, block);
            ++blockNo;
            i = 0;
        }
        if (left[p] == block[i]) {
            ++p, ++i, ++matched, ++sinceChange;
            continue;
        }
        if (left[p] == 0.0f) {
            ++p, ++gaps;
            continue;
        }
        if (i != 0 || change >= argc)
            return fail("the sound leaves the expected chain", p);
        /* A control changed: from this block on the chain runs with the new setting. */
        if (sinceChange < minSeconds * 44100)
            return fail("too little sound before a change", p);
        const char* what = argv[change++];
        if (strcmp(what, "sine") == 0) {
            chain = atBlock;
            chain.sine = 1;
            render(&chain, block);
            if (run_length(p, block, 0) < 64)
                return fail("the waveform did not become the sine at a block start", p);
            printf("sine from frame %ld = block %ld\n", p, blockNo);
        } else if (strncmp(what, "volume=", 7) == 0) {
            int low = 0, high = 0, found = -1;
            if (sscanf(what + 7, "%d-%d", &low, &high) != 2)
                return 2;
            for (int v = 0; v <= 1000 && found < 0; ++v) {
                chain = atBlock;
                chain.vol = volume_of(v);
                render(&chain, block);
                if (chain.vol != atBlock.vol && run_length(p, block, 0) >= 64)
                    found = v;
            }
            if (found < 0)
                return fail("the level follows no volume from a block start", p);
            printf("volume slider %d (gain %.9g) from frame %ld = block %ld\n", found,
                   volume_of(found), p, blockNo);
            if (found < low || found > high)
                return fail("the volume is not the one clicked", p);
        } else {
            return 2;
        }
        changedAt = p;
        sinceChange = 0;
    }
    printf("%ld frames matched, %ld frames of gaps\n", matched, gaps);
    if (change < argc)
        return fail("a change never came", frames);
    if (sinceChange < minSeconds * 44100)
        return fail("too little sound after the last change", changedAt);
    return 0;
}
EOF
cc -O2 -std=c11 -ffp-contract=off -o "$CHECKER" "$CHECKER.c" -lm || e2e_fail "cannot build the chain checker"

# Places in the window (data/Skin2: panel margins 2 and 2; pnlPanel2 at 0, 1).
MUTE_X=146 MUTE_Y=74     # the box of chkMute at 138, 60
OSC_X=116 OSC_Y=105      # the middle of cmbOsctype at 40, 89, 149 x 24
# The volume track runs from x 45 to 187 (thumb 10 wide): x 158 is (158 - 45) / 142 of 1000,
# 796 after rounding, give or take a pixel.
VOL_X=158 VOL_Y=19
SELECTED_ROW="200,200,200"
THUMB_OVER="178,186,200" # the slider's thumb under the mouse, not held (data/Skin2)

# Waits until the capture has grown by the given seconds of sound.
wait_sound() {
    local target=$(( $(e2e_file_size "$E2E_AUDIO") + $1 * 352800 ))
    e2e_wait_file_size "$E2E_AUDIO" "$target"
}
pixel_is() { [ "$(e2e_window_pixel "$WINDOW" "$1" "$2")" = "$3" ]; }
# A click, and once the window shows what it did (the pixel at X, Y in the colour; a frame has
# seen the release, or a slider would still follow the mouse), the mouse away from the panel,
# so that no tool tip covers the next target.
click() {
    e2e_click "$WINDOW" "$1" "$2"
    e2e_wait_for "$E2E_BOUND" pixel_is "$3" "$4" "$5" ||
        e2e_fail "the click at $1,$2 did not show" \
            "(pixel $3,$4 is $(e2e_window_pixel "$WINDOW" "$3" "$4"), not $5)"
    xdotool mousemove --window "$WINDOW" 500 600
}

e2e_start_xvfb
e2e_start_program "$program"
# After "Starting!": start-up first opens and closes a desktop-sized window with the same title.
e2e_wait_line "Starting!"
WINDOW=$(e2e_wait_main_window)
wait_sound 1

# Everything before the click on Mute must be silence.
silent_until=$(e2e_file_size "$E2E_AUDIO")
click "$MUTE_X" "$MUTE_Y" "$MUTE_X" "$MUTE_Y" "$E2E_UNCHECKED"
wait_sound 2

# Open the oscillator list and find its rows: the selected row 0 is drawn in 200, 200, 200.
e2e_click "$WINDOW" "$OSC_X" "$OSC_Y"
SHOT="$E2E_TMP/list.png"
rows=""
list_rows() {
    e2e_window_shot "$WINDOW" "$SHOT"
    rows=$(convert "$SHOT" -crop 1x300+150+100 +repage -depth 8 txt:- |
        awk -v c="srgb($SELECTED_ROW)" 'NR > 1 && index($0, c) { split($1, a, /[,:]/); y = a[2] + 100
            if (first == "") first = y; if (y == last + 1 || last == "") last = y }
            END { if (first != "") print first, last - first + 1 }')
    [ -n "$rows" ]
}
e2e_wait_for "$E2E_BOUND" list_rows || e2e_fail "the oscillator list did not open"
read -r row_top row_height <<<"$rows"
e2e_log "list rows from y $row_top, $row_height high"
e2e_click "$WINDOW" "$OSC_X" $(( row_top + 4 * row_height + row_height / 2 ))
e2e_wait_line "4"
xdotool mousemove --window "$WINDOW" 500 600
wait_sound 2

click "$VOL_X" "$VOL_Y" "$VOL_X" "$VOL_Y" "$THUMB_OVER"
wait_sound 2

click "$MUTE_X" "$MUTE_Y" "$MUTE_X" "$MUTE_Y" "$E2E_CHECKED"
# The device is silenced at the next refill, a block at most after the frame that showed the
# click.
silent_from=$(( $(e2e_file_size "$E2E_AUDIO") + 352800 / 4 ))
wait_sound 1
e2e_stop_process "$E2E_PID"
E2E_PID=""

result=$("$CHECKER" "$E2E_AUDIO" "$silent_until" "$silent_from" 1.5 sine volume=790-802 2>&1) ||
    e2e_fail "$result"
echo "$result" >&2
e2e_log "PASS"
