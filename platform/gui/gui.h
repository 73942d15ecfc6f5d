// The widget kit that builds and draws the control panel: panels, labels, a button, check boxes,
// drop-down lists and sliders, skinned from a skin folder, with an event queue and tool tips.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/graphics.h"
#include "platform/gui/gui_image.h"

constexpr std::int32_t GUI_EVENT_CLICK = 1;
constexpr std::int32_t GUI_EVENT_CHANGE = 10;

class GUI_Base;
class GUI_Panel;
struct GuiFrame;

struct GUI_Event {
    std::shared_ptr<GUI_Base> gadget; // the gadget that sent it
    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t data = 0; // slider: new value; check box: 1 or 0; list: picked index
};

// One frame's input as the kit sees it. Refresh takes it from platform/input; tests make their own.
struct GuiInput {
    float mouseX = 0.0f; // virtual coordinates
    float mouseY = 0.0f;
    bool leftDown = false; // left button held now
    int leftHits = 0;      // left presses since the previous frame (catches a press and release
                           // between two frames)
    int wheel = 0;         // wheel steps since the previous frame, positive away from the user
    std::int32_t timeMs = 0;
};

class GUI_Base : public std::enable_shared_from_this<GUI_Base> {
  public:
    virtual ~GUI_Base() = default;

    std::string Name;
    // For a top-level gadget relative to the screen; for a child relative to its panel's inner
    // top-left corner.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::string tip;

    void SetTip(std::string_view text) { tip = text; }

    // Screen position of the top-left corner.
    int ScreenX() const;
    int ScreenY() const;
    GUI_Panel* Parent() const { return parent_; }

    // The kit's per-frame steps: behaviour over the frame's input, then drawing.
    virtual void Update(GuiFrame& frame);
    virtual void Draw(GuiFrame& frame) = 0;
    // This gadget or one of its children whose name equals lowerName ignoring case.
    virtual std::shared_ptr<GUI_Base> Find(std::string_view lowerName);

  protected:
    friend class GUI_Panel;
    GUI_Panel* parent_ = nullptr; // the panel that holds this gadget, which owns it
};

class GUI_Panel : public GUI_Base {
  public:
    static std::shared_ptr<GUI_Panel> Create(int x, int y, int w, int h, std::string_view name);
    void AddChild(std::shared_ptr<GUI_Base> gadget);
    const std::vector<std::shared_ptr<GUI_Base>>& Children() const { return children_; }

    // Offsets of the inner area from the panel's corner (the "panel" line's w3 and h1) and its
    // size.
    int InnerLeft() const;
    int InnerTop() const;
    int InnerWidth() const;
    int InnerHeight() const;

    void Update(GuiFrame& frame) override;
    void Draw(GuiFrame& frame) override;
    std::shared_ptr<GUI_Base> Find(std::string_view lowerName) override;

    GUI_Image skin;

  private:
    std::vector<std::shared_ptr<GUI_Base>> children_;
};

class GUI_Label : public GUI_Base {
  public:
    static std::shared_ptr<GUI_Label> Create(int x, int y, int w, int h, std::string_view name,
                                             std::string_view text);
    void Draw(GuiFrame& frame) override;

    std::string text;
    GUI_Image skin;
};

class GUI_Button : public GUI_Base {
  public:
    static std::shared_ptr<GUI_Button> Create(int x, int y, int w, int h, std::string_view name,
                                              std::string_view label);
    void Update(GuiFrame& frame) override;
    void Draw(GuiFrame& frame) override;

    std::string label;
    GUI_StateImages skin;
    bool pressed = false; // left button went down on it and is still held
};

class GUI_CheckBox : public GUI_Base {
  public:
    // An unchecked box.
    static std::shared_ptr<GUI_CheckBox> Create(int x, int y, int w, int h, std::string_view name,
                                                std::string_view label);
    // Program side: queues nothing.
    void SetValue(int value) { checked_ = value != 0 ? 1 : 0; }
    int GetValue() const { return checked_; }

    void Update(GuiFrame& frame) override;
    void Draw(GuiFrame& frame) override;

    std::string label;
    GUI_Image skinOff;
    GUI_Image skinOn;
    bool pressed = false; // left button went down on it and is still held

  private:
    int checked_ = 0;
};

struct GUI_ListItem {
    std::string name;
    std::int32_t data = 0;
    std::string tip;
};

// The item list of a drop-down list, shown when the list is opened. None of the item calls
// queues an event.
class GUI_ListBox {
  public:
    void AddItem(std::string_view name, std::int32_t data, std::string_view tip, int select);
    // Before the item at index (index limited to 0..count); select non-zero selects it.
    void InsertItem(int index, std::string_view name, std::int32_t data, std::string_view tip,
                    int select);
    // An index outside the list changes nothing.
    void RemoveItem(int index);
    // -1 when nothing is selected.
    int GetSelected() const { return selected_; }
    // An index outside the list changes nothing.
    void SetSelected(int index);
    // Empty when nothing is selected.
    std::string GetSelectedName() const;
    int ItemCount() const { return static_cast<int>(items_.size()); }
    const GUI_ListItem& Item(int index) const { return items_.at(index); }

