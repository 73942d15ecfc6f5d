// The loop of a message box drawn in the window: a picture only after a change, no frame rate.
#include "platform/dialogs/box_loop.h"

#include "platform/dialogs/box_behaviour.h"
#include "platform/dialogs/box_draw.h"

bool RunBoxLoop(DialogKind kind, const BoxLayout& layout, const TImage* backdrop,
                const std::function<bool(ModalInput&)>& next) {
    BoxBehaviour behaviour(kind, layout);
    bool draw = true;
    while (!behaviour.Answered()) {
        if (draw) {
            DrawBox(layout, behaviour, backdrop);
            FlipBuffers(0);
        }
        ModalInput input;
        if (!next(input))
            return false;
        draw = behaviour.Feed(input);
    }
    return behaviour.Answer();
}
