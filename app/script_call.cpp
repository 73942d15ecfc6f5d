// The calls into a scripted unit's script, with their argument texts made without allocation.
#include "app/script_call.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/exit.h"
#include "app/script_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/script/script.h"
#include "units/control_values.h"

namespace {

constexpr std::size_t kMostArguments = 6;

// The texts of up to six values, one buffer per argument position. A position keeps its text
// while its value stays the same bit for bit (the frequency and U1..U4 mostly do), so that
// text is made once instead of once per sample.
class ArgumentTexts {
  public:
    std::span<const std::string_view> Make(std::span<const float> values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            Slot& slot = slots_[i];
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(values[i]);
            if (!slot.made || slot.bits != bits) {
                slot.length = ScriptFloatToChars(values[i], slot.text.data());
                slot.bits = bits;
                slot.made = true;
            }
            views_[i] = std::string_view(slot.text.data(), static_cast<std::size_t>(slot.length));
        }
        return std::span<const std::string_view>(views_.data(), values.size());
    }

  private:
    struct Slot {
        bool made = false;
        std::uint32_t bits = 0;
        int length = 0;
        std::array<char, 32> text = {};
    };
    std::array<Slot, kMostArguments> slots_;
    std::array<std::string_view, kMostArguments> views_;
};

// Script calls run on the program's one thread, and a script cannot call back into a unit, so
// one set of texts serves every call.
constinit ArgumentTexts texts;

// A text result reads as StringToFloat reads it. A script that hands back one of its arguments
// gives that argument's own text, whose reading is known: nine significant digits carry every
// finite float, so the text reads as the very value it was made from.
float TextResultToFloat(std::string_view text, std::span<const std::string_view> args,
                        std::span<const float> values) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (text == args[i] && std::isfinite(values[i]))
            return values[i];
    }
    return ScriptTextToFloat(text);
}

} // namespace

float ScriptProcessCall(TLuaObject* instance, std::span<const float> values) {
    TLuaClass::ErrMsg.clear();
    assert(values.size() <= kMostArguments);
    const auto args = texts.Make(values);
    std::string_view text;
    double number = 0.0;
    const ScriptResult kind = instance != nullptr ? instance->Invoke("process", args, text, number)
                                                  : ScriptResult::Nothing;
    // Nothing reads as the empty text, so as 0.
    const float value = kind == ScriptResult::Number ? ScriptResultToFloat(number)
                        : kind == ScriptResult::Text ? TextResultToFloat(text, args, values)
                                                     : 0.0f;
    if (!TLuaClass::ErrMsg.empty()) {
        Notify(TLuaClass::ErrMsg);
        ExitProgram();
    }
    return value;
}

void ScriptInitCall(TLuaObject* instance) {
    if (instance == nullptr)
        return;
    const float values[] = {G::SldVal[0], G::SldVal[1]};
    std::string_view ignored;
    double number = 0.0;
    instance->Invoke("init", texts.Make(values), ignored, number);
}
