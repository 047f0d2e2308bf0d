// A picture filling a field and a button drawn with its label in one call, on the window test display.
#include <gtest/gtest.h>
#include "display/disp.h"
#include "draw/dig.h"
#include "editor/fields/picbutton.h"
#include "editor/fields/picbuttonkinds.h"
#include "editor/sed/sed.h"
#include "editor/fields/textkinds.h"
#include "tests/editor/facefix.h"
#include "tests/editor/facesheet.h"
#include "tests/editor/paintdev.h"

using namespace sedfix;

namespace {

// The top byte is zero and only the lower 24 bits show up in a pixel read back, hence the masks in
// the comparisons.
const unsigned COLOUR = 0x00336699;

// A field kind that paints an icon of the sheet over the field (the test's own user of the painter).
struct PictureKind : field_funcs_struct {
    IconMgr::iconres pic = {};
    bool has_pic = false;
    int type = 0;
    bool full = true;
    DrawMgr::hjust hj = 3;
    DrawMgr::vjust vj = 4;
    // Stays -1 until the kind has been painted. The tests then read 2 for a drawn picture and 0
    // when only the frame was drawn.
    int result = -1;
    PictureKind() : field_funcs_struct(nullptr, nullptr, nullptr, nullptr, nullptr, 0) {}
    // Answering true sends the drawing of the field through PlotGraphics, where the picture is
    // painted.
    bool HasGraphics() const override { return true; }
    int PlotGraphics(Sed* s, const field_struct* f, _ptd* ptd, unsigned, unsigned, bool, bool, int) override
    {
        result = sed_PlotPictureField(s, f, ptd, COLOUR, has_pic ? &pic : nullptr, type, hj, vj, full);
        return result;
    }
};

struct PictureField : FaceFixture {
    PictureKind kind;
    _opbox box;
    void open()
    {
        menu_struct* m = menu_Open();
        // The field works with this very object and not a copy: the tests change its members
        // between drawings and read its result afterwards.
        menu_Printf(m, "@p[0,1]@f[      ]\n", nullptr, &kind);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
        ASSERT_NE(s, nullptr);
        // The spaces above and below differ (3 and 4) so that the two bands cannot be mixed up.
        // The box is read afterwards because it includes these spaces.
        s->ChangeSpacings(3, 2, 2, 4, 2, 2, false);
        s->GetFieldBox(0, &box);
    }
    int loaded = -1;
    void load(int id)
    {
        ASSERT_TRUE(IconMgr::LoadIcon(id, &kind.pic));
        kind.has_pic = true;
        // The id is kept because closing an icon needs it; TearDown uses it as long as has_pic is
        // set.
        loaded = id;
    }
    void TearDown() override
    {
        // The icon is given back before the base class tears down, while the icon manager is still
        // there.
        if (kind.has_pic)
            IconMgr::CloseIcon(loaded);
        FaceFixture::TearDown();
    }
    uint32_t at(int x, int y) const { return facesheet::screen(box.xmin + x, box.ymin + y); }
    int w() const { return box.xmax - box.xmin; }
    int h() const { return box.ymax - box.ymin; }
};

}  // namespace

TEST_F(PictureField, OpaquePictureFillsTheWholeBoxOrTheBandsAreCleared)
{
    open();
    load(20);
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        kind.full = full;
        sed_Draw(s, 15);
        EXPECT_EQ(kind.result, 2);
        // When the picture does not fill the whole box, it runs from row 3 to row h() - 5, so its
        // frame rows are expected there and the bands outside keep the cleared colour.
        int top = full ? 0 : 3, bot = full ? h() : h() - 4;  // top space 3, bottom space 4
        // Fitted both ways: the sheet's one-pixel frame along the drawn area's edges, the colour inside.
        EXPECT_EQ(at(w() / 2, top), facesheet::frame_colour());
        EXPECT_EQ(at(w() / 2, bot - 1), facesheet::frame_colour());
        EXPECT_EQ(at(0, (top + bot) / 2), facesheet::frame_colour());
        // Three pixels in from the frame the sheet's plain colour must show, which proves the
        // picture was stretched and not just framed.
        EXPECT_EQ(at(w() / 2, top + 3), facesheet::colour(20));
        EXPECT_EQ(at(4, bot - 4), facesheet::colour(20));
        if (!full) {
            EXPECT_EQ(at(w() / 2, 0), COLOUR & 0xFFFFFF) << "top space band";
            EXPECT_EQ(at(w() / 2, h() - 1), COLOUR & 0xFFFFFF) << "bottom space band";
        }
    }
}

