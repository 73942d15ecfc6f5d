// Finding and loading the scripts: the folder scan, the header tags, the error boxes, the
// published globals, Reset and the in-place reload of one filter.
#include "test_script_loader_support.h"

#include <algorithm>

#include "app/script_loader.h"
#include "base/text.h"
#include "platform/fixtures/special_files.h"
#include "units/fft.h"

namespace {

// Appended after the headers under test so that each script compiles and has a process that
// returns its input.
const char* const kPassThrough = "function process(x) return x end\n";

// Calls the named script function with no arguments and returns what Invoke returns; the tests
// below compare it with the function's result as text.
std::optional<std::string> Call(const std::shared_ptr<TLuaObject>& object, std::string_view name) {
    return object->Invoke(name, std::span<const std::string_view>());
}

} // namespace

// The console lists every entry of both folders in byte order of their names, upper case before
// '_' before lower case. "###" follows only the filter scripts that load, since an oscillator load
// writes none. Entries starting with '_', names without a .lua ending of any case, and the entry
// sub.lua that cannot be read as a script file are all passed over.
TEST_F(ScriptFolderTest, ScanWritesEveryEntryAndLoadsOnlyScripts) {
    ASSERT_TRUE(ChangeDirectory(std::string(ORAVINE_TEST_DIR) + "/app/fixtures/scripts_scan"));
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "loading Warm.LUA\n"
                       "###\n"
                       "loading _test.lua\n"
                       "loading echo.lua\n"
                       "###\n"
                       "loading notes.txt\n"
                       "loading old.lua.bak\n"
                       "loading sub.lua\n"
                       "not a readable script file: data\\filter\\sub.lua\n"
                       "loading Saw.Lua\n"
                       "loading _off.lua\n"
                       "loading lua\n");
    // Entries that are skipped or unreadable write to the console only, never to a box.
    EXPECT_TRUE(boxes.empty());
    // "Null" is always the first item of the filter list, and the scripts follow in load order.
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "Warm Pad", "Echo"}));
    EXPECT_EQ(filters->dropList->Item(2).tip, "Repeats what it hears");
    // Keys come back sorted, unlike the list items, which keep load order.
    EXPECT_EQ(Keys(FilterMap), (std::vector<std::string>{"Echo", "Warm Pad"}));
    // The stored path joins the folder with backslashes and keeps the file name's case as found.
    EXPECT_EQ(FilterMap["Warm Pad"]->path, "data\\filter\\Warm.LUA");
    EXPECT_EQ(FilterMap["Echo"]->path, "data\\filter\\echo.lua");
    EXPECT_EQ(Items(*oscs), (std::vector<std::string>{"Saw", "Fixture saw"}));
    EXPECT_EQ(Keys(OscMap), (std::vector<std::string>{"Fixture saw"}));
    // Loading adds items but leaves the selection on item 0.
    EXPECT_EQ(filters->GetSelected(), 0) << "loading selects nothing";
}

// With no data folder, the scan writes nothing and leaves only the built-in item.
TEST_F(ScriptFolderTest, MissingFoldersLoadNothing) {
    std::filesystem::remove_all(dir_ + "/data");
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Items(*filters), std::vector<std::string>{"Null"});
}

