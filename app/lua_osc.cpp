// tLuaOsc and OscScript.
#include "app/lua_osc.h"

#include "app/globals.h"
#include "app/script_call.h"
#include "units/control_values.h"

float tLuaOsc::Process(float phase, float freq) {
    // U1 to U4 are read afresh on every sample, so a slider moved in the control pass reaches the
    // script from the next sample on.
    const float values[] = {phase, freq, G::SldVal[2], G::SldVal[3], G::SldVal[4], G::SldVal[5]};
    return ScriptProcessCall(instance.get(), values);
}

float OscScript(float phase, float freq) {
    const auto found = OscMap.find(tLuaOsc::name);
    // A name not in the map, or an entry holding no unit, gives silence.
    if (found == OscMap.end() || found->second == nullptr)
        return 0.0f;
    return found->second->Process(phase, freq);
}
