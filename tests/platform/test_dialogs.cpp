// Message boxes answered by a test handler: the answer, the kind and text passed on, and no
// input left stuck when the box closes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/input/input.h"

namespace {

struct Asked {
    DialogKind kind;
    std::string text;
};

class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ReleaseInputAfterModal();
        KeyHitCount(27);
        CloseRequested();
    }
    void TearDown() override {
        SetDialogHandler({});
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void Answer(bool answer) {
        SetDialogHandler([this, answer](DialogKind kind, std::string_view text) {
            asked.push_back({kind, std::string(text)});
            return answer;
        });
    }
    std::vector<Asked> asked;
};

TEST_F(Dialogs, ConfirmIsTrueOnlyForOk) {
    Answer(true);
    EXPECT_TRUE(Confirm("Quit?"));
    Answer(false);
    EXPECT_FALSE(Confirm("Quit?"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, DialogKind::Confirm);
    EXPECT_EQ(asked[0].text, "Quit?");
}

TEST_F(Dialogs, NotifyShowsItsText) {
    Answer(false);
    Notify("[string \"x\"]:1: '=' expected near 'y'");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, DialogKind::Notify);
    EXPECT_EQ(asked[0].text, "[string \"x\"]:1: '=' expected near 'y'");
}

// The Escape that cancels the box must not ask the question again in the next frame, and a
// button held when the box opened must not stay down.
TEST_F(Dialogs, NoInputIsLeftStuckWhenTheBoxCloses) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&press);
    ASSERT_EQ(MouseButtonDown(1), 1);
    SetDialogHandler([](DialogKind, std::string_view) {
        SDL_Event escape{};
        escape.type = SDL_KEYDOWN;
        escape.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&escape);
        return false;
    });
    EXPECT_FALSE(Confirm("Quit?"));
    EXPECT_EQ(KeyHitCount(27), 0);
    EXPECT_EQ(MouseButtonDown(1), 0);
}

} // namespace