// Each header is one script's first line or lines. The tag must appear as "--filtername" or
// "--extra" in any case anywhere on a line, even after code. The value runs from the line's first
// '=' to the next '=' or the trimmed line end. That is why "x = 1 --filtername=A" gives " 1
// --filtername". With no tag the name is "LuaFilter" and the tip is empty.
TEST_F(ScriptFolderTest, FilterTags) {
    const std::string long_name = "abcdefghijklmnopqrstuvwxyz";
    const std::string long_tip = "0123456789012345678901234567890123456789";
    // 30 characters are 60 bytes; the name keeps 23 characters, so 46 bytes, showing that the cut
    // never splits a character.
    std::string acute30, acute23; // e acute, two bytes each: the cut counts characters
    for (int i = 0; i < 30; ++i)
        acute30 += "\xC3\xA9";
    for (int i = 0; i < 23; ++i)
        acute23 += "\xC3\xA9";
    const struct {
        const char* label;
        std::string header;
        std::string name;
        std::string tip;
    } cases[] = {
        {"no tag", "", "LuaFilter", ""},
        {"mixed case", "--FilterName=Warm Pad", "Warm Pad", ""},
        {"space after the dashes", "-- filtername=Warm Pad", "LuaFilter", ""},
        {"second equals sign", "--filtername=Warm=Pad", "Warm", ""},
        {"empty value", "--filtername=", "", ""},
        {"space after the tag", "--filtername= Warm", " Warm", ""},
        {"equals sign before the tag", "x = 1 --filtername=A", " 1 --filtername", ""},
        {"line trimmed", " \t--filtername=Trim me \t", "Trim me", ""},
        {"carriage returns", "--filtername=Crlf\r\n--extra=Tip\r", "Crlf", "Tip"},
        {"name cut", "--filtername=" + long_name, long_name.substr(0, 23), ""},
        {"tip cut", "--EXTRA=" + long_tip, "LuaFilter", long_tip.substr(0, 30)},
        {"later line wins", "--filtername=First\n--filtername=Second", "Second", ""},
        {"both tags on a line", "--filtername=A --extra=B", "A --extra", "A --extra"},
        {"oscillator tag ignored", "--oscname=Bell", "LuaFilter", ""},
        {"tag after code", "function process(x) return x end --filtername=Late", "Late", ""},
        {"characters, not bytes", "--filtername=" + acute30, acute23, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty map and a fresh combobox, so the only item and key come
        // from this one load.
        FilterMap.clear();
        GUI::Reset();
        filters = GUI_Combobox::Create(0, 0, 100, 20, "cmbFilterType");
        GUI::AddGadget(filters);
        // The header is followed by a newline so that the pass-through code starts on a line of
        // its own.
        LoadLuaFilter(WriteFilter("t.lua", c.header + "\n" + kPassThrough), -1);
        EXPECT_EQ(Keys(FilterMap), std::vector<std::string>{c.name});
        ASSERT_EQ(filters->dropList->ItemCount(), 1);
        EXPECT_EQ(filters->dropList->Item(0).name, c.name);
        EXPECT_EQ(filters->dropList->Item(0).tip, c.tip);
        // The item's data is 0 here.
        EXPECT_EQ(filters->dropList->Item(0).data, 0);
    }
    EXPECT_TRUE(boxes.empty());
}

// Oscillators read only "--oscname", which is cut to 23 characters; with no tag the name is
// "LuaOsc", and the tip is always empty.
TEST_F(ScriptFolderTest, OscillatorTags) {
    const struct {
        const char* header;
        const char* name;
    } cases[] = {
        {"", "LuaOsc"},
        {"--OscName=Bell", "Bell"},
        {"--filtername=Bell\n--extra=Tip", "LuaOsc"},
        {"--oscname=Bell=Tower", "Bell"},
        {"--oscname=123456789012345678901234567", "12345678901234567890123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        OscMap.clear();
        // The oscillator list is not reset between cases, so each load appends after the items of
        // the earlier cases.
        const int before = oscs->dropList->ItemCount();
        LoadLuaOsc(WriteOsc("o.lua", std::string(c.header) + "\nfunction process() end\n"));
        EXPECT_EQ(Keys(OscMap), std::vector<std::string>{c.name});
        ASSERT_EQ(oscs->dropList->ItemCount(), before + 1);
        EXPECT_EQ(oscs->dropList->Item(before).name, c.name);
        EXPECT_EQ(oscs->dropList->Item(before).tip, "");
    }
    // None of these loads moves the selection.
    EXPECT_EQ(oscs->GetSelected(), 0);
}

// Both scripts get the default name, so the list shows it twice while the map keeps one key. That
// key points at the later load, b.lua, which replaced a.lua.
TEST_F(ScriptFolderTest, TwoUntaggedScriptsShareTheNameAndTheLaterUnit) {
    WriteFilter("a.lua", kPassThrough);
    WriteFilter("b.lua", kPassThrough);
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "LuaFilter", "LuaFilter"}));
    ASSERT_EQ(FilterMap.size(), 1u);
    EXPECT_EQ(FilterMap["LuaFilter"]->path, "data\\filter\\b.lua");
}

