// Generates data/Skin2, the widget kit's skin: a calm dark look, every 9-slice part and single
// image the control panel needs, the metric file and the cursor list, written with libpng.
//
// Build and run from the repository root (only needed to make the skin anew):
//   c++ -std=c++20 -O2 tools/make_skin.cpp $(pkg-config --cflags --libs libpng) -o make_skin
//   ./make_skin data/Skin2
//
// Each part image is drawn at its natural size, a 3 x 3 grid whose columns share one width and
// whose rows share one height, so the border pixels fall into the border pieces. The output is
// the same on every run.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Colour {
    int r, g, b, a = 255;
};

constexpr Colour kClear{0, 0, 0, 0};
// The palette: cool greys, one muted blue for what is on or being moved.
// The panel ground lets a little of the scope and its text lines show through.
constexpr Colour kPanelBack{37, 40, 47, 200};
constexpr Colour kPanelEdge{20, 22, 26};
constexpr Colour kPanelLight{60, 65, 75};
constexpr Colour kFieldBack{26, 28, 33};
constexpr Colour kFieldEdge{78, 84, 96};
constexpr Colour kFieldEdgeOver{104, 112, 128};
constexpr Colour kButtonBack{56, 61, 71};
constexpr Colour kButtonBackOver{68, 74, 86};
constexpr Colour kButtonBackDown{42, 46, 54};
constexpr Colour kButtonEdge{92, 99, 113};
constexpr Colour kAccent{104, 150, 196};
constexpr Colour kAccentLight{132, 176, 218};
constexpr Colour kThumb{150, 158, 174};
constexpr Colour kThumbOver{178, 186, 200};
constexpr Colour kArrow{200, 205, 214};

class Canvas {
  public:
    Canvas(int w, int h, Colour fill = kClear)
        : w_(w), h_(h), pixels_(static_cast<std::size_t>(w) * h) {
        Fill(0, 0, w, h, fill);
    }
    int Width() const { return w_; }
    int Height() const { return h_; }

    void Set(int x, int y, Colour c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) {
            pixels_[static_cast<std::size_t>(y) * w_ + x] = c;
        }
    }
    void Fill(int x, int y, int w, int h, Colour c) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                Set(i, j, c);
            }
        }
    }
    // A one pixel outline of the rectangle.
    void Frame(int x, int y, int w, int h, Colour c) {
        Fill(x, y, w, 1, c);
        Fill(x, y + h - 1, w, 1, c);
        Fill(x, y, 1, h, c);
        Fill(x + w - 1, y, 1, h, c);
    }
    // Softens the four outer corner pixels into the background.
    void RoundCorners() {
        for (int cy : {0, h_ - 1}) {
            for (int cx : {0, w_ - 1}) {
                Set(cx, cy, kClear);
            }
        }
    }

    bool Write(const std::string& path) const {
        std::vector<png_byte> bytes;
        bytes.reserve(pixels_.size() * 4);
        for (const Colour& c : pixels_) {
            bytes.push_back(static_cast<png_byte>(c.r));
            bytes.push_back(static_cast<png_byte>(c.g));
            bytes.push_back(static_cast<png_byte>(c.b));
            bytes.push_back(static_cast<png_byte>(c.a));
        }
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(w_);
        image.height = static_cast<png_uint_32>(h_);
        image.format = PNG_FORMAT_RGBA;
        const bool ok =
            png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
        if (!ok) {
            std::fprintf(stderr, "make_skin: cannot write %s: %s\n", path.c_str(), image.message);
        }
        return ok;
    }

  private:
    int w_, h_;
    std::vector<Colour> pixels_;
};

// A part's grid: column widths and row heights (the line's wk and hk follow from them).
struct Grid {
    int left, middle, right;
    int top, centre, bottom;
    int Width() const { return left + middle + right; }
    int Height() const { return top + centre + bottom; }
};

std::string PartLine(const std::string& name, const Grid& g) {
    const int widths[3] = {g.left, g.middle, g.right};
    const int heights[3] = {g.top, g.centre, g.bottom};
    std::string line = name;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            line += "," + std::to_string(widths[column]) + "," + std::to_string(heights[row]);
        }
    }
    return line + "\n";
}

