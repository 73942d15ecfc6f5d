// A loaded skin: the 9-slice parts and single images of every gadget kind, and the cursor list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_image.h"

// The bound on the memory a skin's images take in all, each counted in every copy kept (a single
// image in its four turns), cursor images included: less than 256 MiB, as much as one image may
// take alone. A skin's own images take well under a megabyte; the bound keeps a skin of small,
// well-compressed files, or a cursor list that names a tiny image millions of times, from filling
// the memory, and with the copies the graphics driver makes of the images it draws, the
// program's peak stays under a gigabyte.
constexpr std::uint64_t kMaxSkinImageBytes = std::uint64_t{256} << 20;

// A cursor slot that holds an image.
struct GUI_Cursor {
    std::int32_t slot = 0;
    std::shared_ptr<TImage> image;
    int hotX = 0;
    int hotY = 0;
};

struct GUI_Theme {
    std::string path; // the folder as given

    GUI_Image panel;
    GUI_Image label;
    GUI_StateImages button;
    GUI_Image checkOff; // "checkbox", always stretched
    GUI_Image checkOn;
    GUI_StateImages combobox;
    GUI_StateImages comboButton;
    GUI_Image comboDrop;
    GUI_Image listbox;
    GUI_StateImages scrollbar;
    GUI_StateImages scrollButton;
    GUI_Image scrollBack;
    GUI_Image sliderTrack;

    // Single images, index k turned k quarter turns clockwise.
    std::array<std::shared_ptr<TImage>, 4> arrow;
    std::array<std::shared_ptr<TImage>, 4> thumb;
    std::array<std::shared_ptr<TImage>, 4> thumbOver;
    std::array<std::shared_ptr<TImage>, 4> thumbDown;
    std::array<std::shared_ptr<TImage>, 4> tick;

    // max(n, 5) for a first line n: the slots the list's lines may fill. Only the slots whose
    // image loaded are kept, in slot order; every other slot is empty.
    std::int32_t cursorSlots = 5;
    std::vector<GUI_Cursor> cursors;
};

// Reads the skin folder (path + "/graphics/", "\" and "/" both separators). Empty when it is no
// usable skin; error then names the file and the part.
std::optional<GUI_Theme> LoadSkinFolder(std::string_view path, std::string& error);

// The image turned clockwise by quarter turns (a turned copy is height by width).
TPixmap TurnPixmap(const TPixmap& source, int quarterTurns);
