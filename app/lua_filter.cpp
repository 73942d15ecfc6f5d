// tLuaFilter: every call handed on to the unit's own script instance.
#include "app/lua_filter.h"

#include "app/script_call.h"
#include "platform/script/script.h"

void tLuaFilter::Init(float cutoff, float resonance) {
    (void)cutoff;
    (void)resonance;
    ScriptInitCall(instance.get());
}

float tLuaFilter::Process(float x) {
    const float values[] = {x};
    return ScriptProcessCall(instance.get(), values);
}

void tLuaFilter::FFT2048(double* data) {
    (void)data;
}

void tLuaFilter::InvFFT2048(double* data) {
    (void)data;
}

std::shared_ptr<tFilter> tLuaFilter::Clone() const {
    auto copy = std::make_shared<tLuaFilter>();
    copy->path = path;
    // A class never changes once loaded, so the copy shares it; the instance is its own. Should
    // the engine fail to make one, the copy has none and gives 0 for every sample.
    copy->Class = Class;
    if (Class != nullptr)
        copy->instance = TLuaObject::Create(Class, nullptr);
    copy->Init(0.0f, 0.0f);
    return copy;
}
