// tLuaOsc: an oscillator whose samples are the "process" of a script, and OscScript, the
// oscillator function that plays the script oscillator chosen by name.
#pragma once

#include <memory>
#include <string>

class TLuaClass;
class TLuaObject;

class tLuaOsc {
  public:
    virtual ~tLuaOsc() = default;
    // The script's "process" of the texts of phase, freq and U1..U4 (G::SldVal[2]..[5]); its
    // error ends the program.
    virtual float Process(float phase, float freq);

    std::shared_ptr<TLuaObject> instance; // null until the loader has run the script's "init"
    std::shared_ptr<TLuaClass> Class;     // holds the script's text

    // The OscMap key of the chosen script oscillator; empty at start.
    static inline std::string name;
};

// An oscillator function: the unit stored in OscMap under tLuaOsc::name, looked up afresh on
// every sample, so a reloaded unit of that name plays at once; 0 when there is none.
float OscScript(float phase, float freq);
