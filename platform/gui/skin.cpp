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

class SkinReader {
  public:
    SkinReader(std::string_view folder, std::string& error)
        : graphics_(std::string(folder) + "/graphics/"), error_(error) {}

    bool ReadMetrics() {
        metricsPath_ = graphics_ + "dimensions.txt";
        return ReadLines(metricsPath_, lines_);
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
        return OptionalNineImage(part, std::string(stem) + "over.png", into.over) &&
               OptionalNineImage(part, std::string(stem) + "down.png", into.down);
    }

    bool Cut(std::string_view part, GUI_Image& into) {
        const SkinLine* line = FindPartLine(lines_, part);
        if (line == nullptr) {
            error_ = "Skin: " + Quoted(metricsPath_) + " has no line for the part " + Quoted(part);
            return false;
        }
        if (line->size() < kPartLineFields) {
            error_ = "Skin: the line of the part " + Quoted(part) + " in " + Quoted(metricsPath_) +
                     " has " + std::to_string(line->size()) + " fields, " +
                     std::to_string(kPartLineFields) + " needed";
            return false;
        }
        into = CutPartLine(*line);
        return true;
    }

    bool NineImage(std::string_view part, std::string_view file, GUI_Image& into) {
        auto decoded = Decode(part, graphics_ + std::string(file));
        if (!decoded) {
            return false;
        }
        // Unfiltered: a stretched piece shows its pixels enlarged; black stays black.
        into.image = ImageFromPixmap(std::move(decoded->pixels), 0);
        return true;
    }

    bool OptionalNineImage(std::string_view part, std::string_view file, GUI_Image& into) {
        if (!FileOpens(NormalisePath(graphics_ + std::string(file)))) {
            return true;
        }
        return NineImage(part, file, into);
    }

    // A single image in its four quarter turns.
    bool Single(std::string_view file, std::array<std::shared_ptr<TImage>, 4>& into) {
        const std::string path = graphics_ + std::string(file);
        auto pixmap = SinglePixmap(path, file);
        if (!pixmap) {
            return false;
        }
        return Keeping(path, [&] {
            for (int turn = 0; turn < 4; ++turn) {
                into[turn] = ImageFromPixmap(TurnPixmap(*pixmap, turn), IMAGE_DEFAULT);
            }
            return true;
        });
    }

    bool OptionalSingle(std::string_view file, std::array<std::shared_ptr<TImage>, 4>& into) {
        if (!FileOpens(NormalisePath(graphics_ + std::string(file)))) {
            return true;
        }
        return Single(file, into);
    }

    bool Cursors(GUI_Theme& theme) {
        const std::string listPath = graphics_ + "cursors/dimensions.txt";
        std::vector<SkinLine> lines;
        return ReadLines(listPath, lines) && Keeping(listPath, [&] {
                   Slots(lines, theme);
                   return true;
               });
    }

    std::optional<TPixmap> SinglePixmap(const std::string& path, std::string_view name,
                                        std::string* quietError = nullptr) {
        std::string reason;
        auto decoded = LoadPng(NormalisePath(path), reason);
        if (!decoded) {
            (quietError != nullptr ? *quietError : error_) =
                "Skin: " + Quoted(path) + " (image " + Quoted(name) + ") " + reason;
            return std::nullopt;
        }
        // Single images without alpha treat pure black as transparent.
        if (!decoded->hasAlpha) {
            for (std::uint32_t& pixel : decoded->pixels.pixels) {
                if (pixel == 0xFF000000u) {
                    pixel = 0;
                }
            }
        }
        return std::move(decoded->pixels);
    }

  private:
    // The cursor slots the list's lines give, each with its image where that loads.
    void Slots(const std::vector<SkinLine>& lines, GUI_Theme& theme) {
        const std::int32_t n = lines.empty() ? 0 : ReadSkinNumber(lines[0][0]);
        theme.cursorSlots = std::max<std::int32_t>(n, 5);
        // Slots past the lines of the file stay empty, so they need no storage.
        const std::size_t fillable = std::max<std::size_t>(lines.size(), 1) - 1;
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(theme.cursorSlots),
                                                       std::max<std::size_t>(fillable, 5));
        theme.cursors.assign(kept, GUI_Cursor{});
        for (std::size_t slot = 0; slot < kept && slot + 1 < lines.size(); ++slot) {
            const SkinLine& line = lines[slot + 1];
            std::string ignored;
            auto pixmap = SinglePixmap(graphics_ + "cursors/" + line[0], line[0], &ignored);
            if (!pixmap) {
                continue;
            }
            GUI_Cursor& cursor = theme.cursors[slot];
            cursor.image = ImageFromPixmap(std::move(*pixmap), IMAGE_DEFAULT);
            cursor.hotX = line.size() > 1 ? ReadSkinNumber(line[1]) : 0;
            cursor.hotY = line.size() > 2 ? ReadSkinNumber(line[2]) : 0;
        }
    }

    // The lines of a metric file; false, with the file layer's reason, when it cannot be read.
    bool ReadLines(const std::string& path, std::vector<SkinLine>& lines) {
        FileRefusal refusal;
        const auto bytes = ReadRegularFile(path, &refusal);
        if (!bytes) {
            error_ = "Skin: cannot read " + Quoted(path) + ": " + refusal.reason;
            return false;
        }
        return Keeping(path, [&] {
            lines = ReadSkinLines(*bytes);
            return true;
        });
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

    std::optional<DecodedPng> Decode(std::string_view part, const std::string& path) {
        std::string reason;
        auto decoded = LoadPng(NormalisePath(path), reason);
        if (!decoded) {
            error_ = "Skin: " + Quoted(path) + " of the part " + Quoted(part) + " " + reason;
        }
        return decoded;
    }

    std::string graphics_;
    std::string metricsPath_;
    std::string& error_;
    std::vector<SkinLine> lines_;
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
    if (!reader.OptionalSingle("sliderover.png", theme.thumbOver) ||
        !reader.OptionalSingle("sliderdown.png", theme.thumbDown) || !reader.Cursors(theme)) {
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