    // Colour of the selected row.
    void SetSelectColor(int r, int g, int b);
    int selectR = 255, selectG = 255, selectB = 255;

    // First row shown when the list is opened.
    int scroll = 0;

  private:
    std::vector<GUI_ListItem> items_;
    int selected_ = -1;
};

class GUI_Combobox : public GUI_Base {
  public:
    // An empty drop-down list.
    static std::shared_ptr<GUI_Combobox> Create(int x, int y, int w, int h, std::string_view name);

    void AddItem(std::string_view name, std::int32_t data, std::string_view tip, int select) {
        dropList->AddItem(name, data, tip, select);
    }
    void InsertItem(int index, std::string_view name, std::int32_t data, std::string_view tip,
                    int select) {
        dropList->InsertItem(index, name, data, tip, select);
    }
    void RemoveItem(int index) { dropList->RemoveItem(index); }
    int GetSelected() const { return dropList->GetSelected(); }
    void SetSelected(int index) { dropList->SetSelected(index); }
    std::string GetSelectedName() const { return dropList->GetSelectedName(); }

    void Update(GuiFrame& frame) override;
    void Draw(GuiFrame& frame) override;
    // The opened list, drawn by the kit over every gadget.
    void DrawDrop(GuiFrame& frame);

    std::shared_ptr<GUI_ListBox> dropList = std::make_shared<GUI_ListBox>();
    bool open = false;

    GUI_StateImages skinBox;
    GUI_StateImages skinButton;
    GUI_Image skinDrop;
    GUI_Image skinList;
    GUI_StateImages skinScroll;
    GUI_StateImages skinScrollButton;
    GUI_Image skinScrollBack;

    // Rows shown at once when opened; more rows bring up the scroll bar.
    static constexpr int kVisibleRows = 8;
    std::shared_ptr<TImage> arrowDown; // "arrow.png" turned once, on the box's button
    std::shared_ptr<TImage> arrowUp;   // turned three times, on the scroll bar's top button

    bool pressed = false;   // left button went down on the box and is still held
    int scrollPart = 0;     // scroll bar part held: 0 none, 1 top button, 2 bottom button, 3 thumb
    float thumbGrab = 0.0f; // mouse offset into the thumb while it is dragged
};

class GUI_Slider : public GUI_Base {
  public:
    // Range 0 to 10, interval 1, value 0, ticks shown. vertical non-zero: a vertical slider.
    static std::shared_ptr<GUI_Slider> Create(int x, int y, int length, std::string_view name,
                                              int vertical);
    // A value outside the new range moves to the nearer end; queues nothing.
    void SetMinMax(int minimum, int maximum);
    // Limits to the range; when the result differs from Value and lies on the steps, stores it
    // and queues a CHANGE.
    void SetValue(int value);
    void SetShowTicks(int show) { showTicks = show != 0; }

    void Update(GuiFrame& frame) override;
    void Draw(GuiFrame& frame) override;

    std::int32_t Value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 10;
    std::int32_t interval = 1;
    bool showTicks = true;
    bool vertical = false;
    bool dragging = false;
    GUI_Image skinTrack;
    // "slider.png", "sliderover.png", "sliderdown.png" turned for the orientation, and the tick
    // marks before the track (above, or left) and after it (below, or right).
    std::shared_ptr<TImage> thumb, thumbOver, thumbDown, tickBefore, tickAfter;

  private:
    // The value at a mouse position along the track, on the steps.
    int ValueAt(float mouseAlong) const;
};

namespace GUI {
void SetResolution(int width, int height);
// 0: the skin is read from files (the only source this kit has).
void SetUseIncBin(int use);
// Loads the skin of every gadget kind and the cursor list from the folder (path + "/graphics/").
// False when the folder is no usable skin; ThemeError then names the file and the part. The
// drawing state is left as found.
bool LoadTheme(std::string_view path);
const std::string& ThemeError();
// Null: the drawing layer's built-in font.
void SetDefaultFont(std::shared_ptr<TFont> font);
std::shared_ptr<TFont> DefaultFont();

// Registers a top-level gadget; they are updated and drawn in registration order.
void AddGadget(std::shared_ptr<GUI_Base> gadget);
// Among the top-level gadgets and their children, ignoring letter case; null when none.
std::shared_ptr<GUI_Base> GetGadget(std::string_view name);
template <class T> std::shared_ptr<T> GetGadgetAs(std::string_view name) {
    return std::dynamic_pointer_cast<T>(GetGadget(name));
}
// The oldest queued event, removed from the queue; empty when the queue is empty.
std::optional<GUI_Event> GetEvent();

// Empties the event queue, runs every gadget over the input of platform/input, queues their
// events and draws them and the tool tip. The drawing state is left as found.
void Refresh();
// The same over a given input (tests).
void RefreshWithInput(const GuiInput& input);

// Forgets every gadget, event, theme and font (tests start from a clean kit).
void Reset();
} // namespace GUI
