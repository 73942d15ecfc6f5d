// Copies of every unit class: the same class, every field carried over, running on their own.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "units/filter.h"
#include "units/filter_1rc.h"
#include "units/filter_allpass.h"
#include "units/filter_dc.h"
#include "units/filter_karlson.h"
#include "units/filter_moog.h"
#include "units/filter_null.h"
#include "units/filter_tarv.h"

namespace {

struct UnitCase {
    std::string name;
    std::function<std::shared_ptr<tFilter>()> make;
};

template <class T> UnitCase Case(const char* name) {
    return {name, [] { return std::make_shared<T>(); }};
}

std::vector<UnitCase> AllUnits() {
    return {
        Case<tFilter>("tFilter"),
        Case<tFilterDC1>("tFilterDC1"),
        Case<tFilterDC2>("tFilterDC2"),
        Case<tFilterNull>("tFilterNull"),
        Case<tFilterKarlson1>("tFilterKarlson1"),
        Case<tFilter1RC>("tFilter1RC"),
        Case<tFilterAllpass1>("tFilterAllpass1"),
        Case<tFilterAllpass2>("tFilterAllpass2"),
        Case<tFilterAllpass3>("tFilterAllpass3"),
        Case<tFilterMoog1>("tFilterMoog1"),
        Case<tFilterTarv>("tFilterTarv"),
        // A selector nothing else sets must travel with the copy too.
        {"tFilterTarv typ 3",
         [] {
             auto f = std::make_shared<tFilterTarv>();
             f->typ = 3;
             return f;
         }},
    };
}

// A deterministic signal within -1..1 that is neither periodic nor constant.
float Signal(int n) {
    const std::uint32_t h = static_cast<std::uint32_t>(n) * 2654435761u;
    return 0.6f * std::sin(0.05f * static_cast<float>(n)) +
           0.4f * (static_cast<float>(h >> 8) / 8388608.0f - 1.0f);
}

class CopyTest : public testing::TestWithParam<UnitCase> {};

TEST_P(CopyTest, ContinuesBitForBitOnItsOwn) {
    const std::shared_ptr<tFilter> original = GetParam().make();
    original->Init(0.35f, 0.6f);
    for (int n = 0; n < 300; ++n) {
        original->Process(Signal(n));
    }
    const std::shared_ptr<tFilter> copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(typeid(*copy), typeid(*original));

    // The original runs first; had the copy shared anything with it, the copy would then
    // start from a changed state.
    std::vector<float> expected;
    for (int n = 300; n < 1300; ++n) {
        expected.push_back(original->Process(Signal(n)));
    }
    for (int n = 300; n < 1300; ++n) {
        const float y = copy->Process(Signal(n));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(expected[n - 300]))
            << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, CopyTest, testing::ValuesIn(AllUnits()),
                         [](const testing::TestParamInfo<UnitCase>& info) {
                             std::string name;
                             for (char ch : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

} // namespace
