// The fixture of the script bridge's tests: ErrMsg emptied before each test, the engine stack's
// balance checked after it, and instances made from a script's text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/script/script.h"

// Each test starts with ErrMsg empty and checks that the engine stack is balanced at its end.
// Instances made without a file name take DefaultPath, the name their error texts give.
template <const char* DefaultPath> class ScriptFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TLuaClass::ErrMsg.clear();
        depth_ = ScriptStackDepth();
    }
    void TearDown() override { EXPECT_EQ(ScriptStackDepth(), depth_); }

    static std::shared_ptr<TLuaObject> Make(const std::string& text,
                                            const std::string& path = DefaultPath) {
        return TLuaObject::Create(TLuaClass::Create(text, path), nullptr);
    }

  private:
    int depth_ = 0;
};
