// Background picture of a screen editor: ids, caller's pictures, clears through the picture, and the background
// under a transparent picture button matching the form.
#include <gtest/gtest.h>
#include <array>
#include <vector>
#include "editor/fields/picbuttonkinds.h"
#include "draw/pmap/pmap.h"
#include "kit/kit.h"
#include "util/omalloc.h"
#include "editor/sed/sed.h"
#include "tests/editor/facefix.h"
#include "tests/editor/facesheet.h"
#include "tests/editor/paintdev.h"

using namespace sedfix;

namespace {

// The composed picture is drawn with the drawing manager on a map: it starts from the kit's current port,
// which the test display does not set.
struct ScreenPort {
    ScreenPort() { kit_SetPort(winfix::disp.screen->port); }
    ~ScreenPort() { kit_SetPort(nullptr); }
};

struct Bkg : FaceFixture {
    // The button made transparent over icon 20 at natural size; answers the form's clear colour.
    uint32_t OverIcon()
    {
        s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
        EXPECT_TRUE(s->SetBkgPmapId(20));
        field_struct* f = s->GetField(0);
        f->flags2 |= FLD2_TRANSPARENT;
        uint32_t clear = disp_GetAttrBgColor(s->GetRowAttr(f->row)) & 0xFFFFFF;
        EXPECT_NE(clear, facesheet::colour(21) & 0xFFFFFF);
        return clear;
    }
    // What the form shows at a point of the picture's grid.
    static uint32_t IconForm(int px, int py, uint32_t clear)
    {
        if (px < 0 || py < 0 || px >= facesheet::W || py >= facesheet::H)
            return clear;
        bool edge = px == 0 || px == facesheet::W - 1 || py == 0 || py == facesheet::H - 1;
        return edge ? facesheet::frame_colour() : facesheet::colour(20);
    }
    void SetUp() override
    {
        FaceFixture::SetUp();
        menu_struct* m = menu_Open();
        menu_Printf(m, "ab\n@p[1,1]@f[ OK ]\n\n\n", nullptr, &picbuttonlight_funcs);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 8);
        ASSERT_NE(s, nullptr);
    }
    int Uses(int id)
    {
        IconMgr* m = IconMgr::Existing();
        _opbox b;
        pmap_struct* pm = m ? m->_LoadIcon(id, &b) : nullptr;
        if (!pm)
            return -1;
        int h = m->FindPmap(facesheet::sheet_name());
        int u = m->Share(h)->uses;
        m->_CloseIcon(id);
        return u - 1;
    }
    // Paints the form scrolled by yoff rows; answers the pixels of the button's box, outside the label's text
    // line, that differ from what the form shows at that point of the picture's grid.
    template <class F>
    int ButtonMismatches(int yoff, F form, int* beyond = nullptr, int pw = 1 << 30, int ph = 1 << 30)
    {
        s->yoffset = yoff;
        sed_Draw(s, 15);
        _opbox b;
        s->GetFieldBox(0, &b);
        int sy = yoff * s->GetFieldPixHeight(), bad = 0;
        int gt = s->GetYmin() + s->GetRowYTopChar(s->GetField(0)->row - yoff), gb = gt + s->GetFontHeight();
        for (int y = b.ymin; y < b.ymax; y++)
            for (int x = b.xmin; x < b.xmax; x++) {
                if (y >= gt && y < gb)
                    continue;
                int px = x - s->GetXmin(), py = y - s->GetYmin() + sy;
                if (beyond)
                    *beyond += px >= pw || py >= ph;
                bad += facesheet::screen(x, y) != form(px, py);
            }
        return bad;
    }
};

}  // namespace

TEST_F(Bkg, SetBkgPmapIdTable)
{
    EXPECT_TRUE(s->SetBkgPmapId(-1)) << "none";
    EXPECT_EQ(s->GetBkgPmap(), nullptr);
    EXPECT_TRUE(s->SetBkgPmapId(5));
    ASSERT_NE(s->GetBkgPmap(), nullptr);
    int once = Uses(5);
    EXPECT_TRUE(s->SetBkgPmapId(5)) << "the same id";
    EXPECT_EQ(Uses(5), once) << "loaded once";
    EXPECT_FALSE(s->SetBkgPmapId(1000000)) << "reserved for direct pictures";
    EXPECT_EQ(s->GetBkgPmapId(), 5) << "a refused id keeps the picture";
    EXPECT_FALSE(s->SetBkgPmapId(0x05000000 | 1000000));
    EXPECT_FALSE(s->SetBkgPmapId(4999)) << "unknown";
    EXPECT_EQ(s->GetBkgPmap(), nullptr);
    EXPECT_EQ(s->GetBkgPmapId(), -1);
    EXPECT_EQ(Uses(5), once - 1) << "the old icon was released";
    EXPECT_FALSE(s->SetBkgPmapId(291)) << "a colour face is no picture";
    EXPECT_EQ(s->GetBkgPmap(), nullptr);
    EXPECT_TRUE(s->SetBkgPmapId(6));
    delete s;
    s = nullptr;
    EXPECT_EQ(Uses(6), 0) << "the icon goes with the editor";
}

