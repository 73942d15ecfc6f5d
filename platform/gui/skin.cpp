// Loading a skin folder: metric lines, part images with their state variants, single images and
// the cursor list.
#include "platform/gui/skin.h"

#include <algorithm>
#include <new>

#include "platform/fs/files.h"
#include "platform/fs/regular_file.h"
#include "platform/gui/png_loader.h"
#include "platform/gui/skin_text.h"

TPixmap TurnPixmap(const TPixmap& source, int quarterTurns) {
    TPixmap turned = source;
    for (int turn = 0; turn < (quarterTurns & 3); ++turn) {
        TPixmap next;
        next.width = turned.height;
        next.height = turned.width;
        next.pixels.resize(turned.pixels.size());
        // Clockwise: the source's left column becomes the top row, read bottom to top.
        for (int y = 0; y < turned.height; ++y) {
            for (int x = 0; x < turned.width; ++x) {
                const int nx = turned.height - 1 - y;
                const int ny = x;
                next.pixels[static_cast<std::size_t>(ny) * next.width + nx] =
                    turned.pixels[static_cast<std::size_t>(y) * turned.width + x];
            }
        }
        turned = std::move(next);
    }
    return turned;
}

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// An optional image that is refused for what it is (none that opens, or too large) counts as
// absent and leaves what it would replace as it was; one that fails as it is decoded fails the
// skin, as a needed image does.
enum Presence { kNeeded, kOptional };

class SkinReader {
  public:
    SkinReader(std::string_view folder, std::string& error)
        : graphics_(std::string(folder) + "/graphics/"), error_(error) {}

    bool ReadMetrics() {
        metricsPath_ = graphics_ + "dimensions.txt";
        return ReadText(metricsPath_, metrics_);
    }

    // The part's line cut into pieces, and its image loaded into them.
    bool Part(std::string_view part, std::string_view file, GUI_Image& into) {
        return Cut(part, into) && NineImage(part, file, into);
    }

    // A part with optional "over" and "down" images cut by the same line.
    bool StatePart(std::string_view part, std::string_view stem, GUI_StateImages& into) {
        if (!Part(part, std::string(stem) + ".png", into.normal)) {
            return false;
        }
        into.over = into.normal;
        into.down = into.normal;
        return NineImage(part, std::string(stem) + "over.png", into.over, kOptional) &&
               NineImage(part, std::string(stem) + "down.png", into.down, kOptional);
    }

    bool Cut(std::string_view part, GUI_Image& into) {
        std::optional<SkinLine> line;
        if (!Keeping(metricsPath_, [&] {
                line = FindPartLine(metrics_, part);
                return true;
            })) {
            return false;
        }
        if (!line) {
            error_ = "Skin: " + Quoted(metricsPath_) + " has no line for the part " + Quoted(part);
            return false;
        }
        if (line->count < kPartLineFields) {
            error_ = "Skin: the line of the part " + Quoted(part) + " in " + Quoted(metricsPath_) +
                     " has " + std::to_string(line->count) + " fields, " +
                     std::to_string(kPartLineFields) + " needed";
            return false;
        }
        into = CutPartLine(*line);
        return true;
    }

    bool NineImage(std::string_view part, std::string_view file, GUI_Image& into,
                   Presence presence = kNeeded) {
        const std::string path = graphics_ + std::string(file);
        std::string reason;
        bool refused = false;
        auto decoded = LoadPng(NormalisePath(path), reason, &refused);
        if (!decoded) {
            if (presence == kOptional && refused) {
                return true;
            }
            error_ = "Skin: " + Quoted(path) + " of the part " + Quoted(part) + " " + reason;
            return false;
        }
        return Keeping(path, [&] {
            // Unfiltered: a stretched piece shows its pixels enlarged; black stays black.
            into.image = ImageFromPixmap(std::move(decoded->pixels), 0);
            return true;
        });
    }

    // A single image in its four quarter turns.
    bool Single(std::string_view file, std::array<std::shared_ptr<TImage>, 4>& into,
                Presence presence = kNeeded) {
        const std::string path = graphics_ + std::string(file);
        std::string reason;
        bool refused = false;
        auto pixmap = SinglePixmap(path, reason, &refused);
        if (!pixmap) {
            if (presence == kOptional && refused) {
                return true;
            }
            error_ = "Skin: " + Quoted(path) + " (image " + Quoted(file) + ") " + reason;
            return false;
        }
        return Keeping(path, [&] {
            for (int turn = 0; turn < 4; ++turn) {
                into[turn] = ImageFromPixmap(TurnPixmap(*pixmap, turn), IMAGE_DEFAULT);
            }
            return true;
        });
    }

    bool Cursors(GUI_Theme& theme) {
        const std::string listPath = graphics_ + "cursors/dimensions.txt";
        std::string list;
        return ReadText(listPath, list) && Keeping(listPath, [&] {
                   Slots(list, theme);
                   return true;
               });
    }

