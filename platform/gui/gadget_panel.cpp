// The gadgets' common placement and lookup, panels with their children, and labels.
#include <algorithm>
#include <climits>

#include "base/text.h"
#include "platform/gui/gui_frame.h"

namespace {
// Saturates a long long to the int range.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
} // namespace

// Adds up the parents' screen positions and inner offsets, taken in long long, for a child. For
// example, a panel at 10 with a W(3) of 4 and a child at 5 gives 19. A top-level gadget returns
// its own x.
int GUI_Base::ScreenX() const {
    if (parent_ == nullptr) {
        return x;
    }
    return ClampToInt(static_cast<long long>(parent_->ScreenX()) + parent_->InnerLeft() + x);
}

int GUI_Base::ScreenY() const {
    if (parent_ == nullptr) {
        return y;
    }
    return ClampToInt(static_cast<long long>(parent_->ScreenY()) + parent_->InnerTop() + y);
}

void GUI_Base::Update(GuiFrame&) {}

// Only Name is lowered, so the caller must pass the name already in lower case.
std::shared_ptr<GUI_Base> GUI_Base::Find(std::string_view lowerName) {
    if (StringToLower(Name) == lowerName) {
        return shared_from_this();
    }
    return nullptr;
}

std::shared_ptr<GUI_Panel> GUI_Panel::Create(int x, int y, int w, int h, std::string_view name) {
    auto panel = std::make_shared<GUI_Panel>();
    panel->x = x;
    panel->y = y;
    panel->w = w;
    panel->h = h;
    panel->Name = name;
    panel->skin = GuiTheme().panel;
    return panel;
}

void GUI_Panel::AddChild(std::shared_ptr<GUI_Base> gadget) {
    // Null gadgets, gadgets already in a panel and the panel itself are turned away. Otherwise the
    // panel takes the shared pointer and becomes the parent.
    if (!gadget || gadget->parent_ != nullptr || gadget.get() == this) {
        return;
    }
    gadget->parent_ = this;
    children_.push_back(std::move(gadget));
}

int GUI_Panel::InnerLeft() const {
    return skin.W(3);
}
int GUI_Panel::InnerTop() const {
    return skin.H(1);
}
int GUI_Panel::InnerWidth() const {
    return ClampToInt(static_cast<long long>(w) - skin.W(3) - skin.W(5));
}
int GUI_Panel::InnerHeight() const {
    return ClampToInt(static_cast<long long>(h) - skin.H(1) - skin.H(7));
}

// Children are updated in the order they were added.
void GUI_Panel::Update(GuiFrame& frame) {
    for (const auto& child : children_) {
        child->Update(frame);
    }
}

// The panel's skin covers its full size, while its children are clipped to the inner area.
void GUI_Panel::Draw(GuiFrame& frame) {
    DrawNineSlice(skin, ScreenX(), ScreenY(), w, h, true);
    frame.PushClip({static_cast<float>(ScreenX()) + InnerLeft(),
                    static_cast<float>(ScreenY()) + InnerTop(), static_cast<float>(InnerWidth()),
                    static_cast<float>(InnerHeight())});
    for (const auto& child : children_) {
        child->Draw(frame);
    }
    frame.PopClip();
}

// This panel is checked first, then its children depth first in the order they were added; with
// duplicate names the first match found is returned.
std::shared_ptr<GUI_Base> GUI_Panel::Find(std::string_view lowerName) {
    if (auto self = GUI_Base::Find(lowerName)) {
        return self;
    }
    for (const auto& child : children_) {
        if (auto found = child->Find(lowerName)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<GUI_Label> GUI_Label::Create(int x, int y, int w, int h, std::string_view name,
                                             std::string_view text) {
    auto label = std::make_shared<GUI_Label>();
    label->x = x;
    label->y = y;
    label->w = w;
    label->h = h;
    label->Name = name;
    label->text = text;
    label->skin = GuiTheme().label;
    return label;
}

void GUI_Label::Draw(GuiFrame&) {
    const int sx = ScreenX();
    const int sy = ScreenY();
    DrawNineSlice(skin, sx, sy, w, h, false);
    // The text starts 2 pixels inside the skin's left border W(3), centred vertically and not
    // clipped.
    GuiText(text, static_cast<float>(sx) + skin.W(3) + 2,
            static_cast<float>(sy + GuiCentre(static_cast<float>(h), TextHeight(text))));
}