TEST_F(Bkg, SetBkgPmapAndZoom)
{
    pmap_struct* pm = pmap_OpenBitsPlanes(40, 30, 32, 1);
    ASSERT_NE(pm, nullptr);
    s->SetBkgPmap(pm, 0x07000000, nullptr);
    EXPECT_EQ(s->GetBkgPmapId(), 0x07000000 | 1000000);
    EXPECT_EQ(s->bkgSource.xmax, 40) << "the whole map without a source box";
    EXPECT_EQ(s->bkgSource.ymax, 30);
    s->SetBkgPmapZoom(0, 2);
    EXPECT_EQ(s->bkgZoomX, 1.0);
    EXPECT_EQ(s->bkgZoomY, 0.5);
    s->SetBkgPmap(nullptr, 0, nullptr);
    EXPECT_EQ(s->GetBkgPmap(), nullptr);
    pmap_Close(pm);
}

// Mode 0: the form's clears and a light, up, transparent button show the same picture pixels.
TEST_F(Bkg, TransparentButtonShowsTheFormsBackground)
{
    const int W = (int)s->BordGetPixWidth() + 16, H = (int)s->BordGetPixHeight() + 48;
    pmap_struct* pm = pmap_OpenBitsPlanes((unsigned)W, (unsigned)H, 32, 1);
    ASSERT_NE(pm, nullptr);
    auto grad = [](int x, int y) { return 0xFF000000u | (uint32_t)(x * 5) << 16 | (uint32_t)(y * 3) << 8 | 0x40u; };
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            ((uint32_t*)pmap_Row(pm, y))[x] = grad(x, y);
    s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
    s->SetBkgPmap(pm, 0, nullptr);
    field_struct* f = s->GetField(0);
    f->flags2 |= FLD2_TRANSPARENT;
    for (int yoff : {0, 1}) {
        SCOPED_TRACE(yoff);
        int sy = yoff * s->GetFieldPixHeight();
        int bad = ButtonMismatches(yoff, [&](int px, int py) { return grad(px, py) & 0xFFFFFF; });
        EXPECT_EQ(bad, 0) << "the button's box shows the picture as the form does, scrolled by yoffset x P";
        {
            int x = s->GetXmin() + 52, y = s->GetYmin() + 30;  // a cleared gap of the form
            EXPECT_EQ(facesheet::screen(x, y), grad(52, 30 + sy) & 0xFFFFFF);
        }
    }
    s->SetBkgPmap(nullptr, 0, nullptr);
    pmap_Close(pm);
}

// An icon background at natural size: past the icon's edge the form shows its clear colour, and so does a
// transparent button reaching past it (not the icon's neighbours in the sheet).
TEST_F(Bkg, TransparentButtonPastTheIconsEdgeShowsTheClearColour)
{
    ScreenPort port;
    const uint32_t clear = OverIcon();
    auto form = [&](int px, int py) { return IconForm(px, py, clear); };
    for (int yoff : {0, 1}) {
        SCOPED_TRACE(yoff);
        int beyond = 0;
        int bad = ButtonMismatches(yoff, form, &beyond, facesheet::W, facesheet::H);
        EXPECT_GT(beyond, 100) << "the button reaches past the icon";
        EXPECT_EQ(bad, 0);
        // A gap of the form past the icon.
        EXPECT_EQ(facesheet::screen(s->GetXmin() + 60, s->GetYmin() + 2), clear);
    }
}

// The composed background of such a button is made once: repaints of the same form, hover included, open no
// further pixel map (a failing one would bring the sheet's neighbours back).
TEST_F(Bkg, TransparentButtonPastTheIconsEdgeKeepsItsComposedBackground)
{
    ScreenPort port;
    const uint32_t clear = OverIcon();
    auto form = [&](int px, int py) { return IconForm(px, py, clear); };
    ASSERT_EQ(ButtonMismatches(0, form), 0);
    // The button's box as the screen shows it.
    auto shot = [&] {
        sed_Draw(s, 15);
        _opbox b;
        s->GetFieldBox(0, &b);
        std::vector<uint32_t> px;
        for (int y = b.ymin; y < b.ymax; y++)
            for (int x = b.xmin; x < b.xmax; x++)
                px.push_back(facesheet::screen(x, y));
        return px;
    };
    for (int hover : {-1, 0, -1}) {
        SCOPED_TRACE(hover);
        s->currHovered = hover;
        std::vector<uint32_t> want = shot();
        omalloc_FailNth(PMAP_TAG, 1);
        std::vector<uint32_t> got = shot();
        omalloc_FailNth(PMAP_TAG, 0);
        EXPECT_TRUE(got == want) << "the repaint needed no new pixel map";
    }
    s->currHovered = -1;
    EXPECT_EQ(ButtonMismatches(1, form), 0) << "scrolled: composed again";
}
