// The two calls every scripted unit makes into its script: "process", whose error ends the
// program, and "init", whose result and error are left alone.
#pragma once

#include <span>

class TLuaObject;

// The process call: clears TLuaClass::ErrMsg, passes the values as texts, reads the first result
// back as a float (0 for nothing). An error of this call is shown in a box, and closing the box
// ends the program. A null instance gives 0.
float ScriptProcessCall(TLuaObject* instance, std::span<const float> values);
// The init call with the texts of G::SldVal[0] and [1]; nothing is cleared, shown or ended.
void ScriptInitCall(TLuaObject* instance);
