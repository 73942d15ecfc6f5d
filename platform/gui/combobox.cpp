// The drop-down list: the closed box with its button, and the opened list with its scroll bar.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gui/gui_frame.h"

namespace {
// Sum of the image's W(0), W(1) and W(2), taken in long long so that adding three int widths
// cannot overflow.
long long NaturalWidth(const GUI_Image& s) {
    return static_cast<long long>(s.W(0)) + s.W(1) + s.W(2);
}

// Width of the button at the box's right end: its side margins and the turned arrow.
int ButtonWidth(const GUI_Combobox& box) {
    const GUI_Image& b = box.skinButton.normal;
    // Measured from the normal state only, so the button keeps one width whichever state image is
    // drawn.
    return ToInt(static_cast<long long>(b.W(3)) + b.W(5) + ImageWidth(box.arrowDown));
}

// First row to show so that the selected row is in view. With 20 items, 8 rows and scroll 0,
// selecting 15 gives clamp(0, 8, 15) = 8, so rows 8..15 show with the selection at the bottom.
// Selecting 3 while scroll is 10 gives clamp(10, -4, 3) = 3. With nothing selected, the scroll is
// only limited to 0..maxScroll.
int ScrollFor(const GUI_ListBox& list, int visibleRows) {
    const int maxScroll = std::max(0, list.ItemCount() - visibleRows);
    int scroll = std::clamp(list.scroll, 0, maxScroll);
    if (list.GetSelected() >= 0) {
        scroll = std::clamp(scroll, list.GetSelected() - visibleRows + 1, list.GetSelected());
    }
    return std::clamp(scroll, 0, maxScroll);
}
} // namespace

// The skins and both arrows are taken from the theme in force when the box is created.
std::shared_ptr<GUI_Combobox> GUI_Combobox::Create(int x, int y, int w, int h,
                                                   std::string_view name) {
    auto box = std::make_shared<GUI_Combobox>();
    const GUI_Theme& theme = GuiTheme();
    box->skinBox = theme.combobox;
    box->skinButton = theme.comboButton;
    box->skinDrop = theme.comboDrop;
    box->skinList = theme.listbox;
    box->skinScroll = theme.scrollbar;
    box->skinScrollButton = theme.scrollButton;
    box->skinScrollBack = theme.scrollBack;
    box->arrowDown = theme.arrow[1];
    box->arrowUp = theme.arrow[3];
    box->x = x;
    box->y = y;
    box->w = w;
    box->h = h;
    box->Name = name;
    return box;
}