// Each ReloadScripts lists every script again on top of the existing items. One scan and two
// reloads give three copies of each name, while the maps keep one key per name.
TEST_F(ScriptFolderTest, EachResetListsEveryScriptOnceMore) {
    WriteFilter("f.lua", "--filtername=F\n" + std::string(kPassThrough));
    WriteOsc("o.lua", "--oscname=O\nfunction process() return 0 end\n");
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    // The scan alone does not make the spare transform; the first reload makes it with length
    // 2048, and the second reload keeps that same object.
    EXPECT_EQ(SpareFFT, nullptr);
    const auto first = FilterMap["F"];
    ReloadScripts();
    ASSERT_NE(SpareFFT, nullptr);
    EXPECT_EQ(SpareFFT->Length, 2048);
    const auto spare = SpareFFT;
    ReloadScripts();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(SpareFFT, spare) << "made once";
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "F", "F", "F"}));
    EXPECT_EQ(Items(*oscs), (std::vector<std::string>{"Saw", "O", "O", "O"}));
    EXPECT_EQ(FilterMap.size(), 1u);
    EXPECT_EQ(OscMap.size(), 1u);
    EXPECT_NE(FilterMap["F"], first) << "a fresh unit per load";
}

// A reload makes a new unit for the map but does not touch CurrentFilter. The old unit keeps its
// script state, n, and counts on, while the new unit's count starts again at 1.
TEST_F(ScriptFolderTest, ResetWhileAScriptFilterPlays) {
    WriteFilter("count.lua", "--filtername=Count\nn = 0\nfunction process(x) n = n + 1; "
                             "return n end\n");
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    CurrentFilter = FilterMap["Count"];
    filters->SetSelected(1);
    EXPECT_EQ(CurrentFilter->Process(0.0f), 1.0f);
    EXPECT_EQ(CurrentFilter->Process(0.0f), 2.0f);
    G::SldVal[0] = 0.5f;
    tLuaOsc::name = "Gone";
    ReloadScripts();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(filters->GetSelected(), 1) << "the selected index is kept";
    // The oscillator name set just before the reload survives it.
    EXPECT_EQ(tLuaOsc::name, "Gone");
    EXPECT_NE(FilterMap["Count"], CurrentFilter) << "the old unit plays on, out of the map";
    EXPECT_EQ(CurrentFilter->Process(0.0f), 3.0f);
    EXPECT_EQ(FilterMap["Count"]->Process(0.0f), 1.0f);
    EXPECT_TRUE(boxes.empty());
}

// init receives G::SldVal[0] and G::SldVal[1] as they are at load time, for filters and
// oscillators alike. The values are formatted with nine significant digits, trailing zeros kept
// and a three-digit exponent. For example, 1e-6f is stored as 9.99999997e-7 and shows as
// 9.99999997e-007.
TEST_F(ScriptFolderTest, InitGetsTheCutoffAndResonanceOfTheMoment) {
    const std::string text = "--filtername=Probe\nfunction init(c, r) got = c .. '|' .. r end\n"
                             "function probe() return got end\n";
    WriteFilter("p.lua", text);
    WriteOsc("p.lua", "--oscname=Probe\n" + text);
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    EXPECT_EQ(Call(FilterMap["Probe"]->instance, "probe"), "0.00000000|0.00000000");
    EXPECT_EQ(Call(OscMap["Probe"]->instance, "probe"), "0.00000000|0.00000000");
    G::SldVal[0] = 0.25f;
    G::SldVal[1] = 1e-6f;
    ReloadScripts();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Call(FilterMap["Probe"]->instance, "probe"), "0.250000000|9.99999997e-007");
    EXPECT_EQ(Call(OscMap["Probe"]->instance, "probe"), "0.250000000|9.99999997e-007");
}

