// The loop of a message box drawn in the window: it draws the box, then sleeps until input comes
// and draws again only when that input changed what the box shows.
#pragma once

#include <functional>

#include "platform/dialogs/box_layout.h"
#include "platform/gfx/graphics.h"
#include "platform/input/input.h"

// Draws and flips the box over the backdrop, then feeds it the input that `next` waits for,
// drawing and flipping once more for each piece that changes the box or asks for a redraw, until
// the box is answered; true for OK. `next` false means no input can come: the box ends unanswered
// (false), as a box that nobody can answer does.
bool RunBoxLoop(DialogKind kind, const BoxLayout& layout, const TImage* backdrop,
                const std::function<bool(ModalInput&)>& next);
