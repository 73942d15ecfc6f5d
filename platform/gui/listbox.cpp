// The item list of a drop-down list: items, selection and the colour of the selected row.
#include <algorithm>

#include "platform/gui/gui.h"

void GUI_ListBox::AddItem(std::string_view name, std::int32_t data, std::string_view tip,
                          int select) {
    InsertItem(ItemCount(), name, data, tip, select);
}

void GUI_ListBox::InsertItem(int index, std::string_view name, std::int32_t data,
                             std::string_view tip, int select) {
    // Out-of-range indexes are clamped: a negative index inserts at the front, and one past the
    // count appends.
    index = std::clamp(index, 0, ItemCount());
    items_.insert(items_.begin() + index, GUI_ListItem{std::string(name), data, std::string(tip)});
    // The selection stays on the item it was on.
    if (selected_ >= index) {
        ++selected_;
    }
    if (select != 0) {
        selected_ = index;
    }
}

void GUI_ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ItemCount()) {
        return;
    }
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves nothing selected; scroll is then clamped into 0 to
    // count-1, or 0 when the list is empty.
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    scroll = std::clamp(scroll, 0, std::max(0, ItemCount() - 1));
}

void GUI_ListBox::SetSelected(int index) {
    // Out-of-range indexes are ignored, so -1 does not clear the selection.
    if (index >= 0 && index < ItemCount()) {
        selected_ = index;
    }
}

std::string GUI_ListBox::GetSelectedName() const {
    return selected_ >= 0 ? items_[selected_].name : std::string();
}

void GUI_ListBox::SetSelectColor(int r, int g, int b) {
    selectR = r;
    selectG = g;
    selectB = b;
}