// Rectangles of the opened list, placed just below the box and as wide as it. With 12 items and a
// row height of 16: visibleRows is 8, maxScroll is 4, the rows are 128 high, and the frame adds
// the drop skin's H(1) and H(7). The rows are inset by the frame's W(3), H(1) and W(5).
DropLayout LayoutDrop(const GUI_Combobox& box) {
    DropLayout d;
    const GUI_ListBox& list = *box.dropList;
    const GUI_Image& frame = box.skinDrop;
    d.rowHeight = GuiRowHeight();
    d.visibleRows = std::min(list.ItemCount(), GUI_Combobox::kVisibleRows);
    d.maxScroll = std::max(0, list.ItemCount() - d.visibleRows);
    const float x = static_cast<float>(box.ScreenX());
    const float top = static_cast<float>(box.ScreenY()) + static_cast<float>(box.h);
    const float rowsHeight = static_cast<float>(d.visibleRows * d.rowHeight);
    d.frame = {x, top, static_cast<float>(box.w),
               rowsHeight + static_cast<float>(frame.H(1)) + static_cast<float>(frame.H(7))};
    d.rows = {x + static_cast<float>(frame.W(3)), top + static_cast<float>(frame.H(1)),
              static_cast<float>(box.w) - static_cast<float>(frame.W(3)) -
                  static_cast<float>(frame.W(5)),
              rowsHeight};
    // The bar appears only with more than kVisibleRows items; it takes its width from the right of
    // the rows.
    d.hasScrollBar = list.ItemCount() > d.visibleRows;
    if (d.hasScrollBar) {
        // Square buttons as wide as the scroll bar's button part naturally is.
        const float bar =
            static_cast<float>(std::max<long long>(8, NaturalWidth(box.skinScrollButton.normal)));
        const float bx = d.rows.x + d.rows.w - bar;
        d.rows.w -= bar;
        d.scrollUp = {bx, d.rows.y, bar, bar};
        d.scrollDown = {bx, d.rows.y + rowsHeight - bar, bar, bar};
        d.scrollTrack = {bx, d.rows.y + bar, bar, std::max(0.0f, rowsHeight - 2.0f * bar)};
        // The thumb's length is proportional and never shorter than a button unless the track
        // itself is shorter. For example, a track of 96, 8 of 12 rows and a bar of 16 give
        // floor(96 * 8 / 12) = 64. That leaves 32 of travel, so scroll 1 of 4 puts the thumb 8
        // below the track's top.
        const float thumbLength =
            std::max(std::min(bar, d.scrollTrack.h),
                     std::floor(d.scrollTrack.h * static_cast<float>(d.visibleRows) /
                                static_cast<float>(list.ItemCount())));
        const float travel = d.scrollTrack.h - thumbLength;
        // maxScroll is above zero whenever the bar exists, because then count > visibleRows; the
        // test also keeps the division off zero.
        const float at = d.maxScroll > 0 ? travel * static_cast<float>(list.scroll) /
                                               static_cast<float>(d.maxScroll)
                                         : 0.0f;
        d.scrollThumb = {bx, d.scrollTrack.y + std::floor(at), bar, thumbLength};
    }
    return d;
}

// Closed:  press over the box            opened, the selected row in view
// Opened:  press over the box            closed
//          press on a row                 closed; CHANGE with the row's index when it was not
//                                         the selected row, which it becomes
//          press on a scroll button       one row up or down
//          press on the track             one page up or down
//          press on the thumb, drag       the rows follow the thumb
//          wheel                          rows scroll (one row per step)
//          press elsewhere                closed by the kit, the press goes nowhere else
void GUI_Combobox::Update(GuiFrame& frame) {
    GUI_ListBox& list = *dropList;
    const float mx = frame.input.mouseX;
    const float my = frame.input.mouseY;
    // A release ends any hold first, so a thumb drag stops on the frame the button comes up.
    if (frame.released) {
        pressed = false;
        scrollPart = 0;
    }
    if (!open) {
        if (frame.pressed && frame.Hovered(*this)) {
            open = true;
            frame.openList = this;
            // When the press and its release fall in the same frame, the box is not left pressed.
            pressed = !frame.released;
            list.scroll = ScrollFor(list, std::min(list.ItemCount(), kVisibleRows));
        }
        return;
    }
    // The layout is taken again after a wheel step so that the hit tests below see the thumb where
    // it now is.
    DropLayout d = LayoutDrop(*this);
    if (frame.input.wheel != 0) {
        // Wheel steps are positive away from the user, so rolling away lowers the scroll: scroll 3
        // with a wheel of +2 becomes 1.
        list.scroll = std::clamp(list.scroll - frame.input.wheel, 0, d.maxScroll);
        d = LayoutDrop(*this);
    }
    // While the thumb is held, the scroll follows the mouse every frame, hovered or not. For
    // example, track.y 100, travel 32, grab 10 and mouse 126 give (126 - 10 - 100) / 32 = 0.5;
    // with maxScroll 4 that rounds to scroll 2.
    if (scrollPart == 3 && frame.input.leftDown) {
        const float travel = d.scrollTrack.h - d.scrollThumb.h;
        // A thumb that fills the whole track has no travel, and the test keeps the division off
        // zero.
        if (travel > 0.0f) {
            const float along = std::clamp((my - thumbGrab - d.scrollTrack.y) / travel, 0.0f, 1.0f);
            list.scroll = static_cast<int>(std::lround(along * static_cast<float>(d.maxScroll)));
        }
    }
    // Hovered counts the opened list as this gadget, so presses on rows and on the scroll bar get
    // past here.
    if (!frame.pressed || !frame.Hovered(*this)) {
        return;
    }
    const GuiRect boxRect{static_cast<float>(ScreenX()), static_cast<float>(ScreenY()),
                          static_cast<float>(w), static_cast<float>(h)};
    if (boxRect.Contains(mx, my)) {
        open = false;
        frame.openList = nullptr;
        pressed = !frame.released;
        return;
    }
    if (d.rows.Contains(mx, my)) {
        // The int conversion floors the offset before dividing. For example, scroll 4, row height
        // 16 and a press 37 below the rows' top give row 4 + 2 = 6.
        const int index = list.scroll + static_cast<int>(my - d.rows.y) / d.rowHeight;
        // A press below the last item leaves the list open. Pressing the row that is already
        // selected closes the list without an event.
        if (index < list.ItemCount()) {
            if (index != list.GetSelected()) {
                list.SetSelected(index);
                frame.Queue(*this, GUI_EVENT_CHANGE, index);
            }
            open = false;
            frame.openList = nullptr;
        }
        return;
    }
    // Without a bar, a press on the frame's border outside the rows does nothing, and the list
    // stays open.
    if (!d.hasScrollBar) {
        return;
    }
    // A press released in the same frame still scrolls but leaves no part held, because the part
    // number is multiplied by 0.
    const int held = frame.released ? 0 : 1;
    if (d.scrollUp.Contains(mx, my)) {
        list.scroll = std::max(0, list.scroll - 1);
        scrollPart = held;
    } else if (d.scrollDown.Contains(mx, my)) {
        list.scroll = std::min(d.maxScroll, list.scroll + 1);
        scrollPart = 2 * held;
    } else if (d.scrollThumb.Contains(mx, my)) {
        scrollPart = 3 * held;
        // The grab offset keeps the same point of the thumb under the mouse while it is dragged.
        thumbGrab = my - d.scrollThumb.y;
    } else if (d.scrollTrack.Contains(mx, my)) {
        // A press pages toward the side of the thumb it fell on. With scroll 2, 8 rows and
        // maxScroll 4, a press below the thumb gives clamp(10) = 4.
        const int page = my < d.scrollThumb.y ? -d.visibleRows : d.visibleRows;
        list.scroll = std::clamp(list.scroll + page, 0, d.maxScroll);
    }
}

