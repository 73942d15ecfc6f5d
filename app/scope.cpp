// The scope: the last output block as a trace triggered on a rising zero crossing of a smoothed
// copy of the signal, between two guide lines, and the frame's text lines at the top left.
#include "app/scope.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "app/globals.h"
#include "app/sound_stream.h"
#include "platform/gfx/graphics.h"
#include "units/filter_karlson.h"

namespace {

std::shared_ptr<tFilter> MakeScopeSmoother() {
    auto smoother = std::make_shared<tFilterKarlson1>();
    smoother->Init(0.9f, 0.001f);
    return smoother;
}

} // namespace

void DrawScope() {
    // Made once; its state runs on from frame to frame, fed every frame even when the block
    // has not changed.
    static std::shared_ptr<tFilter> ScopeSmoother;
    if (!ScopeSmoother) {
        ScopeSmoother = MakeScopeSmoother();
    }

    SetDrawAlpha(1.0f);
    const auto mid = static_cast<std::int32_t>(LogicalHeight() * 0.5f);
    const std::int32_t half = mid / 2;

    // The guide lines come before the line width is set, so they take the width in force (2,
    // as the response plot leaves it).
    SetDrawColour(255, 0, 255);
    SetDrawAlpha(0.99f);
    DrawLine(0.0f, static_cast<float>(mid + half), LogicalWidth(), static_cast<float>(mid + half),
             true);
    DrawLine(0.0f, static_cast<float>(mid - half), LogicalWidth(), static_cast<float>(mid - half),
             true);

    SetLineWidth(2.0f);
    SetDrawColour(255, 255, 255);
    if (SoundStream) {
        const auto& block = SoundStream->a_writebuff;
        // count 0: not triggered yet, so every stroke lands in column 0. The trigger's sample
        // goes to column 1 and the count moves on from 2.
        std::int32_t count = 0;
        float previousSmoothed = 0.0f;
        float previousY = 0.0f;
        for (int i = 2; i <= 2047; ++i) {
            const float s = block[i];
            const float smoothed = ScopeSmoother->Process(s);
            // An infinity or NaN, fed in or left in the state, would stay in the smoother for
            // good and no later block could trigger; a fresh one starts over from rest.
            if (!std::isfinite(smoothed)) {
                ScopeSmoother = MakeScopeSmoother();
            }
            float column = 0.0f;
            if (previousSmoothed < 0.0f && smoothed > 0.0f && count == 0) {
                column = 1.0f;
                count = 2;
            } else {
                column = static_cast<float>(count);
                if (count != 0) {
                    ++count;
                }
            }
            const float y = (s + 1.0f) * static_cast<float>(mid);
            DrawLine(column, previousY, column, y, true);
            previousY = y;
            previousSmoothed = smoothed;
        }
    }

    SetDrawAlpha(1.0f);
    float row = 10.0f;
    for (const std::string& line : DebugLines) {
        if (line.empty()) {
            continue;
        }
        DrawText(line, 10.0f, row);
        row += 10.0f;
    }
}
