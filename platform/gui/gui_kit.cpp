// The kit's registry and refresh: top-level gadgets, lookup by name, the event queue, the
// mouse's target, the opened list, tool tips and the drawing state kept as found.
#include <algorithm>
#include <cmath>
#include <deque>

#include "base/clock.h"
#include "base/text.h"
#include "platform/gui/gui_frame.h"
#include "platform/input/input.h"

namespace {

// A tool tip shows once the mouse has rested this long on the same target.
constexpr std::uint32_t kTipDelayMs = 600;

// All of the kit's state lives in one instance reached through TheKit; Reset replaces it with a
// default-built one.
struct Kit {
    int width = 1024;
    int height = 800;
    // This stays empty until a LoadTheme succeeds; until then GuiTheme hands out emptyTheme.
    std::optional<GUI_Theme> theme;
    GUI_Theme emptyTheme;
    std::string themeError;
    std::shared_ptr<TFont> font;
    std::vector<std::shared_ptr<GUI_Base>> gadgets;
    std::deque<GUI_Event> queue;
    GuiFrame frame;
    // This holds the left button's state at the previous refresh, from which RefreshWithInput
    // derives the pressed and released edges.
    bool wasDown = false;

    // Tool tip: the target under the resting mouse and since when it rests there.
    const void* tipGadget = nullptr;
    int tipItem = -1;
    std::string tipText;
    // This is the timeMs when the mouse last moved or the tip target last changed; DrawTip
    // measures the rest from it.
    std::int32_t restSince = 0;
    float restX = -1.0f, restY = -1.0f;
};

Kit& TheKit() {
    static Kit kit;
    return kit;
}

// The topmost gadget under the mouse among these, children before their panel.
GUI_Base* HitTest(const std::vector<std::shared_ptr<GUI_Base>>& gadgets, float mx, float my,
                  const GuiRect& within) {
    // The list is walked from the back because later gadgets are drawn over earlier ones, so they
    // win the hit.
    for (auto it = gadgets.rbegin(); it != gadgets.rend(); ++it) {
        GUI_Base& g = **it;
        const GuiRect rect{static_cast<float>(g.ScreenX()), static_cast<float>(g.ScreenY()),
                           static_cast<float>(g.w), static_cast<float>(g.h)};
        // A gadget only catches the mouse inside its parent panel's inner area, so a child's part
        // lying outside the panel cannot be hit.
        if (!rect.Contains(mx, my) || !within.Contains(mx, my)) {
            continue;
        }
        if (auto* panel = dynamic_cast<GUI_Panel*>(&g)) {
            const GuiRect inner{rect.x + panel->InnerLeft(), rect.y + panel->InnerTop(),
                                static_cast<float>(panel->InnerWidth()),
                                static_cast<float>(panel->InnerHeight())};
            // When no child is hit, the panel itself is returned, borders included.
            if (GUI_Base* child = HitTest(panel->Children(), mx, my, inner)) {
                return child;
            }
        }
        return &g;
    }
    return nullptr;
}

GuiRect BoxRect(const GUI_Base& g) {
    return {static_cast<float>(g.ScreenX()), static_cast<float>(g.ScreenY()),
            static_cast<float>(g.w), static_cast<float>(g.h)};
}

// The tool tip's target: an item of the opened list under the mouse, else the gadget.
void TipTarget(const Kit& kit, const void*& gadget, int& item, std::string& text) {
    const GuiFrame& f = kit.frame;
    gadget = f.hover;
    item = -1;
    text = f.hover != nullptr ? f.hover->tip : std::string();
    if (f.openList != nullptr && f.hover == f.openList) {
        const DropLayout drop = LayoutDrop(*f.openList);
        if (drop.rows.Contains(f.input.mouseX, f.input.mouseY)) {
            // For example, rowHeight 18, mouse 40 below the rows' top and scroll 5 give item 7.
            // Past the last item, the gadget's own tip is kept.
            const int index = f.openList->dropList->scroll +
                              static_cast<int>(f.input.mouseY - drop.rows.y) / drop.rowHeight;
            if (index < f.openList->dropList->ItemCount()) {
                item = index;
                text = f.openList->dropList->Item(index).tip;
            }
        }
    }
}

void UpdateTip(Kit& kit) {
    const GuiInput& in = kit.frame.input;
    const void* gadget;
    int item;
    std::string text;
    TipTarget(kit, gadget, item, text);
    const bool moved = in.mouseX != kit.restX || in.mouseY != kit.restY;
    // Moving, holding or pressing the button, or any change of gadget, item or tip text, restarts
    // the rest timer.
    if (moved || in.leftDown || kit.frame.pressed || gadget != kit.tipGadget ||
        item != kit.tipItem || text != kit.tipText) {
        kit.restSince = in.timeMs;
    }
    kit.restX = in.mouseX;
    kit.restY = in.mouseY;
    kit.tipGadget = gadget;
    kit.tipItem = item;
    kit.tipText = std::move(text);
}

void DrawTip(const Kit& kit) {
    const GuiInput& in = kit.frame.input;
    // The clock wraps; the difference of two readings does not care.
    const std::uint32_t rested =
        static_cast<std::uint32_t>(in.timeMs) - static_cast<std::uint32_t>(kit.restSince);
    // For example, restSince 1000 and timeMs 1500 give 500, under the 600 ms delay, so no tip
    // shows yet.
    if (kit.tipText.empty() || rested < kTipDelayMs) {
        return;
    }
    const float tw = std::ceil(TextWidth(kit.tipText)) + 8.0f;
    const float th = std::ceil(TextHeight(kit.tipText)) + 4.0f;
    float x = std::floor(in.mouseX) + 12.0f;
    float y = std::floor(in.mouseY) + 20.0f;
    // The tip is held inside the screen's width; if it would run past the bottom edge, it flips
    // above the mouse.
    x = std::max(0.0f, std::min(x, static_cast<float>(kit.width) - tw));
    if (y + th > static_cast<float>(kit.height)) {
        y = std::max(0.0f, std::floor(in.mouseY) - th - 4.0f);
    }
    // The tip is a border-coloured rectangle with the background drawn one pixel inside it.
    SetDrawColour(kTipBorder.r, kTipBorder.g, kTipBorder.b);
    DrawRect(x, y, tw, th);
    SetDrawColour(kTipBack.r, kTipBack.g, kTipBack.b);
    DrawRect(x + 1.0f, y + 1.0f, tw - 2.0f, th - 2.0f);
    GuiText(kit.tipText, x + 4.0f, y + 2.0f);
}

} // namespace

