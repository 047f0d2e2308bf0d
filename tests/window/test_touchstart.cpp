// The display start asks for the touch keyboard's pane once; the stop hides the keyboard in touch mode.
#include <gtest/gtest.h>
#include "tests/display/fake_pane.h"
#include "tests/window/winfix.h"

namespace {

FakePane pane;
int creations;
HRESULT create(IFrameworkInputPane** out)
{
    creations++;
    *out = &pane;
    return S_OK;
}

TEST(TouchStart, OneQueryPerDisplayStart)
{
    ScriptedInput input;
    touchkb_SetCreator(create);
    for (int round = 0; round < 3; round++) {
        int before = pane.locations;
        ASSERT_TRUE(winfix::start());
        input.install();
        EXPECT_EQ(pane.locations, before + 1);
        winfix::stop();  // touch mode off: the stop asks nothing
        EXPECT_EQ(pane.locations, before + 1);
    }
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(pane.advises, 1);

    // In touch mode with the keyboard up, the stop looks for it to close it.
    ASSERT_TRUE(winfix::start());
    input.install();
    curr_dmgrstruc.evflags = EVF_TOUCHMODE;
    pane.show_at = 0;
    int before = pane.locations;
    winfix::stop();
    EXPECT_EQ(pane.locations, before + 1);
    touchkb_SetCreator(nullptr);
    input.uninstall();
}

}  // namespace