void GUI_Combobox::Draw(GuiFrame& frame) {
    const int sx = ScreenX();
    const int sy = ScreenY();
    // The box itself: an opened list also counts as this gadget under the mouse, but its rows are
    // not the box.
    const bool over =
        frame.Hovered(*this) && GuiRect{static_cast<float>(sx), static_cast<float>(sy),
                                        static_cast<float>(w), static_cast<float>(h)}
                                    .Contains(frame.input.mouseX, frame.input.mouseY);
    // Pressed wins over hover. Pressed is set only by a press on the box itself.
    auto state = [&](const GUI_StateImages& s) -> const GUI_Image& {
        return pressed ? s.down : over ? s.over : s.normal;
    };
    const int buttonW = ButtonWidth(*this);
    // The box part is the gadget's width less the button, and the button sits at the right end.
    const int boxW = ToInt(static_cast<long long>(w) - buttonW);
    DrawNineSlice(state(skinBox), sx, sy, boxW, h, true);
    DrawNineSlice(state(skinButton), ToInt(static_cast<long long>(sx) + boxW), sy, buttonW, h,
                  true);
    const GUI_Image& b = skinButton.normal;
    // The arrow is placed inside the button's right margin W(5) and centred vertically.
    GuiImage(arrowDown,
             static_cast<float>(static_cast<long long>(sx) + w - b.W(5) - ImageWidth(arrowDown)),
             static_cast<float>(sy + GuiCentre(static_cast<float>(h),
                                               static_cast<float>(ImageHeight(arrowDown)))));
    const GUI_Image& s = skinBox.normal;
    const std::string text = GetSelectedName();
    // The text is clipped to the box part's inner area, measured from the normal box image's
    // borders.
    frame.PushClip({static_cast<float>(sx) + s.W(3), static_cast<float>(sy) + s.H(1),
                    static_cast<float>(static_cast<long long>(boxW) - s.W(3) - s.W(5)),
                    static_cast<float>(static_cast<long long>(h) - s.H(1) - s.H(7))});
    GuiText(text, static_cast<float>(sx) + s.W(3) + 2,
            static_cast<float>(sy + GuiCentre(static_cast<float>(h), TextHeight(text))));
    frame.PopClip();
}

