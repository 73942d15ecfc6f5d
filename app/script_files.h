// Loading one script file into a scripted unit, and the spare transform the first reload makes.
#pragma once

#include <memory>
#include <string_view>

class tFFT;

// Loads a filter script into FilterMap and the filter list: appended for a negative index,
// otherwise inserted at index and selected.
void LoadLuaFilter(std::string_view path, int index);
// Loads an oscillator script into OscMap and appends it to the oscillator list.
void LoadLuaOsc(std::string_view path);

// Made with size 2048 by the first ReloadScripts; nothing reads it.
inline std::shared_ptr<tFFT> SpareFFT;