TEST_F(PictureField, MaskedPictureTakesTheUpperHalfThroughTheLowerOne)
{
    open();
    load(facesheet::over_first);  // picture above, a white (all-set) mask below
    kind.type = 1;
    sed_Draw(s, 15);
    EXPECT_EQ(kind.result, 2);
    // The mask ANDs the cleared colour (white keeps it), the picture ORs over it; the halves the other way
    // round would give white.
    EXPECT_EQ(at(w() / 2, h() / 2), (COLOUR | facesheet::colour(facesheet::over_first)) & 0xFFFFFF);
    // Row 0 is the picture's own frame row, so here the frame colour is the one ORed over the
    // cleared colour.
    EXPECT_EQ(at(w() / 2, 0), (COLOUR | facesheet::frame_colour()) & 0xFFFFFF);
}

TEST_F(PictureField, CentredPictureLeavesTheColourAround)
{
    open();
    load(21);
    kind.hj = 1;
    kind.vj = 2;
    sed_Draw(s, 15);
    EXPECT_EQ(kind.result, 2);
    // At least three spare columns are needed: with W + 3 the picture starts at column 1, so both
    // the column before it and the one after it lie inside the box. In height it only has to fit,
    // since just the middle row is sampled.
    ASSERT_GT(w(), facesheet::W + 2);
    ASSERT_GE(h(), facesheet::H);
    int x0 = (w() - facesheet::W) / 2;
    EXPECT_EQ(at(x0 - 1, h() / 2), COLOUR & 0xFFFFFF);
    EXPECT_EQ(at(x0, h() / 2), facesheet::frame_colour());
    EXPECT_EQ(at(x0 + facesheet::W / 2, h() / 2), facesheet::colour(21));
    EXPECT_EQ(at(x0 + facesheet::W, h() / 2), COLOUR & 0xFFFFFF);
}

TEST_F(PictureField, TransparentFieldTakesTheRowsColour)
{
    open();
    load(22);
    kind.hj = 1;
    kind.vj = 2;
    // A transparent field is cleared with the colour of its row instead of the colour passed to
    // the painter. The centred picture leaves column 1 free to show it.
    s->GetField(0)->flags2 |= FLD2_TRANSPARENT;
    sed_Draw(s, 15);
    uint32_t row = disp_GetAttrBgColor(s->GetRowAttr(0)) & 0xFFFFFF;
    // Guards the check below: were the two colours equal, it would pass whichever one was used.
    ASSERT_NE(row, COLOUR & 0xFFFFFF);
    EXPECT_EQ(at(1, h() / 2), row);
}

TEST_F(PictureField, NoPictureOrAColourFaceDrawsTheFrame)
{
    open();
    field_struct* f = s->GetField(0);
    f->flags = (f->flags & ~FLD_LINE_MASK) | (1u << FLD_LINE_SHIFT);
    // -1 stands for no picture and 291 is a colour face, which loads but has no picture to paint;
    // both must end in the frame with result 0.
    for (int id : {-1, 291}) {
        SCOPED_TRACE(id);
        kind.has_pic = id != -1;
        if (kind.has_pic) {
            ASSERT_TRUE(IconMgr::LoadIcon(id, &kind.pic));
        }
        sed_Draw(s, 15);
        EXPECT_EQ(kind.result, 0);
        // Line mode 1: a one-pixel frame of the colour round the glyph line's band.
        EXPECT_EQ(at(0, 3), COLOUR & 0xFFFFFF);
        if (kind.has_pic)
            IconMgr::CloseIcon(id);
    }
    // The loop loads and closes its icons itself, so the flag is cleared to keep TearDown from
    // closing one a second time.
    kind.has_pic = false;
}