void GUI_Combobox::DrawDrop(GuiFrame& frame) {
    const GUI_ListBox& list = *dropList;
    const DropLayout d = LayoutDrop(*this);
    // Truncates toward zero for the nine-slice calls, which take int coordinates.
    auto i = [](float v) { return static_cast<int>(v); };
    DrawNineSlice(skinDrop, i(d.frame.x), i(d.frame.y), i(d.frame.w), i(d.frame.h), true);
    DrawNineSlice(skinList, i(d.rows.x), i(d.rows.y), i(d.rows.w), i(d.rows.h), false);
    const float mx = frame.input.mouseX;
    const float my = frame.input.mouseY;
    frame.PushClip(d.rows);
    // Rows are drawn from the scroll position and stop at the visible count or at the list's end,
    // whichever comes first.
    for (int r = 0; r < d.visibleRows && list.scroll + r < list.ItemCount(); ++r) {
        const int index = list.scroll + r;
        const GuiRect row{d.rows.x, d.rows.y + static_cast<float>(r * d.rowHeight), d.rows.w,
                          static_cast<float>(d.rowHeight)};
        const bool selected = index == list.GetSelected();
        // The selected row gets a solid fill in the list's select colour, and a hovered row gets
        // the same colour at quarter alpha. Afterwards the draw alpha is set to 1 and the colour
        // to white.
        if (selected || row.Contains(mx, my)) {
            SetDrawColour(list.selectR, list.selectG, list.selectB);
            SetDrawAlpha(selected ? 1.0f : 0.25f);
            DrawRect(row.x, row.y, row.w, row.h);
            SetDrawAlpha(1.0f);
            SetDrawColour(255, 255, 255);
        }
        const std::string& name = list.Item(index).name;
        GuiText(name, row.x + 2.0f, row.y + static_cast<float>(GuiCentre(row.h, TextHeight(name))),
                selected ? kSelectedTextColour : kTextColour);
    }
    frame.PopClip();
    if (!d.hasScrollBar) {
        return;
    }
    const bool overBar =
        GuiRect{d.scrollUp.x, d.scrollUp.y, d.scrollUp.w, d.rows.h}.Contains(mx, my);
    auto state = [&](const GUI_StateImages& s, int part) -> const GUI_Image& {
        if (scrollPart == part) {
            return s.down;
        }
        // The held part shows its down image. Every other part shows over while the mouse is on
        // the bar or while any part is held.
        return overBar || scrollPart != 0 ? s.over : s.normal;
    };
    DrawNineSlice(skinScrollBack, i(d.scrollTrack.x), i(d.scrollTrack.y), i(d.scrollTrack.w),
                  i(d.scrollTrack.h), true);
    DrawNineSlice(state(skinScrollButton, 1), i(d.scrollUp.x), i(d.scrollUp.y), i(d.scrollUp.w),
                  i(d.scrollUp.h), true);
    GuiImage(arrowUp, d.scrollUp.x, d.scrollUp.y, d.scrollUp.w, d.scrollUp.h);
    DrawNineSlice(state(skinScrollButton, 2), i(d.scrollDown.x), i(d.scrollDown.y),
                  i(d.scrollDown.w), i(d.scrollDown.h), true);
    GuiImage(arrowDown, d.scrollDown.x, d.scrollDown.y, d.scrollDown.w, d.scrollDown.h);
    // The thumb is drawn last so it lies above the track.
    DrawNineSlice(state(skinScroll, 3), i(d.scrollThumb.x), i(d.scrollThumb.y), i(d.scrollThumb.w),
                  i(d.scrollThumb.h), true);
}
