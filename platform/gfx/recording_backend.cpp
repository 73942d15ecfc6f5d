// The recording back end: every shape kept with the state it was drawn with.
#include "platform/gfx/recording_backend.h"

namespace {

// The state is stored by value, so later changes to the global state do not alter calls already
// recorded.
RecordingBackend::Call MakeCall(RecordingBackend::Kind kind, const DrawState& state) {
    RecordingBackend::Call call;
    call.kind = kind;
    call.state = state;
    return call;
}

} // namespace

void RecordingBackend::Line(const DrawState& s, float x1, float y1, float x2, float y2,
                            bool drawLastPixel) {
    Call call = MakeCall(Kind::Line, s);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.drawLastPixel = drawLastPixel;
    calls.push_back(std::move(call));
}

// A rectangle's width and height go in x2 and y2, as the Call fields describe.
void RecordingBackend::Rect(const DrawState& s, float x, float y, float w, float h) {
    Call call = MakeCall(Kind::Rect, s);
    call.x1 = x;
    call.y1 = y;
    call.x2 = w;
    call.y2 = h;
    calls.push_back(std::move(call));
}

// The text is copied into a std::string, so the recorded call stays valid after the caller's view
// is gone.
void RecordingBackend::Text(const DrawState& s, std::string_view text, float x, float y) {
    Call call = MakeCall(Kind::Text, s);
    call.x1 = x;
    call.y1 = y;
    call.text = text;
    calls.push_back(std::move(call));
}

// Only a pointer to the image is kept: the image must outlive any reading of calls.
void RecordingBackend::Image(const DrawState& s, const TImage& image, int frame, float x, float y) {
    Call call = MakeCall(Kind::Image, s);
    call.x1 = x;
    call.y1 = y;
    call.image = &image;
    call.frame = frame;
    calls.push_back(std::move(call));
}

void RecordingBackend::ImageArea(const DrawState& s, const TImage& image, int frame, float x,
                                 float y, float w, float h, float sx, float sy, float sw,
                                 float sh) {
    Call call = MakeCall(Kind::ImageArea, s);
    call.x1 = x;
    call.y1 = y;
    call.x2 = w;
    call.y2 = h;
    call.image = &image;
    call.frame = frame;
    call.sx = sx;
    call.sy = sy;
    call.sw = sw;
    call.sh = sh;
    calls.push_back(std::move(call));
}

// Clear and Flip receive no state, so the global state in force at the time of the call is
// recorded.
void RecordingBackend::Clear() {
    calls.push_back(MakeCall(Kind::Clear, CurrentDrawState()));
}

// The sync value is not recorded; a flip is known only by its kind and state.
void RecordingBackend::Flip(int) {
    calls.push_back(MakeCall(Kind::Flip, CurrentDrawState()));
}