// A field, button or thumb: an outline, an inner fill, rounded outer corners.
Canvas Box(const Grid& g, Colour edge, Colour back, bool round = true) {
    Canvas c(g.Width(), g.Height(), back);
    c.Frame(0, 0, c.Width(), c.Height(), edge);
    if (round) {
        c.RoundCorners();
    }
    return c;
}

// The panel: a dark outer line, a lighter inner line, the panel's ground.
Canvas Panel(const Grid& g) {
    Canvas c(g.Width(), g.Height(), kPanelBack);
    c.Frame(0, 0, c.Width(), c.Height(), kPanelEdge);
    c.Frame(1, 1, c.Width() - 2, c.Height() - 2, kPanelLight);
    return c;
}

// A raised button face with a one pixel highlight below its top edge.
Canvas Button(const Grid& g, Colour back, Colour highlight) {
    Canvas c = Box(g, kButtonEdge, back);
    c.Fill(1, 1, c.Width() - 2, 1, highlight);
    return c;
}

// The tick of a checked box: two strokes of a check mark in the accent colour.
Canvas CheckOn(const Grid& g) {
    Canvas c = Box(g, kFieldEdge, kFieldBack);
    const int n = c.Width();
    c.Fill(3, 3, n - 6, n - 6, kAccent);
    c.Frame(3, 3, n - 6, n - 6, kAccentLight);
    return c;
}

// A filled triangle pointing right, width w, height h (h odd), edges smoothed by coverage.
Canvas ArrowRight(int w, int h, Colour colour) {
    Canvas c(w, h);
    const double half = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Coverage from 4 x 4 samples of the triangle (0, 0) (w, h/2) (0, h).
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4.0;
                    const double py = y + (sy + 0.5) / 4.0;
                    const double reach = w * (1.0 - std::fabs(py - half) / half);
                    inside += px <= reach ? 1 : 0;
                }
            }
            if (inside > 0) {
                c.Set(x, y, {colour.r, colour.g, colour.b, inside * 255 / 16});
            }
        }
    }
    return c;
}

// Cursor pictures: never shown by the program, but the cursor list names them.
Canvas CursorPointer() {
    Canvas c(12, 19);
    for (int y = 0; y < 17; ++y) {
        const int reach = std::min(y, 11);
        for (int x = 0; x <= reach; ++x) {
            const bool edge = x == 0 || x == reach || y == 16;
            c.Set(x, y, edge ? Colour{16, 16, 16} : Colour{240, 240, 240});
        }
    }
    return c;
}

Canvas CursorBeam() {
    Canvas c(7, 16);
    c.Fill(3, 1, 1, 14, {240, 240, 240});
    c.Fill(1, 0, 5, 1, {240, 240, 240});
    c.Fill(1, 15, 5, 1, {240, 240, 240});
    return c;
}

Canvas CursorCross(int size) {
    Canvas c(size, size);
    c.Fill(size / 2, 0, 1, size, {240, 240, 240});
    c.Fill(0, size / 2, size, 1, {240, 240, 240});
    return c;
}

Canvas CursorResize() {
    Canvas c(16, 7);
    c.Fill(1, 3, 14, 1, {240, 240, 240});
    for (int k = 0; k < 3; ++k) {
        c.Fill(1 + k, 3 - k, 1, 2 * k + 1, {240, 240, 240});
        c.Fill(14 - k, 3 - k, 1, 2 * k + 1, {240, 240, 240});
    }
    return c;
}

