// Finding, loading and reloading the filter and oscillator scripts.
#pragma once

// Loads data\filter, then data\osc.
void ScanScriptFolders();
// The Reset button: forgets the loaded units and loads every script again.
void ReloadScripts();

namespace G {
void RestFilterButton();
}