// An error at the top level or in init goes to the console as "LUA: " plus the message, with no
// box, and the script stays listed and playable. ErrMsg holds the oscillator's message because
// oscillators load after filters.
TEST_F(ScriptFolderTest, TopLevelAndInitErrorsStillListTheScript) {
    WriteFilter("top.lua", "--filtername=Top\nfunction process(x) return x end\nerror('top')\n");
    WriteOsc("init.lua", "--oscname=Init\nfunction init() error('in init') end\n"
                         "function process() return 0.5 end\n");
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("LUA: data\\filter\\top.lua:3: top\n"), std::string::npos) << console;
    EXPECT_NE(console.find("LUA: data\\osc\\init.lua:2: in init\n"), std::string::npos) << console;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(TLuaClass::ErrMsg, "data\\osc\\init.lua:2: in init");
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "Top"}));
    EXPECT_EQ(Items(*oscs), (std::vector<std::string>{"Saw", "Init"}));
    EXPECT_EQ(FilterMap["Top"]->Process(0.5f), 0.5f);
    EXPECT_EQ(OscMap["Init"]->Process(0.0f, 100.0f), 0.5f);
    EXPECT_TRUE(boxes.empty()) << "the process calls clear the leftover error first";
}

TEST_F(ScriptFolderTest, CompileErrorShowsFileAndLineAndListsNothing) {
    const std::string path = WriteFilter("bad.lua", "--filtername=Bad\n\nfunction process(x)\n"
                                                    "  return x +\nend\n");
    ::testing::internal::CaptureStdout();
    LoadLuaFilter(path, -1);
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string engine = "data\\filter\\bad.lua:5: unexpected symbol near 'end'";
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Error loading file: data\\filter\\bad.lua\n" + engine});
    EXPECT_EQ(console, "###\nLUA: " + engine + "\n");
    EXPECT_TRUE(FilterMap.empty());
    EXPECT_EQ(Items(*filters), std::vector<std::string>{"Null"});
    // The global stays bound to the dropped unit.
    const auto published = std::static_pointer_cast<tLuaFilter>(ScriptGlobalObject("tLuafilter"));
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->path, path);
    EXPECT_EQ(published->instance, nullptr);

    boxes.clear();
    // An oscillator compile error gives the same box form as a filter's, but its console line has
    // no "###" before it.
    const std::string osc = WriteOsc("bad.lua", "process = = 1\n");
    ::testing::internal::CaptureStdout();
    LoadLuaOsc(osc);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LUA: data\\osc\\bad.lua:1: unexpected symbol near '='\n");
    EXPECT_EQ(boxes, std::vector<std::string>{"Error loading file: data\\osc\\bad.lua\n"
                                              "data\\osc\\bad.lua:1: unexpected symbol near '='"});
    EXPECT_TRUE(OscMap.empty());
}

// Each unit is bound to its global before its text runs, so the top level and init already see it.
// Filters load first, so the filter's script still sees luaOsc1 as nil; the oscillator's script
// sees both globals bound.
TEST_F(ScriptFolderTest, TheLoadedUnitIsPublishedBeforeItsScriptRuns) {
    const std::string text = "seen = type(tLuafilter) .. ' ' .. type(luaOsc1)\n"
                             "function init() at_init = type(tLuafilter) end\n"
                             "function probe() return seen .. ' ' .. at_init end\n";
    WriteFilter("f.lua", "--filtername=F\n" + text);
    WriteOsc("o.lua", "--oscname=O\n" + text);
    // Runs a throwaway script that clears luaOsc1 in the shared globals, so that its value at the
    // filter's load does not depend on earlier tests.
    TLuaObject::Create(TLuaClass::Create("_G.luaOsc1 = nil", "unbind.lua"), nullptr);
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Call(FilterMap["F"]->instance, "probe"), "userdata nil userdata");
    EXPECT_EQ(Call(OscMap["O"]->instance, "probe"), "userdata userdata userdata");
    EXPECT_EQ(ScriptGlobalObject("tLuafilter"), FilterMap["F"]);
    EXPECT_EQ(ScriptGlobalObject("luaOsc1"), OscMap["O"]);
    // Class->Text returns the whole file text, header included.
    EXPECT_EQ(FilterMap["F"]->Class->Text(), "--filtername=F\n" + text);
}

