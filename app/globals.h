// Program-wide state, with the start values the program begins from. Each value belongs to the
// code that writes it; this header only gives every part one place to find it.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "units/control_values.h"
#include "units/filter.h"

class tLuaFilter;
class tLuaOsc;
class tSoundStreamRL;

inline std::shared_ptr<tFilter> CurrentFilter;
inline std::shared_ptr<tFilter> DCFilter;
inline OscFunctionRef OscFunction = nullptr;
inline ClipFunctionRef ClipFunction = nullptr;
inline float OscFreq = 80.0f;
inline std::int32_t MuteOn = 1;
inline std::array<float, 2048> SpecBuffer{};
inline std::map<std::string, std::shared_ptr<tLuaFilter>> FilterMap;
inline std::map<std::string, std::shared_ptr<tLuaOsc>> OscMap;
inline std::shared_ptr<tSoundStreamRL> SoundStream;
inline std::vector<float> MusicSamples;
inline std::list<std::string> DebugLines;
inline std::int32_t MX = 0;
inline std::int32_t MY = 0;
inline std::int32_t MouseDown1 = 0;

// The control panel's values (G::SldVal lives with the units, which read it too).
namespace G {
inline float Vol = 0.0f;
inline std::int32_t useDCf = 0;
inline std::int32_t Windowfft = 1;
inline std::int32_t PlayMusic = 0;
} // namespace G
