// Finding, loading and reloading the filter and oscillator scripts.
#pragma once

// Loads data\filter, then data\osc.
void ScanScriptFolders();
// The Reset button: forgets the loaded units and loads every script again.
void ReloadScripts();

struct GUI_Event;

namespace G {
// Reloads the selected filter script in place; the event is not used. No gadget leads here.
void RestFilterButton(const GUI_Event& event);
} // namespace G