// Both kinds show the same missing-file message, spelling and all, and neither map gains an entry.
TEST_F(ScriptFolderTest, MissingFileShowsTheSameTextForBothKinds) {
    LoadLuaFilter("data\\filter\\gone.lua", -1);
    LoadLuaOsc("data\\osc\\gone.lua");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Cant find fliter file: data\\filter\\gone.lua",
                                               "Cant find fliter file: data\\osc\\gone.lua"}));
    EXPECT_TRUE(FilterMap.empty());
    EXPECT_TRUE(OscMap.empty());
}

// A folder named like a script is reported on the console and skipped before either global is
// rebound. The marker objects prove that both globals are left as they were.
TEST_F(ScriptFolderTest, UnreadableEntryIsSkippedBeforePublishing) {
    std::filesystem::create_directory(dir_ + "/data/filter/folder.lua");
    std::filesystem::create_directory(dir_ + "/data/osc/folder.lua");
    const auto marker = std::make_shared<int>(1);
    SetScriptGlobal(marker, "tLuafilter");
    SetScriptGlobal(marker, "luaOsc1");
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "loading folder.lua\nnot a readable script file: data\\filter\\folder.lua\n"
              "loading folder.lua\nnot a readable script file: data\\osc\\folder.lua\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ScriptGlobalObject("tLuafilter"), marker);
    EXPECT_EQ(ScriptGlobalObject("luaOsc1"), marker);
    EXPECT_TRUE(FilterMap.empty());
}

// A named pipe with no writer and a link to a file without end, both named as scripts: each is
// skipped like a folder, without waiting, and the scan goes on with the next script.
TEST_F(ScriptFolderTest, EntriesThatAreNotRegularFilesAreSkipped) {
    // FinishesInTime checks that a scan returns despite the pipe and the endless link; the console
    // capture covers only the second scan.
    ASSERT_TRUE(MakeFifo(dir_ + "/data/filter/a_pipe.lua"));
    ASSERT_TRUE(LinkToZeros(dir_ + "/data/filter/b_zero.lua"));
    WriteFilter("c_echo.lua", "--filtername=Echo\n" + std::string(kPassThrough));
    ASSERT_TRUE(MakeFifo(dir_ + "/data/osc/pipe.lua"));
    ASSERT_TRUE(FinishesInTime([] { ScanScriptFolders(); }));
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "loading a_pipe.lua\nnot a readable script file: data\\filter\\a_pipe.lua\n"
              "loading b_zero.lua\nnot a readable script file: data\\filter\\b_zero.lua\n"
              "loading c_echo.lua\n###\n"
              "loading pipe.lua\nnot a readable script file: data\\osc\\pipe.lua\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "Echo"}));
    EXPECT_EQ(Keys(FilterMap), std::vector<std::string>{"Echo"});
    EXPECT_TRUE(OscMap.empty());
}

// The UTF-16 text is built by following each single-byte character with a zero byte, a
// little-endian encoding behind its FF FE mark. A loaded name and text arrive as UTF-8, so #'é' is
// 2 in both scripts, and the wide script adds 1 to get 3.
TEST_F(ScriptFolderTest, ScriptsWithByteOrderMarks) {
    const std::string body = "--filtername=Caf\xC3\xA9\r\nfunction process(x) return #'\xC3\xA9' "
                             "end\r\n";
    WriteFilter("utf8.lua", "\xEF\xBB\xBF" + body);
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("--filtername=Wide \xE9\r\nfunction process(x) return "
                                    "#'\xE9' + 1 end\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    WriteFilter("utf16.lua", utf16);
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Keys(FilterMap), (std::vector<std::string>{"Caf\xC3\xA9", "Wide \xC3\xA9"}));
    EXPECT_EQ(FilterMap["Caf\xC3\xA9"]->Process(0.0f), 2.0f) << "UTF-8 text reaches the engine";
    EXPECT_EQ(FilterMap["Wide \xC3\xA9"]->Process(0.0f), 3.0f);
    // The held text loses the UTF-8 mark but keeps its carriage returns.
    EXPECT_EQ(FilterMap["Caf\xC3\xA9"]->Class->Text(), body) << "mark dropped, CRs kept";
}