// Unlike GuiQueueEvent, this records the mouse position in the event. shared_from_this needs the
// gadget to be owned by a shared_ptr.
void GuiFrame::Queue(GUI_Base& gadget, std::int32_t id, std::int32_t data) {
    GUI_Event event;
    event.gadget = gadget.shared_from_this();
    event.id = id;
    event.x = static_cast<std::int32_t>(input.mouseX);
    event.y = static_cast<std::int32_t>(input.mouseY);
    event.data = data;
    TheKit().queue.push_back(std::move(event));
}

// The new clip is intersected with the top of the stack. For example, outer (0,0,100,100) and rect
// (80,90,50,50) give (80,90,20,10); disjoint rectangles give a zero size.
void GuiFrame::PushClip(const GuiRect& rect) {
    GuiRect cut = rect;
    if (!clips.empty()) {
        const GuiRect& outer = clips.back();
        const float x0 = std::max(cut.x, outer.x);
        const float y0 = std::max(cut.y, outer.y);
        const float x1 = std::min(cut.x + cut.w, outer.x + outer.w);
        const float y1 = std::min(cut.y + cut.h, outer.y + outer.h);
        cut = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    cut.w = std::max(0.0f, cut.w);
    cut.h = std::max(0.0f, cut.h);
    clips.push_back(cut);
    SetClipRect(cut.x, cut.y, cut.w, cut.h);
}

void GuiFrame::PopClip() {
    // Popping the last entry leaves the device clip as it stands; Refresh puts the saved draw
    // state back at its end.
    clips.pop_back();
    if (!clips.empty()) {
        SetClipRect(clips.back().x, clips.back().y, clips.back().w, clips.back().h);
    }
}

const GUI_Theme& GuiTheme() {
    const Kit& kit = TheKit();
    return kit.theme ? *kit.theme : kit.emptyTheme;
}

void GuiQueueEvent(GUI_Base& gadget, std::int32_t id, std::int32_t data) {
    GUI_Event event;
    event.gadget = gadget.shared_from_this();
    event.id = id;
    event.data = data;
    TheKit().queue.push_back(std::move(event));
}

int GuiRowHeight() {
    // A text height of 13.2 rounds up to 14, is raised to the minimum of 16, and gives 18.
    return std::max(16, static_cast<int>(std::ceil(TextHeight("Ag")))) + 2;
}

namespace GUI {

void SetResolution(int width, int height) {
    TheKit().width = width;
    TheKit().height = height;
}

void SetUseIncBin(int) {}

bool LoadTheme(std::string_view path) {
    Kit& kit = TheKit();
    // The draw state is saved and put back, so loading leaves it as the caller had it.
    const DrawState saved = CurrentDrawState();
    kit.themeError.clear();
    // A failed load leaves theme empty, so GuiTheme falls back to emptyTheme and themeError says
    // why.
    kit.theme = LoadSkinFolder(path, kit.themeError);
    SetDrawState(saved);
    return kit.theme.has_value();
}

const std::string& ThemeError() {
    return TheKit().themeError;
}

void SetDefaultFont(std::shared_ptr<TFont> font) {
    TheKit().font = std::move(font);
}

std::shared_ptr<TFont> DefaultFont() {
    return TheKit().font;
}

void AddGadget(std::shared_ptr<GUI_Base> gadget) {
    if (gadget) {
        TheKit().gadgets.push_back(std::move(gadget));
    }
}

std::shared_ptr<GUI_Base> GetGadget(std::string_view name) {
    // The name is lowercased before each top-level gadget's Find; the first match in the order the
    // gadgets were added wins.
    const std::string lower = StringToLower(name);
    for (const auto& gadget : TheKit().gadgets) {
        if (auto found = gadget->Find(lower)) {
            return found;
        }
    }
    return nullptr;
}

std::optional<GUI_Event> GetEvent() {
    auto& queue = TheKit().queue;
    if (queue.empty()) {
        return std::nullopt;
    }
    // Events come out in the order they were queued.
    GUI_Event event = std::move(queue.front());
    queue.pop_front();
    return event;
}

void Refresh() {
    GuiInput input;
    input.mouseX = LogicalMouseX();
    input.mouseY = LogicalMouseY();
    input.leftDown = MouseButtonDown(1) != 0;
    input.leftHits = MouseHitCount(1);
    input.wheel = MouseWheelCount();
    input.timeMs = MillisecondClock();
    RefreshWithInput(input);
}

void RefreshWithInput(const GuiInput& input) {
    Kit& kit = TheKit();
    // The queue is cleared at the start of every refresh, so events not read before the next
    // Refresh are dropped, GuiQueueEvent's included.
    kit.queue.clear();
    GuiFrame& f = kit.frame;
    f.input = input;
    // A click fast enough to fall between two frames shows up as leftHits 1 with the button up,
    // which makes both pressed and released true.
    f.pressed = input.leftHits > 0 || (input.leftDown && !kit.wasDown);
    f.released = !input.leftDown && (kit.wasDown || input.leftHits > 0);
    kit.wasDown = input.leftDown;

    // The caller's draw state is saved and replaced with known defaults for the kit's drawing,
    // then restored at the end.
    const DrawState saved = CurrentDrawState();
    SetImageFont(kit.font);
    SetDrawColour(255, 255, 255);
    SetBlendMode(BlendAlpha);
    SetDrawAlpha(1.0f);
    SetDrawScale(1.0f, 1.0f);
    SetDrawRotation(0.0f);
    SetLineWidth(1.0f);

    // The opened list lies over everything; a press anywhere else only closes it.
    const GuiRect screen{0.0f, 0.0f, static_cast<float>(kit.width), static_cast<float>(kit.height)};
    f.hover = nullptr;
    // While a list is open, only it or its box can be hovered; a press elsewhere closes it and is
    // consumed, so the gadget beneath does not act on it, although HitTest still hovers that
    // gadget.
    if (f.openList != nullptr) {
        const DropLayout drop = LayoutDrop(*f.openList);
        if (drop.frame.Contains(input.mouseX, input.mouseY) ||
            BoxRect(*f.openList).Contains(input.mouseX, input.mouseY)) {
            f.hover = f.openList;
        } else if (f.pressed) {
            f.openList->open = false;
            f.openList = nullptr;
            f.pressed = false;
        }
    }
    if (f.hover == nullptr && f.openList == nullptr) {
        f.hover = HitTest(kit.gadgets, input.mouseX, input.mouseY, screen);
    }
    UpdateTip(kit);

    // Every gadget updates before any of them draws.
    for (const auto& gadget : kit.gadgets) {
        gadget->Update(f);
    }

    f.clips.clear();
    float cx, cy, cw, ch;
    GetClipRect(cx, cy, cw, ch);
    // The caller's device clip comes first, or the screen when none is set (negative width), so
    // the screen pushed next is cut to it.
    f.PushClip(cw < 0.0f ? screen : GuiRect{cx, cy, cw, ch});
    f.PushClip(screen);
    for (const auto& gadget : kit.gadgets) {
        gadget->Draw(f);
    }
    // The open list is drawn after all gadgets so it lies over them, and the tip is drawn last of
    // all.
    if (f.openList != nullptr) {
        f.openList->DrawDrop(f);
    }
    DrawTip(kit);
    f.clips.clear();
    SetDrawState(saved);
}

void Reset() {
    Kit& kit = TheKit();
    // This clears gadgets, events, theme, font and tip state together, and the resolution goes
    // back to 1024 by 800.
    kit = Kit();
}

} // namespace GUI
