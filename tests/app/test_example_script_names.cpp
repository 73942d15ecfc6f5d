// The names of our example scripts in data/filter and data/osc, as the loader lists them in the
// control panel: each shows whole in its list's closed box and in its opened rows, drawn in the
// widget font the build places beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/control_panel.h"
#include "app/globals.h"
#include "app/script_files.h"
#include "app/script_loader.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fs/files.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_frame.h"
#include "units/control_values.h"

namespace {

struct ListCase {
    const char* list;   // the control panel's list
    const char* folder; // where its scripts ship
};
const ListCase kLists[] = {{"cmbFilterType", "data/filter"}, {"cmbOsctype", "data/osc"}};

// The real control panel in the widget font, with our scripts loaded twice (start-up and one
// Reset), so that each opened list has more rows than it shows and so its scroll bar.
class ExampleScriptNames : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = CurrentDirectory();
        GUI::Reset();
        ASSERT_TRUE(GUI::LoadTheme(ORAVINE_SOURCE_DIR "/data/Skin2")) << GUI::ThemeError();
        font = LoadFontFile(ORAVINE_RUN_DATA_DIR "/ProggyCleanSZBP.TTF", 16, 5);
        ASSERT_NE(font, nullptr) << "no widget font beside the program";
        GUI::SetDefaultFont(font);
        G::Init();
        for (const ListCase& c : kLists)
            builtIn_.push_back(GUI::GetGadgetAs<GUI_Combobox>(c.list)->dropList->ItemCount());

        FilterMap.clear();
        OscMap.clear();
        SetDialogHandler([this](DialogKind, std::string_view text) {
            boxes.emplace_back(text);
            return true;
        });
        ASSERT_TRUE(ChangeDirectory(ORAVINE_SOURCE_DIR));
        ::testing::internal::CaptureStdout();
        ScanScriptFolders();
        ReloadScripts();
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(boxes.empty()) << boxes.front();
    }
    void TearDown() override {
        SetDrawBackend(nullptr);
        SetDialogHandler({});
        GUI::Reset();
        FilterMap.clear();
        OscMap.clear();
        SpareFFT.reset();
        G::SldVal.fill(0.0f);
        ChangeDirectory(previous_);
    }

    // The index of the list's first script item, after the panel's own items.
    int FirstScript(int list) const { return builtIn_[static_cast<std::size_t>(list)]; }

    // The items the first load added: one per shipped script, named by the loader.
    std::vector<std::string> ScriptNames(int list) const {
        const auto box = GUI::GetGadgetAs<GUI_Combobox>(kLists[list].list);
        const int first = FirstScript(list);
        const int loaded = (box->dropList->ItemCount() - first) / 2;
        std::vector<std::string> names;
        for (int i = first; i < first + loaded; ++i)
            names.push_back(box->dropList->Item(i).name);
        return names;
    }

    // One refresh of the kit with the mouse at (x, y), recorded.
    RecordingBackend Frame(float x, float y, bool down) {
        RecordingBackend recorder;
        SetDrawBackend(&recorder);
        GuiInput input;
        input.mouseX = x;
        input.mouseY = y;
        input.leftDown = down;
        input.leftHits = down ? 1 : 0;
        GUI::RefreshWithInput(input);
        SetDrawBackend(nullptr);
        return recorder;
    }

    std::shared_ptr<TFont> font;
    std::vector<std::string> boxes;

  private:
    std::vector<int> builtIn_;
    std::string previous_;
};

TEST_F(ExampleScriptNames, EveryShippedScriptIsListed) {
    for (int list = 0; list < 2; ++list) {
        SCOPED_TRACE(kLists[list].folder);
        std::multiset<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(
                 ORAVINE_SOURCE_DIR "/" + std::string(kLists[list].folder)))
            if (entry.path().extension() == ".lua" && entry.path().filename().string()[0] != '_')
                files.insert(entry.path().filename().string());
        EXPECT_EQ(ScriptNames(list).size(), files.size());
        EXPECT_FALSE(files.empty());
    }
}

// Each name is drawn at least twice while its list is open with it selected: in the closed box and
// in its row. Both are cut at the kit's clip, which the skin's margins, the drop-down button and
// the scroll bar narrow; the text must end inside it.
TEST_F(ExampleScriptNames, EachNameShowsWholeInItsList) {
    for (int list = 0; list < 2; ++list) {
        const auto box = GUI::GetGadgetAs<GUI_Combobox>(kLists[list].list);
        const float cx = static_cast<float>(box->ScreenX()) + static_cast<float>(box->w) / 2.0f;
        const float cy = static_cast<float>(box->ScreenY()) + static_cast<float>(box->h) / 2.0f;
        const std::vector<std::string> names = ScriptNames(list);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            SCOPED_TRACE(std::string(kLists[list].list) + ": \"" + name + "\"");
            box->SetSelected(FirstScript(list) + static_cast<int>(i));
            Frame(cx, cy, true);
            const RecordingBackend shown = Frame(cx, cy, false);
            ASSERT_TRUE(box->open);
            EXPECT_TRUE(LayoutDrop(*box).hasScrollBar);
            int drawn = 0;
            for (const auto& call : shown.calls) {
                if (call.kind != RecordingBackend::Kind::Text || call.text != name)
                    continue;
                ++drawn;
                ASSERT_EQ(call.state.font, font);
                const float end = call.x1 + font->TextWidth(name);
                const float clipEnd = call.state.clipX + call.state.clipW;
                EXPECT_GE(call.x1, call.state.clipX);
                EXPECT_LE(end, clipEnd) << "text ends at x " << end << ", its clip at " << clipEnd
                                        << " (" << font->TextWidth(name) << " pixels wide)";
            }
            EXPECT_GE(drawn, 2) << "the closed box and the selected row";
            Frame(cx, cy, true);
            Frame(cx, cy, false);
            ASSERT_FALSE(box->open);
        }
    }
}

} // namespace