  private:
    // The cursor slots the list's lines give, each with its image where that loads. A cursor
    // image that does not load, for whatever reason, out of memory included, leaves its slot
    // empty.
    void Slots(std::string_view list, GUI_Theme& theme) {
        SkinLineReader lines(list);
        SkinLine line;
        const std::int32_t n = lines.Next(line) ? ReadSkinNumber(line.fields[0]) : 0;
        theme.cursorSlots = std::max<std::int32_t>(n, 5);
        // Empty slots after the last image need no storage, however many lines the list has.
        theme.cursors.assign(5, GUI_Cursor{});
        for (std::size_t slot = 0;
             slot < static_cast<std::size_t>(theme.cursorSlots) && lines.Next(line); ++slot) {
            // An empty name is the cursor folder itself, never an image.
            if (line.fields[0].empty()) {
                continue;
            }
            GUI_Cursor cursor;
            try {
                std::string ignored;
                auto pixmap = SinglePixmap(graphics_ + "cursors/" + line.fields[0], ignored);
                if (!pixmap) {
                    continue;
                }
                cursor.image = ImageFromPixmap(std::move(*pixmap), IMAGE_DEFAULT);
            } catch (const std::bad_alloc&) {
                continue;
            }
            cursor.hotX = line.count > 1 ? ReadSkinNumber(line.fields[1]) : 0;
            cursor.hotY = line.count > 2 ? ReadSkinNumber(line.fields[2]) : 0;
            if (slot >= theme.cursors.size()) {
                theme.cursors.resize(slot + 1);
            }
            theme.cursors[slot] = std::move(cursor);
        }
    }

    // A single image's pixels, pure black turned transparent where the image has no alpha.
    std::optional<TPixmap> SinglePixmap(const std::string& path, std::string& reason,
                                        bool* refused = nullptr) {
        auto decoded = LoadPng(NormalisePath(path), reason, refused);
        if (!decoded) {
            return std::nullopt;
        }
        if (!decoded->hasAlpha) {
            for (std::uint32_t& pixel : decoded->pixels.pixels) {
                if (pixel == 0xFF000000u) {
                    pixel = 0;
                }
            }
        }
        return std::move(decoded->pixels);
    }

    // The text of a metric file; false, with the file layer's reason, when it cannot be read.
    bool ReadText(const std::string& path, std::string& text) {
        FileRefusal refusal;
        auto bytes = ReadRegularFile(path, &refusal);
        if (!bytes) {
            error_ = "Skin: cannot read " + Quoted(path) + ": " + refusal.reason;
            return false;
        }
        text = std::move(*bytes);
        return true;
    }

    // Runs a step that keeps what a file holds in memory: a file that holds more than there is
    // memory for is refused by its name, as one that cannot be read.
    template <typename Step> bool Keeping(const std::string& path, Step step) {
        try {
            return step();
        } catch (const std::bad_alloc&) {
            error_ = "Skin: not enough memory for what " + Quoted(path) + " holds";
            return false;
        }
    }

    std::string graphics_;
    std::string metricsPath_;
    std::string& error_;
    std::string metrics_;
};

} // namespace

std::optional<GUI_Theme> LoadSkinFolder(std::string_view path, std::string& error) {
    GUI_Theme theme;
    theme.path = path;
    SkinReader reader(path, error);
    const bool ok = reader.ReadMetrics() && reader.Part("panel", "panel.png", theme.panel) &&
                    reader.Part("label", "label.png", theme.label) &&
                    reader.StatePart("button", "button", theme.button) &&
                    reader.Part("checkbox", "checkboxoff.png", theme.checkOff) &&
                    reader.Part("checkbox", "checkboxon.png", theme.checkOn) &&
                    reader.StatePart("combobox", "combobox", theme.combobox) &&
                    reader.StatePart("combobox button", "combobutton", theme.comboButton) &&
                    reader.Part("combobox drop", "combodrop.png", theme.comboDrop) &&
                    reader.Part("listbox", "listbox.png", theme.listbox) &&
                    reader.StatePart("scrollbar", "scrollbar", theme.scrollbar) &&
                    reader.StatePart("scrollbar button", "scrollbutton", theme.scrollButton) &&
                    reader.Part("scrollbar background", "scrollback.png", theme.scrollBack) &&
                    reader.Part("slider", "sliderback.png", theme.sliderTrack) &&
                    reader.Single("arrow.png", theme.arrow) &&
                    reader.Single("slider.png", theme.thumb) &&
                    reader.Single("slidertick.png", theme.tick);
    if (!ok) {
        return std::nullopt;
    }
    theme.thumbOver = theme.thumb;
    theme.thumbDown = theme.thumb;
    if (!reader.Single("sliderover.png", theme.thumbOver, kOptional) ||
        !reader.Single("sliderdown.png", theme.thumbDown, kOptional) || !reader.Cursors(theme)) {
        return std::nullopt;
    }
    // The check square is always stretched.
    for (GUI_Image* check : {&theme.checkOff, &theme.checkOn}) {
        check->tileSides = false;
        check->tileCentre = false;
    }
    // The box's button is drawn with the tile flags of the box's own line.
    for (GUI_Image* state :
         {&theme.comboButton.normal, &theme.comboButton.over, &theme.comboButton.down}) {
        state->tileSides = theme.combobox.normal.tileSides;
        state->tileCentre = theme.combobox.normal.tileCentre;
    }
    return theme;
}