namespace {

// A button record over the faces of picbutton_funcs' set, at the box (100..160, 100..130), label at (8, 20).
struct Label : FaceFixture {
    picbutton_set set = {};
    _opbox box = {100, 160, 100, 130};
    picbutton_label rec = {};
    std::vector<std::string> device_text;
    void SetUp() override
    {
        FaceFixture::SetUp();
        menu_struct* m = menu_Open();
        // The one-letter form is there only so that an editor exists and can lend its font; the
        // button is painted from the record straight onto the display.
        menu_Printf(m, "x\n", nullptr);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 4);
        ASSERT_NE(s, nullptr);
        const field_funcs_struct::ic_btn_id ids = {{5, 6, 7, 8, 9, 10, 8, 10}};
        ASSERT_TRUE(picbutton_LoadIcons(&ids, &set));
        // The record holds pointers to the fixture's box and face set, so changing those members
        // changes what is drawn.
        rec.face.box = &box;
        rec.face.label_x = 8;
        rec.face.label_y = 20;
        rec.face.bg = 0x202020;
        rec.face.hjust = 3;
        rec.face.vjust = 4;
        rec.face.faces = &set;
        // The text line is 16 pixels high and ends at the label's y, so with the box at 100 and
        // label_y 20 it covers rows 104 to 119.
        rec.face.ch = 16;
        rec.text = "Go";
        rec.count = 2;
        rec.font = s->GetFont();
        rec.bg = 0x00112233;
        rec.fg = 0x00FFEE00;
    }
    void TearDown() override
    {
        // The ids must be the ones the set was loaded with, since they are passed again to give
        // the faces back.
        const field_funcs_struct::ic_btn_id ids = {{5, 6, 7, 8, 9, 10, 8, 10}};
        picbutton_CloseIcons(&ids, &set);
        FaceFixture::TearDown();
    }
    _ptd screen_ptd(_opbox* clip)
    {
        _ptd p = {};
        p.win = nullptr;
        p.box = clip;
        return p;
    }
};

// The device's plot entry is a plain function pointer that cannot carry a fixture with it, so the
// recorder reaches its list through this pointer, which must be set before the entry is replaced.
std::vector<std::string>* plots;
int record_plot(_ptd*, int x, int y, const char* text, char, unsigned, unsigned, int count, int, int, unsigned,
                unsigned, int, int, int)
{
    // Takes only count characters of the text, the length the painter passes, and does not look
    // for an ending zero.
    plots->push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::string(text, (size_t)count));
    return 1;
}

}  // namespace

TEST_F(Label, FaceAndLabelInOneCall)
{
    _opbox clip = {0, 320, 0, 240};
    _ptd p = screen_ptd(&clip);
    plots = &device_text;
    dig_table.dPlot = record_plot;
    // Remembers the pixel just outside the box, so that a face drawn one column too far to the
    // left is noticed.
    uint32_t left = facesheet::screen(99, 102);
    EXPECT_TRUE(sed_PlotButtonLabel(&p, &rec));
    EXPECT_TRUE(device_text.empty()) << "the label went into the face";
    EXPECT_EQ(facesheet::screen(130, 102), facesheet::colour(5)) << "up face, copied to the box";
    EXPECT_EQ(facesheet::screen(99, 102), left) << "nothing left of the box";
    // The label's glyphs in the face: foreground pixels on the text line, none outside it.
    int fg = 0, outside = 0;
    for (int y = 100; y < 130; y++)
        for (int x = 100; x < 160; x++) {
            // The label may cover rows 104 to 119 and columns 108 to 127: two cells of 8 pixels
            // and 4 pixels of slack.
            bool line = y >= 120 - 16 && y < 120 && x >= 108 && x < 108 + 2 * 8 + 4;
            if (facesheet::screen(x, y) == (rec.fg & 0xFFFFFF))
                (line ? fg : outside)++;
        }
    EXPECT_GT(fg, 10);
    EXPECT_EQ(outside, 0);

    // Only the pressed flag changes, so the second call has to pick the set's fourth face, id 8,
    // for the same record.
    rec.face.down = true;
    EXPECT_TRUE(sed_PlotButtonLabel(&p, &rec));
    EXPECT_EQ(facesheet::screen(130, 102), facesheet::colour(8)) << "pressed";
}

TEST_F(Label, ShadowFillsWithTheBackground)
{
    _opbox clip = {0, 320, 0, 240};
    _ptd p = screen_ptd(&clip);
    rec.shadow = true;
    EXPECT_TRUE(sed_PlotButtonLabel(&p, &rec));
    EXPECT_EQ(facesheet::screen(130, 102), rec.bg & 0xFFFFFF);
    // The box ends before column 160 and row 130, so this is its last pixel and the fill must
    // reach into the corner.
    EXPECT_EQ(facesheet::screen(159, 129), rec.bg & 0xFFFFFF);
}

TEST_F(Label, WithoutFacesTheDeviceWritesTheLabel)
{
    _opbox clip = {0, 320, 0, 240};
    _ptd p = screen_ptd(&clip);
    plots = &device_text;
    dig_table.dPlot = record_plot;
    // With an empty set there is no face to write the label into. The call reports false, and the
    // text goes to the device at 100 + 8, 100 + 20.
    picbutton_set none = {};
    rec.face.faces = &none;
    EXPECT_FALSE(sed_PlotButtonLabel(&p, &rec));
    ASSERT_EQ(device_text.size(), 1u);
    EXPECT_EQ(device_text[0], "108,120 Go") << "at the box's place plus the label's offset";
}
