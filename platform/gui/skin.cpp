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
    const int turns = quarterTurns & 3;
    if (turns == 0) {
        return source;
    }
    // Each turn is made from the source in one pass, so that no copy but the result is made.
    const int w = source.width;
    const int h = source.height;
    TPixmap turned;
    turned.width = turns == 2 ? w : h;
    turned.height = turns == 2 ? h : w;
    turned.pixels.resize(source.pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clockwise once: the source's left column becomes the top row, read bottom to top.
            const int nx = turns == 1 ? h - 1 - y : turns == 2 ? w - 1 - x : y;
            const int ny = turns == 1 ? x : turns == 2 ? h - 1 - y : w - 1 - x;
            turned.pixels[static_cast<std::size_t>(ny) * turned.width + nx] =
                source.pixels[static_cast<std::size_t>(y) * w + x];
        }
    }
    return turned;
}

namespace {

// What a kept image takes beside its pixels, at most: its record, its one frame and the cursor
// slot that may hold it.
constexpr std::uint64_t kImageRecordBytes = sizeof(TImage) + sizeof(TPixmap) + sizeof(GUI_Cursor);

// What an image of the given size takes in the given number of copies.
std::uint64_t ImageBytes(std::uint32_t width, std::uint32_t height, int copies) {
    return (std::uint64_t{width} * height * sizeof(std::uint32_t) + kImageRecordBytes) *
           static_cast<std::uint64_t>(copies);
}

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
        std::uint64_t bytes = 0;
        auto decoded = LoadPng(NormalisePath(path), reason, &refused, Within(1, bytes));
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
            imageBytes_ += bytes;
            return true;
        });
    }

    // A single image in its four quarter turns.
    bool Single(std::string_view file, std::array<std::shared_ptr<TImage>, 4>& into,
                Presence presence = kNeeded) {
        const std::string path = graphics_ + std::string(file);
        std::string reason;
        bool refused = false;
        std::uint64_t bytes = 0;
        auto pixmap = SinglePixmap(path, reason, &refused, Within(4, bytes));
        if (!pixmap) {
            if (presence == kOptional && refused) {
                return true;
            }
            error_ = "Skin: " + Quoted(path) + " (image " + Quoted(file) + ") " + reason;
            return false;
        }
        return Keeping(path, [&] {
            // The decoded pixels become the unturned image themselves, after the turns made
            // from them.
            for (int turn = 3; turn > 0; --turn) {
                into[turn] = ImageFromPixmap(TurnPixmap(*pixmap, turn), IMAGE_DEFAULT);
            }
            into[0] = ImageFromPixmap(std::move(*pixmap), IMAGE_DEFAULT);
            imageBytes_ += bytes;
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
    // The cursor slots the list's lines give, each kept with its image where that loads. A cursor
    // image that does not load, for whatever reason, out of memory and the skin's bound included,
    // leaves its slot empty, and an empty slot takes no memory, however many lines the list has.
    void Slots(std::string_view list, GUI_Theme& theme) {
        SkinLineReader lines(list);
        SkinLine line;
        const std::int32_t n = lines.Next(line) ? ReadSkinNumber(line.fields[0]) : 0;
        theme.cursorSlots = std::max<std::int32_t>(n, 5);
        theme.cursors.clear();
        // Once not even an image of one pixel fits in the bound, no later line can fill its slot
        // and none is read.
        for (std::int32_t slot = 0;
             slot < theme.cursorSlots && Fits(ImageBytes(1, 1, 1)) && lines.Next(line); ++slot) {
            // An empty name is the cursor folder itself, never an image.
            if (line.fields[0].empty()) {
                continue;
            }
            GUI_Cursor cursor;
            cursor.slot = slot;
            std::uint64_t bytes = 0;
            try {
                std::string ignored;
                auto pixmap = SinglePixmap(graphics_ + "cursors/" + line.fields[0], ignored,
                                           nullptr, Within(1, bytes));
                if (!pixmap) {
                    continue;
                }
                cursor.image = ImageFromPixmap(std::move(*pixmap), IMAGE_DEFAULT);
                cursor.hotX = line.count > 1 ? ReadSkinNumber(line.fields[1]) : 0;
                cursor.hotY = line.count > 2 ? ReadSkinNumber(line.fields[2]) : 0;
                theme.cursors.push_back(std::move(cursor));
            } catch (const std::bad_alloc&) {
                continue;
            }
            imageBytes_ += bytes;
        }
    }

    // The bound is never reached: an image that would take the whole of it leaves no room for
    // the rest of a usable skin.
    bool Fits(std::uint64_t bytes) const { return bytes < kMaxSkinImageBytes - imageBytes_; }

    // The check of an image kept in the given number of copies against what is left of the
    // skin's bound; what its copies take goes to bytes. The reason is as short as the per-image
    // one, so that the box with the path fits on a screen.
    PngSizeCheck Within(int copies, std::uint64_t& bytes) const {
        return [this, copies, &bytes](std::uint32_t width, std::uint32_t height) {
            bytes = ImageBytes(width, height, copies);
            if (Fits(bytes)) {
                return std::string();
            }
            return "is too large for the skin (" + std::to_string(width) + "×" +
                   std::to_string(height) + " pixels" + (copies == 4 ? " in four turns" : "") + ")";
        };
    }

    // A single image's pixels, pure black turned transparent where the image has no alpha.
    std::optional<TPixmap> SinglePixmap(const std::string& path, std::string& reason, bool* refused,
                                        const PngSizeCheck& check) {
        auto decoded = LoadPng(NormalisePath(path), reason, refused, check);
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
    // What the images kept so far take, less than kMaxSkinImageBytes.
    std::uint64_t imageBytes_ = 0;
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
