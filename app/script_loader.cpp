// Finding the scripts in data\filter and data\osc, loading each into a unit kept under the name
// its header gives and listed in the control panel, and reloading them.
#include "app/script_loader.h"

#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/lua_osc.h"
#include "app/script_files.h"
#include "base/console.h"
#include "base/text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fs/files.h"
#include "platform/gui/gui.h"
#include "platform/script/script.h"
#include "units/control_values.h"
#include "units/fft.h"

namespace {

constexpr std::size_t kNameLength = 23;
constexpr std::size_t kTipLength = 30;

// The first count characters of UTF-8 text (a character's continuation bytes stay with it).
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

// The text between a line's first "=" and its second one (or the line's end), untrimmed.
std::string TagValue(std::string_view line) {
    const std::size_t first = line.find('=');
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = line.find('=', first + 1);
    return std::string(line.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

struct Tag {
    std::string_view mark; // lower case
    std::size_t length;
    std::string* value;
};

// Every line, trimmed, is tested for every tag; a later line overrides an earlier one.
void ReadTags(const std::string& text, std::span<const Tag> tags) {
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text)
        if (c != '\r')
            plain += c;
    std::size_t start = 0;
    while (start <= plain.size()) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos)
            end = plain.size();
        const std::string line = StringTrim(std::string_view(plain).substr(start, end - start));
        const std::string lower = StringToLower(line);
        for (const Tag& tag : tags)
            if (lower.find(tag.mark) != std::string::npos)
                *tag.value = FirstCharacters(TagValue(line), tag.length);
        start = end + 1;
    }
}

void RefuseScript(std::string_view path) {
    PrintLine("not a readable script file: " + std::string(path));
}

// The text of a script, or nothing (with a console line) when what is at the path cannot be
// read as a text file, a folder named like a script for one.
std::optional<std::string> ReadScript(std::string_view path) {
    auto text = LoadTextFile(path);
    if (!text)
        RefuseScript(path);
    return text;
}

// Reads the script's tags; false (with the console line of an unreadable script) when it cannot
// be read, also where its lines do not fit in the memory left beside its text.
bool ReadScriptTags(std::string_view path, std::span<const Tag> tags) {
    const auto header = ReadScript(path);
    if (!header)
        return false;
    try {
        ReadTags(*header, tags);
    } catch (const std::bad_alloc&) {
        RefuseScript(path);
        return false;
    }
    return true;
}

std::shared_ptr<GUI_Combobox> List(std::string_view name) {
    return GUI::GetGadgetAs<GUI_Combobox>(name);
}

// Compiles the unit's script and runs its top level and "init". Null, after the error box, when
// the script does not compile.
std::shared_ptr<TLuaObject> StartScript(std::string_view path,
                                        const std::shared_ptr<TLuaClass>& cls) {
    auto instance = TLuaObject::Create(cls, nullptr);
    if (instance == nullptr) {
        Notify("Error loading file: " + std::string(path) + "\n" + TLuaClass::ErrMsg);
        return nullptr;
    }
    const std::string cutoff = FloatToString(G::SldVal[0]);
    const std::string resonance = FloatToString(G::SldVal[1]);
    const std::string_view args[] = {cutoff, resonance};
    std::string ignored;
    instance->Invoke("init", args, ignored);
    return instance;
}

void ScanFolder(const std::string& folder, void (*load)(const std::string& path)) {
    for (const std::string& entry : ListDirectory(folder)) {
        PrintLine("loading " + entry);
        if (entry.size() < 4 || StringToLower(StringRight(entry, 4)) != ".lua")
            continue;
        if (entry[0] == '_')
            continue;
        load(folder + "\\" + entry);
    }
}

} // namespace

void LoadLuaFilter(std::string_view path, int index) {
    if (PathKind(path) == FILETYPE_NONE) {
        Notify("Cant find fliter file: " + std::string(path));
        return;
    }
    std::string name = "LuaFilter";
    std::string tip;
    const Tag tags[] = {{"--filtername=", kNameLength, &name}, {"--extra=", kTipLength, &tip}};
    if (!ReadScriptTags(path, tags))
        return;

    auto unit = std::make_shared<tLuaFilter>();
    unit->path = path;
    SetScriptGlobal(unit, "tLuafilter");
    // The text is read once more for the script itself, carriage returns and all.
    auto text = ReadScript(path);
    if (!text)
        return;
    const auto cls = TLuaClass::Create(std::move(*text), path);
    PrintLine("###");
    auto instance = StartScript(path, cls);
    if (instance == nullptr)
        return;
    unit->instance = std::move(instance);
    unit->Class = cls;
    FilterMap[name] = unit;

    if (const auto list = List("cmbFilterType")) {
        if (index < 0)
            list->AddItem(name, 0, tip, 0);
        else
            list->InsertItem(index, name, 0, tip, 1);
    }
}

void LoadLuaOsc(std::string_view path) {
    if (PathKind(path) == FILETYPE_NONE) {
        Notify("Cant find fliter file: " + std::string(path));
        return;
    }
    std::string name = "LuaOsc";
    const Tag tags[] = {{"--oscname=", kNameLength, &name}};
    if (!ReadScriptTags(path, tags))
        return;

    auto unit = std::make_shared<tLuaOsc>();
    SetScriptGlobal(unit, "luaOsc1");
    auto text = ReadScript(path);
    if (!text)
        return;
    const auto cls = TLuaClass::Create(std::move(*text), path);
    auto instance = StartScript(path, cls);
    if (instance == nullptr)
        return;
    unit->instance = std::move(instance);
    unit->Class = cls;
    OscMap[name] = unit;

    if (const auto list = List("cmbOsctype"))
        list->AddItem(name, 0, "", 0);
}

void ScanScriptFolders() {
    ScanFolder("data\\filter", [](const std::string& path) { LoadLuaFilter(path, -1); });
    ScanFolder("data\\osc", [](const std::string& path) { LoadLuaOsc(path); });
}

void ReloadScripts() {
    FilterMap.clear();
    OscMap.clear();
    const auto filters = List("cmbFilterType");
    const int selected = filters != nullptr ? filters->GetSelected() : -1;
    ScanScriptFolders();
    if (filters != nullptr)
        filters->SetSelected(selected);
    if (SpareFFT == nullptr)
        SpareFFT = std::make_shared<tFFT>(2048);
}

namespace G {

void RestFilterButton(const GUI_Event& event) {
    (void)event;
    const auto filters = List("cmbFilterType");
    if (filters == nullptr)
        return;
    const std::string name = filters->GetSelectedName();
    if (name == "Null")
        return;
    const auto found = FilterMap.find(name);
    if (found == FilterMap.end())
        return;
    const std::string path = found->second->path;
    FilterMap.erase(found);
    const int index = filters->GetSelected();
    filters->RemoveItem(index);
    LoadLuaFilter(path, index);
}

} // namespace G
