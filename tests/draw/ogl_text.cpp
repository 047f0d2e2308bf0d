// Text runs through the vector layer's box text (a count of -1): the wide title font and the paged fixture
// light the same pixels as the same run drawn with its length.
#include <wchar.h>
#include "tests/window/bordfix.h"
#include "draw/font/dispfont.h"
#include "draw/font/fsym.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontmeas.h"
#include "window/ogl/ogl.h"

namespace {
using namespace winfix;

class OglText : public ::testing::Test {
protected:
    PatWin* w = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(start_layer(200, 60));
        w = open_pat(1, {4, 196, 2, 58});
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { stop_layer(); }
    static void clear()
    {
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++)
                disp.px(x, y) = 0;
    }
    static std::vector<uint32_t> screen()
    {
        std::vector<uint32_t> v;
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++)
                v.push_back(disp.px(x, y));
        return v;
    }
    static int lit(const std::vector<uint32_t>& v)
    {
        int n = 0;
        for (uint32_t p : v)
            n += p != 0;
        return n;
    }
    // The box text of the layer, then the same text from the same start with its length; both screens.
    void compare(ofont_struct* f, const wchar_t* text)
    {
        WholePtd p(w);
        clear();
        ogl_Start(&p.ptd);
        ogl_state.font = f;
        ogl_state.penColor = 0xFFFFFF;
        ogl_state.alignH = 0;
        ogl_state.alignV = 0;
        _opbox b = {0, 180, 0, 40};
        ogl_state.DrawBoxTextW(&b, text);
        int width = ofont_GetStringSize(f, text, -1, nullptr, nullptr);
        int x = ogl_Port()->penPos.X - width, y = ogl_Port()->penPos.Y;
        ogl_Stop();
        std::vector<uint32_t> boxed = screen();
        clear();
        ogl_Start(&p.ptd);
        kit_SetPenColor(0xFFFFFF);
        kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
        if (f->index >= 0)
            mgr_SetFont(f);
        kit_MoveTo(x, y);
        mgr_DrawTextBlockW(f, ogl_Port(), text, 0, (int)wcslen(text));
        ogl_Stop();
        std::vector<uint32_t> counted = screen();
        EXPECT_GT(lit(counted), 40);
        EXPECT_EQ(lit(boxed), lit(counted));
        EXPECT_TRUE(boxed == counted);
    }
};

TEST_F(OglText, WideTitleFontDrawsTheWholeText)
{
    ofont_struct* f = fsym_LoadFont("NotoBd8W");
    ASSERT_NE(f, nullptr);
    ASSERT_LT(f->index, -1);  // a Unicode font
    compare(f, L"Setup Wg");
}

TEST_F(OglText, PagedFontDrawsTheWholeText)
{
    // The catalogue of the fixtures folder: the paged font is its only file.
    ASSERT_EQ(fonttest_Catalogue(fonttest_ProgramDir() + "fixtures"), 1);
    _fontdesc d = {0, 14, 700, 0, 0};
    ofont_struct* f = disp_OpenFont(&d);
    ASSERT_NE(f, nullptr);
    ASSERT_GE(fonttest_EntryNamed("paged14.fnt"), 0);
    ASSERT_EQ(fontcat_Entry(f->index), fontcat.entries[fonttest_EntryNamed("paged14.fnt")]);
    compare(f, L"ab \x3a9\x3b1 \x436\x44f \x2550\x2563");
    disp_CloseFont(f);
}

}  // namespace
