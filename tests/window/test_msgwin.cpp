// The message window on the test display: its text, what it clears, and its owner's notice.
#include <gtest/gtest.h>
#include <set>
#include "patwin.h"
#include "window/container/msgwin.h"

namespace {
using namespace winfix;

// Records the notice a closing child sends. The employed state has to be read inside ChildClose,
// because the child is gone once the delete returns.
class Owner : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) Owner; }
    };
    static inline Maker Factory;
    Common* told = nullptr;
    bool wasEmployed = false;
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 904; }
    void ChildClose(Common* c) override
    {
        told = c;
        wasEmployed = static_cast<Win*>(c)->IsEmployed();
    }
};

class MsgwinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start(160, 100)); }
    void TearDown() override { stop(); }
    Msgwin* open(_opbox b, const char* text)
    {
        Msgwin* m = static_cast<Msgwin*>(Win::PixOpen(&Msgwin::Factory, &b, wmgr_DefaultFont()));
        m->SetAttr(0x1E);
        // Attribute and text are set before PutUnder puts the window on the display, so its first
        // painting already shows them.
        m->text = text;
        m->PutUnder(curr_dmgrstruc.winhead);
        return m;
    }
    // Colours found in a display box.
    std::set<uint32_t> colours(int x0, int x1, int y0, int y1)
    {
        // A set makes the comparison strict: a box of one colour gives exactly one element, and a
        // single stray pixel adds another. The far edges x1 and y1 are excluded.
        std::set<uint32_t> s;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                s.insert(disp.px(x, y));
        return s;
    }
};

TEST_F(MsgwinTest, NoTextFillsAll)
{
    Msgwin* m = open({10, 90, 20, 60}, nullptr);
    EXPECT_TRUE(m->Who(OBJID_MSGWIN));
    EXPECT_EQ(m->GetID(), OBJID_MSGWIN);
    EXPECT_EQ(colours(10, 90, 20, 60), std::set<uint32_t>{disp.attrbg[0x1E]});
    delete m;
}

TEST_F(MsgwinTest, ShortTextClearsRightAndBelow)
{
    // A colour unlike the window's own makes pixels that were not painted, or were painted outside
    // the box, show up.
    disp_Clear(0x123456);
    Msgwin* m = open({10, 90, 20, 60}, "AB");
    const uint32_t bg = disp.attrbg[0x1E], fg = disp.attrfg[0x1E];
    // Two cells of 8 by 16 pixels from (10, 20) reach x 26 and y 36, which are the bounds of the
    // next two checks.
    EXPECT_EQ(colours(10, 26, 20, 36), (std::set<uint32_t>{bg, fg}));  // two glyph cells
    EXPECT_EQ(colours(26, 90, 20, 36), std::set<uint32_t>{bg});
    EXPECT_EQ(colours(10, 90, 36, 60), std::set<uint32_t>{bg});
    EXPECT_EQ(colours(90, 95, 20, 60), std::set<uint32_t>{0x123456});
    std::vector<uint32_t> before;
    for (int y = 20; y < 60; y++)
        for (int x = 10; x < 90; x++)
            before.push_back(disp.px(x, y));
    // A full repaint has to reproduce the same picture pixel for pixel.
    disp_Repaint();
    std::vector<uint32_t> after;
    for (int y = 20; y < 60; y++)
        for (int x = 10; x < 90; x++)
            after.push_back(disp.px(x, y));
    EXPECT_EQ(after, before);
    delete m;
}

TEST_F(MsgwinTest, LongTextIsClipped)
{
    disp_Clear(0x123456);
    // 26 cells of 8 pixels need 208, but the window is 40 wide, so five cells fit and the rest
    // must be cut at x 50.
    Msgwin* m = open({10, 50, 20, 44}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const uint32_t bg = disp.attrbg[0x1E], fg = disp.attrfg[0x1E];
    EXPECT_EQ(colours(10, 50, 20, 36), (std::set<uint32_t>{bg, fg}));
    EXPECT_EQ(colours(10, 50, 36, 44), std::set<uint32_t>{bg});
    EXPECT_EQ(colours(50, 160, 0, 100), std::set<uint32_t>{0x123456});
    delete m;
}

TEST_F(MsgwinTest, OwnerIsToldFirst)
{
    // The owner is opened but not put under winhead; the notice depends only on the message
    // window's owner pointer.
    _opbox ob = {0, 10, 0, 10};
    Owner* o = static_cast<Owner*>(Win::PixOpen(&Owner::Factory, &ob, nullptr));
    Msgwin* m = open({10, 50, 20, 44}, "x");
    m->owner = o;
    delete m;
    EXPECT_EQ(o->told, (Common*)m);
    // True means the notice came while the message window was still in place, before closing took
    // it out.
    EXPECT_TRUE(o->wasEmployed);
    // The owner goes last, since deleting the message window calls into it.
    delete o;
}

}  // namespace
