// A scratch working directory holding data/filter and data/osc, the control panel's two lists,
// and the message boxes answered and recorded, for the scripted units and their loading.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/lua_osc.h"
#include "app/script_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fs/files.h"
#include "platform/gui/gui.h"
#include "platform/script/script.h"
#include "units/control_values.h"

// Fixture for the script-loader tests: each test runs inside its own scratch directory with the
// two control-panel lists registered and every message box recorded. The globals the loaders fill
// are cleared in both SetUp and TearDown, so no test sees another's units.
class ScriptFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "oravine_scripts_XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed and
        // pattern then holds the created name; if it fails, the ASSERT ends SetUp and gtest skips
        // the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/data/filter");
        std::filesystem::create_directories(dir_ + "/data/osc");
        // Saved before the change so that TearDown can step back out before it deletes the tree.
        previous_ = CurrentDirectory();
        ASSERT_TRUE(ChangeDirectory(dir_));

        GUI::Reset();
        filters = GUI_Combobox::Create(0, 0, 100, 20, "cmbFilterType");
        // Each list begins with one item, Null for filters and Saw for oscillators, before any
        // script is loaded.
        filters->AddItem("Null", 0, "", 1);
        oscs = GUI_Combobox::Create(0, 30, 100, 20, "cmbOsctype");
        oscs->AddItem("Saw", 0, "", 1);
        GUI::AddGadget(filters);
        GUI::AddGadget(oscs);
        // Keeps each box's text in the order shown and answers every kind of box with true.
        SetDialogHandler([this](DialogKind, std::string_view text) {
            boxes.emplace_back(text);
            return true;
        });

        FilterMap.clear();
        OscMap.clear();
        CurrentFilter.reset();
        SpareFFT.reset();
        tLuaOsc::name.clear();
        G::SldVal.fill(0.0f);
        TLuaClass::ErrMsg.clear();
    }

    void TearDown() override {
        // Cleared first because the installed handler captures this fixture.
        SetDialogHandler({});
        GUI::Reset();
        FilterMap.clear();
        OscMap.clear();
        CurrentFilter.reset();
        tLuaOsc::name.clear();
        G::SldVal.fill(0.0f);
        ChangeDirectory(previous_);
        std::filesystem::remove_all(dir_);
    }

    // Writes bytes to data/<folder>/<name> and gives the path as the loader forms it.
    std::string Write(const std::string& folder, const std::string& name,
                      const std::string& bytes) {
        std::ofstream(dir_ + "/data/" + folder + "/" + name, std::ios::binary) << bytes;
        // Only the returned string uses backslashes; the file itself is written through the
        // forward-slash path under dir_.
        return "data\\" + folder + "\\" + name;
    }
    std::string WriteFilter(const std::string& name, const std::string& text) {
        return Write("filter", name, text);
    }
    std::string WriteOsc(const std::string& name, const std::string& text) {
        return Write("osc", name, text);
    }

    static std::vector<std::string> Items(const GUI_Combobox& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.dropList->ItemCount(); ++i)
            names.push_back(list.dropList->Item(i).name);
        return names;
    }
    // Keys come out in the map's own iteration order.
    static std::vector<std::string> Keys(const auto& map) {
        std::vector<std::string> keys;
        for (const auto& [key, unit] : map)
            keys.push_back(key);
        return keys;
    }

    std::shared_ptr<GUI_Combobox> filters;
    std::shared_ptr<GUI_Combobox> oscs;
    std::vector<std::string> boxes;
    std::string dir_;

  private:
    std::string previous_;
};