Canvas CursorBusy() {
    Canvas c(15, 15);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            const double d = std::hypot(x - 7.0, y - 7.0);
            if (d <= 7.0 && d >= 4.5) {
                c.Set(x, y, {240, 240, 240});
            }
        }
    }
    return c;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin <skin folder>\n");
        return 2;
    }
    const std::string graphics = std::string(argv[1]) + "/graphics/";
    std::filesystem::create_directories(graphics + "cursors");
    bool ok = true;
    std::string metrics;
    auto part = [&](const std::string& name, const Grid& grid) { metrics += PartLine(name, grid); };
    auto image = [&](const std::string& file, const Canvas& canvas) {
        ok = canvas.Write(graphics + file) && ok;
    };

    // Panels: a 2 pixel border, so the gadgets' coordinates start 2 pixels inside.
    const Grid panel{2, 8, 2, 2, 8, 2};
    part("panel", panel);
    image("panel.png", Panel(panel));

    // Labels show only the centre piece, which is clear: the text stands on the panel.
    const Grid label{0, 1, 0, 0, 1, 0};
    part("label", label);
    image("label.png", Canvas(1, 1));

    const Grid button{3, 4, 3, 3, 4, 3};
    part("button", button);
    image("button.png", Button(button, kButtonBack, kPanelLight));
    image("buttonover.png", Button(button, kButtonBackOver, kButtonEdge));
    image("buttondown.png", Box(button, kButtonEdge, kButtonBackDown));

    // The check square: 2 + 10 + 2 pixels, drawn at that size.
    const Grid check{2, 10, 2, 2, 10, 2};
    part("checkbox", check);
    image("checkboxoff.png", Box(check, kFieldEdge, kFieldBack));
    image("checkboxon.png", CheckOn(check));

    const Grid field{2, 4, 2, 2, 4, 2};
    part("combobox", field);
    image("combobox.png", Box(field, kFieldEdge, kFieldBack));
    image("comboboxover.png", Box(field, kFieldEdgeOver, kFieldBack));
    image("comboboxdown.png", Box(field, kAccent, kFieldBack));

    const Grid comboButton{3, 4, 3, 3, 4, 3};
    part("combobox button", comboButton);
    image("combobutton.png", Button(comboButton, kButtonBack, kPanelLight));
    image("combobuttonover.png", Button(comboButton, kButtonBackOver, kButtonEdge));
    image("combobuttondown.png", Box(comboButton, kButtonEdge, kButtonBackDown));

    const Grid drop{1, 4, 1, 1, 4, 1};
    part("combobox drop", drop);
    image("combodrop.png", Box(drop, kFieldEdgeOver, kFieldBack, false));

    const Grid list{0, 4, 0, 0, 4, 0};
    part("listbox", list);
    image("listbox.png", Canvas(4, 4, kFieldBack));

    // Scroll bar: the thumb, the square end buttons (14 wide) and the track.
    const Grid thumb{2, 4, 2, 2, 4, 2};
    part("scrollbar", thumb);
    image("scrollbar.png", Box(thumb, kButtonEdge, kButtonBack));
    image("scrollbarover.png", Box(thumb, kButtonEdge, kButtonBackOver));
    image("scrollbardown.png", Box(thumb, kAccentLight, kAccent));
    const Grid scrollButton{3, 8, 3, 3, 8, 3};
    part("scrollbar button", scrollButton);
    image("scrollbutton.png", Button(scrollButton, kButtonBack, kPanelLight));
    image("scrollbuttonover.png", Button(scrollButton, kButtonBackOver, kButtonEdge));
    image("scrollbuttondown.png", Box(scrollButton, kButtonEdge, kButtonBackDown));
    const Grid scrollBack{1, 4, 1, 1, 4, 1};
    part("scrollbar background", scrollBack);
    image("scrollback.png", Box(scrollBack, kPanelEdge, kFieldBack, false));

    // The slider's track: 6 pixels high, the thumb 10 x 16 over it.
    const Grid track{2, 4, 2, 2, 2, 2};
    part("slider", track);
    image("sliderback.png", Box(track, kFieldEdge, kFieldBack));

    image("arrow.png", ArrowRight(5, 9, kArrow));
    const Grid thumbGrid{2, 6, 2, 2, 12, 2};
    image("slider.png", Box(thumbGrid, kPanelEdge, kThumb));
    image("sliderover.png", Box(thumbGrid, kPanelEdge, kThumbOver));
    image("sliderdown.png", Box(thumbGrid, kPanelEdge, kAccentLight));
    Canvas tick(1, 4, kThumb);
    image("slidertick.png", tick);

    ok = WriteText(graphics + "dimensions.txt", metrics) && ok;

    // Cursor slots: 0 pointer, 1 text beam, 2 cross, 3 resize (turned by the gadgets asking for
    // it), 4 busy.
    image("cursors/pointer.png", CursorPointer());
    image("cursors/beam.png", CursorBeam());
    image("cursors/cross.png", CursorCross(15));
    image("cursors/resize.png", CursorResize());
    image("cursors/busy.png", CursorBusy());
    ok = WriteText(graphics + "cursors/dimensions.txt",
                   "5\npointer.png,0,0\nbeam.png,3,8\ncross.png,7,7\nresize.png,8,3\n"
                   "busy.png,7,7\n") &&
         ok;
    return ok ? 0 : 1;
}
