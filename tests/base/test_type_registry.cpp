// Classes made anew by name, in registration order.
#include "base/type_registry.h"

#include <gtest/gtest.h>

// The list may already hold other registrations, so the two just added are checked as its last two
// entries. Lookup is case-sensitive, and a type registered without a factory has an empty create.
TEST(TypeRegistryTest, CreatesByNameAndKeepsOrder) {
    RegisterType("tFirstTestType", [] { return std::make_shared<int>(7); });
    RegisterType("tSecondTestType");
    const RegisteredType* first = FindType("tFirstTestType");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*std::static_pointer_cast<int>(first->create()), 7);
    EXPECT_FALSE(FindType("tSecondTestType")->create);
    EXPECT_EQ(FindType("tfirsttesttype"), nullptr);
    const auto& all = RegisteredTypes();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].name, "tFirstTestType");
    EXPECT_EQ(all.back().name, "tSecondTestType");
}