// The button reloads the file behind the selected item and replaces that item's name, tip and map
// key in place. It keeps the selection and leaves CurrentFilter on the unit already playing. With
// item 0 selected, or with the selected name missing from the map, it does nothing.
TEST_F(ScriptFolderTest, RestFilterButtonReloadsTheSelectedScriptInPlace) {
    WriteFilter("a.lua", "--filtername=A\n" + std::string(kPassThrough));
    const std::string b = WriteFilter("b.lua", "--filtername=B\n--extra=old\n"
                                               "function process(x) return 1 end\n");
    WriteFilter("c.lua", "--filtername=C\n" + std::string(kPassThrough));
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    ::testing::internal::GetCapturedStdout();
    CurrentFilter = FilterMap["B"];
    const auto playing = CurrentFilter;

    // "Null" selected: nothing happens.
    G::RestFilterButton(GUI_Event{});
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "A", "B", "C"}));

    // The file is rewritten before the reload, so the new name, tip and process come from disk.
    WriteFilter("b.lua", "--filtername=B2\n--extra=new\nfunction process(x) return 2 end\n");
    filters->SetSelected(2);
    ::testing::internal::CaptureStdout();
    G::RestFilterButton(GUI_Event{});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "###\n");
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "A", "B2", "C"}));
    EXPECT_EQ(filters->GetSelected(), 2);
    EXPECT_EQ(filters->dropList->Item(2).tip, "new");
    EXPECT_EQ(Keys(FilterMap), (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_EQ(FilterMap["B2"]->path, b);
    EXPECT_EQ(CurrentFilter, playing) << "the current unit stays";
    EXPECT_EQ(CurrentFilter->Process(0.0f), 1.0f);
    EXPECT_EQ(FilterMap["B2"]->Process(0.0f), 2.0f);

    // The selected text names no unit any more: nothing happens.
    FilterMap.erase("B2");
    G::RestFilterButton(GUI_Event{});
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "A", "B2", "C"}));
    EXPECT_TRUE(boxes.empty());
}

// When the selected item's file is gone, a missing-file box shows and both the item and its map
// key are removed.
TEST_F(ScriptFolderTest, RestFilterButtonWithTheFileDeleted) {
    const std::string path = WriteFilter("x.lua", "--filtername=X\n" + std::string(kPassThrough));
    WriteFilter("y.lua", "--filtername=Y\n" + std::string(kPassThrough));
    ::testing::internal::CaptureStdout();
    ScanScriptFolders();
    ::testing::internal::GetCapturedStdout();
    filters->SetSelected(1);
    std::filesystem::remove(dir_ + "/data/filter/x.lua");
    G::RestFilterButton(GUI_Event{});
    EXPECT_EQ(boxes, std::vector<std::string>{"Cant find fliter file: " + path});
    EXPECT_EQ(Items(*filters), (std::vector<std::string>{"Null", "Y"}));
    EXPECT_EQ(Keys(FilterMap), std::vector<std::string>{"Y"});
}

// Clone builds a copy from the class's held text, not from the file, which is rewritten below with
// a different process. The copy then runs its own init with the slider value in force at the
// moment of cloning.
TEST_F(ScriptFolderTest, CopyRunsTheHeldTextNotTheFile) {
    const std::string path =
        WriteFilter("k.lua", "--filtername=K\nk = 0\nfunction init(c) k = tonumber(c) end\n"
                             "function process(x) k = k + 1; return k end\n");
    ::testing::internal::CaptureStdout();
    LoadLuaFilter(path, -1);
    ::testing::internal::GetCapturedStdout();
    WriteFilter("k.lua", "function process(x) return -1 end\n");
    const auto live = FilterMap["K"];
    live->Process(0.0f);
    G::SldVal[0] = 10.0f;
    const auto copy = std::dynamic_pointer_cast<tLuaFilter>(live->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->path, path);
    // init sets k to 10 from the slider, and the first process call adds 1 to give 11. The live
    // unit is unaffected and goes from 1 to 2.
    EXPECT_EQ(copy->Process(0.0f), 11.0f) << "its own instance, then its Init";
    EXPECT_EQ(live->Process(0.0f), 2.0f);
    EXPECT_NE(ScriptGlobalObject("tLuafilter"), copy) << "a copy is not published";
}
