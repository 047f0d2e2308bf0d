// Pop-up settings records, the sizing rule against a model of its steps, and the cell forms of the prompts.
#include <string.h>
#include <stdlib.h>
#include <algorithm>
#include <string>
#include <vector>
#include "editor/form/menutb.h"
#include "editor/popup/opc.h"
#include "tests/editor/sedfix.h"
#include "util/omalloc.h"
#include "window/border/bdcua.h"
#include "window/wm/winmou.h"
#include "window/win/winmove.h"

namespace {

// A border of known sides: 2 left, 4 top (+16 with a title), 3 right (+6 with the vertical bar),
// 5 bottom (+7 with the horizontal bar); its class id is chosen by the test.
class SideBorder : public Border {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) SideBorder; }
    };
    static inline Maker Factory;
    // Shared by all borders of this class and read when asked, so a test sets it before the border
    // is used. It matters because opc_SetDims treats classes 509 and 510 differently.
    static inline int id = 600;
    bool titled = false;
    int GetID() const override { return id; }
    const void* GetFactory() const override { return &Factory; }
    bool Init(Win* w) override
    {
        // The base class goes first because sides() does nothing while no window is attached.
        Border::Init(w);
        sides();
        return true;
    }
    bool SetTitle(const char* t) override
    {
        // Only the presence of a title is kept, since that alone changes the height of the top
        // side.
        titled = t != nullptr;
        sides();
        return true;
    }
    void SetFeature(unsigned long f) override
    {
        features = (uint32_t)f;
        sides();
    }
    void sides()
    {
        // The sides are offsets from the inner box: left and top go negative, right and bottom
        // positive. With a title and both bars they are -2, -20, 9 and 12.
        if (win)
            bord_SetPixSides(win, -2, -(4 + (titled ? 16 : 0)), 3 + ((features & 0x40) ? 6 : 0),
                             5 + ((features & 0x20) ? 7 : 0));
    }
};

// The display with cells of cw x ch and scripted input; popparms restored afterwards.
struct Display {
    ScriptedInput in;
    // Copied before the constructor body changes popparms, so the destructor can put back whatever
    // a test has written there.
    opcstruct_tag saved = popparms;
    Display(int cw, int ch, unsigned w = 320, unsigned h = 240)
    {
        if (!winfix::start(w, h, 0xF, cw, ch))
            throw std::runtime_error("no test display");
        winfix::exit_on_fatal();
        // The display's capability bits are read before the input is installed and ORed back
        // afterwards, so they hold whatever the installation does to the table.
        uint32_t caps = dig_table.caps;
        in.install();
        dig_table.caps |= caps;  // pixel-addressed places and sizes
        // Records opened from now on copy this border from popparms, which gives the size checks
        // known sides.
        popparms.border = &SideBorder::Factory;
        SideBorder::id = 600;
    }
    ~Display()
    {
        popparms = saved;
        in.uninstall();
        winfix::stop();
    }
};

// Compares bytes, so a change in a member that the tests do not name is noticed too.
bool same_record(const opcstruct_tag& a, const opcstruct_tag& b) { return memcmp(&a, &b, sizeof a) == 0; }

TEST(PopupSettings, OpenCopiesTheDefaultsAndCloseLeavesPopparmsAlone)
{
    opcstruct_tag before = popparms;
    EXPECT_EQ(popparms.shadow, 1);
    EXPECT_EQ(popparms.features, 0x210Du);
    EXPECT_EQ(popparms.mouseMode, 3);
    EXPECT_EQ(popparms.specialHook, &spc_Move);
    opcstruct_tag* p = opc_Open();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, &popparms);
    EXPECT_TRUE(same_record(*p, popparms));
    p->shadow = 3;
    EXPECT_EQ(popparms.shadow, 1) << "a copy, not the defaults";
    opc_Close(p);
    // Closing null or the defaults themselves must change nothing; popparms is compared with its
    // earlier copy right after.
    opc_Close(nullptr);
    opc_Close(&popparms);
    EXPECT_TRUE(same_record(before, popparms));
    omalloc_FailNth(1014, 1);
    EXPECT_EQ(opc_Open(), nullptr) << "out of memory under tag 1014";
    // Turns the forced failure off again, so that later tests can allocate under the same tag.
    omalloc_FailNth(1014, 0);
}

TEST(PopupSettings, PixStructInvertsTheCurrentAttributeWithoutBlink)
{
    opcstruct_tag* p = opc_Open();
    ASSERT_NE(p, nullptr);
    // Swapping the two halves of 0x1E gives 0xE1, and clearing bit 7 turns that into 0x61, the
    // current attribute expected in both sets.
    opc_SetPixStruct(p, 10, 20, 30, 40, 0x1E, &SideBorder::Factory);
    EXPECT_EQ(p->top, 10);
    EXPECT_EQ(p->left, 20);
    EXPECT_EQ(p->height, 30);
    EXPECT_EQ(p->width, 40);
    EXPECT_EQ(p->border, &SideBorder::Factory);
    // The last two entries are compared with themselves, so this loop checks only the window,
    // field and current attributes; the highlights are checked against popparms below.
    for (auto set : {std::vector<unsigned char>{p->winAttrA, p->fieldAttrA, p->currAttrA, p->fieldHiA, p->currHiA},
                     std::vector<unsigned char>{p->winAttrB, p->fieldAttrB, p->currAttrB, p->fieldHiB, p->currHiB}})
        EXPECT_EQ(set, (std::vector<unsigned char>{0x1E, 0x1E, 0x61, set[3], set[4]}));
    EXPECT_EQ(p->fieldHiA, popparms.fieldHiA);
    EXPECT_EQ(p->currHiB, popparms.currHiB);
    opc_SetPixStruct(p, 0, 0, 0, 0, 0xF1, nullptr);
    EXPECT_EQ(p->currAttrA, 0x1F) << "0xF1 swapped is 0x1F, bit 7 already clear";
    opc_Close(p);
}

TEST(PopupSettings, ColoursBySetAndHighlight)
{
    // Set 0 writes the A members, set 1 the B members, and 2, -1 and 5 write both. With highlight
    // 1 the first and third colours go into the two highlight members and the second is not
    // stored. The other values are the defaults copied from popparms.
    struct Row {
        int set, highlight;
        // window, field, current, field highlight, current highlight of set A then set B
        unsigned char a[5], b[5];
    } rows[] = {
        {0, 0, {1, 2, 3, 0x34, 0x14}, {0x87, 0x87, 0x70, 0x84, 0x74}},
        {1, 0, {0x31, 0x31, 0x13, 0x34, 0x14}, {1, 2, 3, 0x84, 0x74}},
        {2, 0, {1, 2, 3, 0x34, 0x14}, {1, 2, 3, 0x84, 0x74}},
        {-1, 0, {1, 2, 3, 0x34, 0x14}, {1, 2, 3, 0x84, 0x74}},
        {0, 1, {0x31, 0x31, 0x13, 1, 3}, {0x87, 0x87, 0x70, 0x84, 0x74}},
        {1, 1, {0x31, 0x31, 0x13, 0x34, 0x14}, {0x87, 0x87, 0x70, 1, 3}},
        {5, 1, {0x31, 0x31, 0x13, 1, 3}, {0x87, 0x87, 0x70, 1, 3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("set " + std::to_string(r.set) + " highlight " + std::to_string(r.highlight));
        // A new record for each row, so that untouched members show the defaults and not the
        // colours of the row before.
        opcstruct_tag* p = opc_Open();
        ASSERT_NE(p, nullptr);
        opc_doSetColors(p, 1, 2, 3, r.set, r.highlight);
        EXPECT_EQ((std::vector<int>{p->winAttrA, p->fieldAttrA, p->currAttrA, p->fieldHiA, p->currHiA}),
                  std::vector<int>(r.a, r.a + 5));
        EXPECT_EQ((std::vector<int>{p->winAttrB, p->fieldAttrB, p->currAttrB, p->fieldHiB, p->currHiB}),
                  std::vector<int>(r.b, r.b + 5));
        for (int set = 0; set < 2; set++)
            for (int hi = 0; hi < 2; hi++) {
                const unsigned char* want = set ? r.b : r.a;
                // 0xEE is not among the expected colours, so it marks an output that was not
                // written. A highlight read has no field colour and leaves f as it is.
                unsigned char w = 0xEE, f = 0xEE, c = 0xEE;
                opc_doGetColors(p, &w, &f, &c, set, hi);
                if (hi)
                    EXPECT_EQ((std::vector<int>{w, f, c}), (std::vector<int>{want[3], 0xEE, want[4]}));
                else
                    EXPECT_EQ((std::vector<int>{w, f, c}), (std::vector<int>{want[0], want[1], want[2]}));
            }
        opc_Close(p);
    }
    unsigned char w, f, c;
    // Set 1 without highlight gives the B defaults, the same three values that the set 0 rows
    // above show as untouched.
    opc_doGetColors(nullptr, &w, &f, &c, 1, 0);
    EXPECT_EQ((std::vector<int>{w, f, c}), (std::vector<int>{0x87, 0x87, 0x70})) << "null reads popparms";
}

int hook_calls;
int counting_hook(Sed*, int)
{
    hook_calls++;
    return 0;
}
int aux_seen(Common*, int, void*, void*) { return 1; }

// The editor a record dresses: set A on a display of 1-pixel cells, set B on 8 x 17 cells.
TEST(PopupSettings, GetSedDressesAnEmptyFormWithTheSetOfTheDisplay)
{
    // Seven different values for each set, so that an attribute copied to the wrong place or taken
    // from the other set shows up.
    struct Row {
        int cw, ch;
        unsigned char field, win, cur, fhi, chi, shadow, bord;
    } rows[] = {{1, 1, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}, {8, 17, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.cw) + "x" + std::to_string(r.ch));
        // Each row starts its own display and stops it at the end of the loop body, after the
        // editor and the record have been released.
        Display d(r.cw, r.ch);
        opcstruct_tag* p = opc_Open();
        ASSERT_NE(p, nullptr);
        p->fieldAttrA = 0x41, p->winAttrA = 0x42, p->currAttrA = 0x43, p->fieldHiA = 0x44, p->currHiA = 0x45;
        p->shadowAttrA = 0x46, p->bordAttrA = 0x47;
        p->fieldAttrB = 0x51, p->winAttrB = 0x52, p->currAttrB = 0x53, p->fieldHiB = 0x54, p->currHiB = 0x55;
        p->shadowAttrB = 0x56, p->bordAttrB = 0x57;
        p->shadow = 2;
        p->helpData = 77;
        p->name = (char*)"pop";
        p->specialHook = counting_hook;
        p->winData = 5;
        p->winWord = 6;
        p->mouseMode = 9;
        p->aux = aux_seen;
        p->features = 0x40;
        Sed* s = opc_GetSed(p);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetMenu()->nfields, 0);
        // An empty form has no field to stand on, so there is no current one.
        EXPECT_EQ(s->fieldNo, -1);
        EXPECT_EQ((std::vector<int>{s->normalAttr, s->GetAttr(), s->currentAttr, s->hiNormalAttr, s->hiCurrentAttr,
                                    s->GetShadowAttr(), s->BordGetAttr()}),
                  (std::vector<int>{r.field, r.win, r.cur, r.fhi, r.chi, r.shadow, r.bord}));
        // The record's shadow counts cells, so 2 becomes 2 x 2 pixels on the first display and 16
        // x 34 on the second.
        EXPECT_EQ(s->GetShadowX(), 2 * r.cw);
        EXPECT_EQ(s->GetShadowY(), 2 * r.ch);
        EXPECT_EQ(s->helpData, 77);
        EXPECT_STREQ(s->GetName(), "pop");
        EXPECT_EQ(s->specialHook, &counting_hook);
        // The record's two numbers come back as the window's two user pointers with the same
        // value.
        EXPECT_EQ(s->GetUserData(), (void*)5);
        EXPECT_EQ(s->GetUserData2(), (void*)6);
        EXPECT_EQ(s->GetMouseOptions(), 9u);
        EXPECT_EQ(s->GetMouhandler(), &winmou_All);
        EXPECT_TRUE(s->GetBorder() && s->GetBorder()->GetID() == 600);
        EXPECT_EQ(s->BordGetFeature(), 0x40u);
        delete s;
        opc_Close(p);
    }
}

// The sizing rule's steps, written from their description over the side border's known sides.
struct Box {
    int x, y, w, h;  // outer box
    bool hz, vt, titleFeature;
    int wrap;  // columns handed to the re-wrap, -1 none
    bool operator==(const Box& o) const
    {
        return x == o.x && y == o.y && w == o.w && h == o.h && hz == o.hz && vt == o.vt &&
               titleFeature == o.titleFeature && wrap == o.wrap;
    }
};
std::ostream& operator<<(std::ostream& o, const Box& b)
{
    return o << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << (b.hz ? " hz" : "") << (b.vt ? " vt" : "")
             << (b.titleFeature ? " T" : "") << " wrap " << b.wrap << ")";
}

struct Form {
    int rows, cols;  // extent and width
};

// Works in pixels on a display of W x H with cells of cw x ch. In flags, 1 re-wraps the text, 2
// also takes the width from the wrap, 4 leaves the editor's size as it is, and 8 fits the window
// to the display.
Box model(const opcstruct_tag& r, const char* title, int flags, int cls, Form form, int W, int H, int cw, int ch)
{
    bool titled = false, hz = false, vt = false, tf = false;
    // Both helpers read the title and bar flags at the time of the call, so the border grows in
    // the sums as soon as a step sets one of them.
    auto bw = [&] { return 2 + 3 + (vt ? 6 : 0); };
    auto bh = [&] { return 4 + (titled ? 16 : 0) + 5 + (hz ? 7 : 0); };
    // These two border classes get their title only after the sizes are worked out, so its 16
    // pixels are missing from the earlier heights.
    bool late = cls == 509 || cls == 510;
    int w = r.width, h = r.height, y = r.top, x = r.left, wrap = -1;
    // The editor as opened: the form's size cut to the display's cells.
    int innerW = std::min(form.cols, W / cw) * cw, innerH = std::min(form.rows, H / ch) * ch;
    if (flags & 1) {
        // A given width loses the border; without one, the space from x to the right edge counts,
        // or else the form's own width. A width of 130 gives 125 pixels and thus 15 columns, below
        // the limit of (320 - 5) / 8 = 39.
        int px = w >= 1 ? w - bw() : (x > 0 && x < W) ? W - x : form.cols * cw;
        wrap = std::min(px / cw, (W - bw()) / cw);
        if (flags & 2)
            w = bw() + px;
    }
    // Noted before the width is filled in, because only a width that was not given or taken from
    // the wrap may be cut later without the fitting flag.
    bool widthFromContents = w < 0;
    if (title && !late) {
        titled = true;
        tf = (flags & 8) != 0;
    }
    // For the form of 3 rows and 10 columns this gives 80 + 5 = 85, and the height below becomes
    // 48 + 9 = 57 without a title.
    if (w < 0)
        w = bw() + form.cols * cw;
    if (h < 0)
        h = form.rows * ch + bh();
    int tl = title ? (int)strlen(title) : 0;
    // The second pass runs only when fitting, after the bars may have enlarged the window, and
    // places it again by the same rules.
    for (int pass = 0; pass < 2; pass++) {
        // The title needs its length plus one column; when that is missing, the window becomes two
        // columns wider than the title.
        if (title && (w - bw()) / cw < tl + 1)
            w = (tl + 2) * cw + bw();
        // Centring happens only while the place is negative. The first pass leaves it at 0 or
        // more, so the second does not centre the enlarged window again.
        if (y < 0)
            y = std::max((H - h) / 2, 0);
        if (y + h > H && (flags & 8))
            y = std::max(H - h, 0);
        // Moving the window up has been tried already; only what still sticks out is cut off. At
        // least one pixel is left inside the border.
        if (y + h > H && (r.height < 0 || (flags & 8)) && y < H)
            h = std::max(H - y, bh() + 1);
        if (x < 0)
            x = std::max((W - w) / 2, 0);
        if (x + w > W && (flags & 8))
            x = std::max(W - w, 0);
        if (x + w > W && (widthFromContents || (flags & 8)) && x < W)
            w = std::max(W - x, bw() + 1);
        if (pass || !(flags & 8))
            break;
        // Too few columns bring the horizontal bar, which adds 7 to the height, and too few rows
        // bring the vertical bar, which adds 6 to the width. The window grows with its border, so
        // the inner area does not shrink.
        if ((w - bw()) / cw < form.cols) {
            int before = bh();
            hz = true;
            h += bh() - before;
        }
        if ((h - bh()) / ch < form.rows) {
            int before = bw();
            vt = true;
            w += bw() - before;
        }
    }
    // Outer corner placed; the inner box keeps its place when the sides change later.
    int ix = x + 2, iy = y + 4 + (titled ? 16 : 0);
    // An editor's size is whole cells: rounded up.
    if (!(flags & 4))
        innerW = (w - bw() + cw - 1) / cw * cw, innerH = (h - bh() + ch - 1) / ch * ch;
    // The late title comes now. As ix and iy are already fixed, it pushes the outer top edge up
    // instead of moving the contents down.
    if (cls == 509 || (cls == 510 && title)) {
        titled = title != nullptr;
        tf = tf || (flags & 8);
    }
    int top = 4 + (titled ? 16 : 0);
    if (!(flags & 4) && r.height < 0) {
        // A height taken from the contents may be raised again to as many rows as fit: with 30
        // rows and a 25-pixel border, (240 - 25) / 16 = 13.
        int want = std::min(form.rows, (H - bh()) / ch);
        if (want > innerH / ch)
            innerH = want * ch;
    }
    int ox = ix - 2, oy = iy - top, ow = innerW + bw(), oh = innerH + bh();
    // A centred window is finally placed on whole cells. An outer height of 57 is 3 full rows of
    // 15, so it starts at row 6, pixel 96; the left edge is rounded down to a column.
    if (r.top < 0) {
        int row = (H / ch - oh / ch) / 2;
        oy = std::max(row, 0) * ch;
        ox = ox / cw * cw;
    }
    return {ox, oy, ow, oh, hz, vt, tf, wrap};
}

TEST(PopupSettings, SetDimsFollowsTheModelOfItsSteps)
{
    Display d(8, 16);
    const int W = 320, H = 240;
    int checked = 0;
    for (Form form : {Form{3, 10}, Form{30, 60}})
        for (int cls : {600, 509, 510})
            for (const char* title : {(const char*)nullptr, "Tt", "A title longer than the small form"})
                for (int flags = 0; flags < 16; flags++)
                    for (int pos : {-1, 20, 300})
                        for (int size : {-1, 100, 2000}) {
                            SideBorder::id = cls;
                            opcstruct_tag r = popparms;
                            r.features = 0x1;
                            // 300 lies below the display's 240 rows of pixels. For the left edge
                            // 250 is used, which is still on the display but too far right for the
                            // wider windows.
                            r.top = pos, r.left = pos == 300 ? 250 : pos;
                            r.height = size, r.width = size == 100 ? 130 : size;
                            menu_struct* m = menu_Open();
                            // Gives the menu a text buffer, since the wrap width is read from it
                            // further down.
                            menu_SetTB(m, "ab", 2);
                            // A single one-cell field in the last row and column is enough to give
                            // the form its full extent.
                            menu_Printf(m, "@p[%d,%d]@f[#]", form.rows - 1, form.cols - 1, nullptr, &menu_funcs);
                            menu_Flush(m);
                            Sed* s = sed_ReallyOpen(m, &Sed::Factory, nullptr);
                            ASSERT_NE(s, nullptr);
                            win_SetBorder(s, r.border);
                            // Starts without the two bar bits and the title bit, so any of them
                            // found afterwards was set by opc_SetDims.
                            bord_SetFeature(s, r.features);
                            opc_SetDims(&r, title, s, flags);
                            const _opbox* o = s->pixboxp();
                            unsigned long f = s->BordGetFeature();
                            // Without the wrap flag the buffer's width says nothing about the
                            // call, so -1 is used as in the model.
                            int wrap = (flags & 1) ? m->tb->wrap_width : -1;
                            Box got = {o->xmin, o->ymin, o->xmax - o->xmin, o->ymax - o->ymin, (f & 0x20) != 0,
                                       (f & 0x40) != 0, (f & 0x100) != 0, wrap};
                            Box want = model(r, title, flags, cls, form, W, H, 8, 16);
                            EXPECT_EQ(got, want) << "form " << form.rows << "x" << form.cols << " class " << cls
                                                 << " title " << (title ? title : "-") << " flags " << flags
                                                 << " pos " << pos << " size " << size;
                            delete s;
                            checked++;
                        }
    // 2592 combinations; the count shows that no loop was cut short.
    EXPECT_EQ(checked, 2 * 3 * 3 * 16 * 9);
}

// Hand-checked rows: the title widens a small form; a negative place centres; fitting adds both bars.
TEST(PopupSettings, SetDimsEdgeRows)
{
    Display d(8, 16);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[1,3]@f[abcd]", nullptr, &menu_funcs);
    menu_Flush(m);
    Sed* s = sed_ReallyOpen(m, &Sed::Factory, nullptr);
    ASSERT_NE(s, nullptr);
    opcstruct_tag r = popparms;
    win_SetBorder(s, r.border);
    // Twelve characters need 14 columns, far more than the form's 4, so the outer width is 14 * 8
    // + 5 = 117. Two rows and the 25-pixel border make the height 57.
    opc_SetDims(&r, "Twelve chars", s, 0);
    EXPECT_EQ(s->BordGetPixWidth(), (12u + 2) * 8 + 5) << "title length + 2 columns plus the border";
    EXPECT_EQ(s->BordGetPixHeight(), 2u * 16 + 25);
    EXPECT_EQ(s->pixboxp()->ymin, (15 - 57 / 16) / 2 * 16) << "centred in rows";

    // A record narrower than the border: an empty inner box, one column to wrap into.
    r.width = 2, r.left = 10;
    // 2 - 5 leaves -3 pixels, which is no whole column, yet the text must still get one column to
    // wrap into. The call also drops the title of the one before.
    opc_SetDims(&r, nullptr, s, OPC_WRAP);
    EXPECT_EQ(s->GetPixWidth(), 0u);
    EXPECT_EQ(s->BordGetPixWidth(), 5u);
    EXPECT_EQ(m->tb->wrap_width, 1);
    delete s;
}

// The cell forms: rows and columns of the display font, -1 kept as "from the contents" / "centred".
TEST(PopupSettings, CellFormsOfSetParmsAndPrompt)
{
    Display d(8, 16);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[abcd]", nullptr, &menu_funcs);
    menu_Flush(m);
    Sed* s = sed_ReallyOpen(m, &Sed::Factory, nullptr);
    ASSERT_NE(s, nullptr);
    // Row, column, height and width are in cells, and the size includes the border. That is why
    // the inner box comes out as 75 x 71 pixels before it is rounded up.
    pop_SetParms(s, 2, 3, 5, 10, nullptr);
    const _opbox* o = s->pixboxp();
    EXPECT_EQ((std::vector<int>{o->xmin, o->ymin, o->xmax - o->xmin, o->ymax - o->ymin}),
              (std::vector<int>{3 * 8, 2 * 16, 10 * 8 + 5, 5 * 16 + 9}))
        << "the inner box rounds up to whole cells: 75 -> 80, 71 -> 80";
    pop_SetParms(s, -1, -1, -1, -1, (char*)"Tt");
    // A second editor with the same form is sized by opc_SetParms from the default record, and the
    // first must end up in exactly the same box. Its pointer o was taken before the second call
    // and still shows the current box.
    Sed* twin = sed_ReallyOpen(menu_Open(), &Sed::Factory, nullptr);
    menu_Printf(twin->GetMenu(), "@p[0,0]@f[abcd]", nullptr, &menu_funcs);
    menu_Flush(twin->GetMenu());
    opc_SetParms(nullptr, "Tt", 0, twin, 0);
    EXPECT_EQ((std::vector<int>{o->xmin, o->ymin, o->xmax, o->ymax}),
              (std::vector<int>{twin->pixboxp()->xmin, twin->pixboxp()->ymin, twin->pixboxp()->xmax,
                                twin->pixboxp()->ymax}))
        << "-1 everywhere is the record's own rule";
    delete twin;
    delete s;

    // pop_Prompt: the box where the cells put it, read at its first key; Enter closes it.
    static _opbox seen;
    // Static, because the hook is a plain function pointer and its lambda can therefore capture
    // nothing.
    static unsigned char seenAttr;
    // The prompt is gone when pop_Prompt returns, so it has to be measured from inside, while it
    // handles a key. The key is passed on to the usual hook so that Enter still works, and Display
    // puts popparms back later.
    popparms.specialHook = [](Sed* p, int key) {
        seen = *p->pixboxp();
        seenAttr = p->currentAttr;
        return spc_Move(p, key);
    };
    // The key must be waiting beforehand, since pop_Prompt returns only once the prompt has been
    // closed.
    d.in.key(key_Enter);
    pop_Prompt((char*)"Hello", 1, 2, 6, 12, 0x1E, &SideBorder::Factory);
    EXPECT_EQ((std::vector<int>{seen.xmin, seen.ymin, seen.xmax - seen.xmin, seen.ymax - seen.ymin}),
              (std::vector<int>{2 * 8, 1 * 16, 12 * 8 + 5, 6 * 16 + 9}))
        << "the inner box rounds up to whole cells: 91 -> 96, 87 -> 96";
    EXPECT_EQ(seenAttr, 0x61);
    int editors = 0;
    // Walks the whole window list, so an editor left behind anywhere in the stack is counted.
    for (Win* w = curr_dmgrstruc.winhead; w; w = w->GetBelow())
        editors += w->Who(OBJID_SED) ? 1 : 0;
    EXPECT_EQ(editors, 0) << "closed again";
}

// Keep-open: the prompt is built and left in the record, not run; its text is the form's literal text.
TEST(PopupPrompt, KeepOpenLeavesTheEditorInTheRecord)
{
    Display d(8, 16);
    opcstruct_tag* p = opc_Open();
    ASSERT_NE(p, nullptr);
    p->keepOpen = 1;
    // This Enter is bait: a prompt that ran would use it up, but it must still be there for
    // kb_Read below.
    d.in.key(key_Enter);
    opc_Prompt(p, (char*)"Title", 5, (char*)"a]b@c#d%s@fd9[x]\nsecond line");
    Sed* s = p->opened;
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsEmployed()) << "not shown, not run";
    EXPECT_EQ(kb_Read(), key_Enter) << "no key was read";
    menu_struct* m = s->GetMenu();
    // In the dump, brackets and # inside the text carry a backslash. They stand in ordinary text
    // pieces, so @fd9[x] has not become a field.
    EXPECT_EQ(menudump::Text(m), "[a\\]b@c\\#d%s@fd9\\[x\\]|00][NL|00][second line|00][NL|00]")
        << "the markup characters are plain text";
    ASSERT_EQ(m->nfields, 1);
    field_struct* ok = s->GetField(0);
    EXPECT_EQ(menudump::Template(ok), " Ok ");
    // The text fills rows 0 and 1, row 2 stays empty and the field stands in row 3, so the editor
    // needs at least four rows to show it.
    EXPECT_EQ(ok->row, 3) << "two rows below the two text rows";
    // The field is 4 cells wide and centred in the editor's width, rounded down to a whole column.
    EXPECT_EQ(ok->col, (sed_GetWidth(s) - 4) / 2);
    EXPECT_EQ(ok->funcs, &menu_funcs);
    EXPECT_EQ(ok->var, nullptr);
    EXPECT_GE(sed_GetHeight(s), 4) << "the editor shows the OK row";
    EXPECT_EQ(s->helpData, 5);
    EXPECT_EQ(s->GetCursorType(), 0);
    // With keepOpen the editor belongs to the caller, who deletes it separately from the record.
    delete s;
    opc_Close(p);
}

}  // namespace

namespace {

// A kept-open prompt of the text on the 8 x 16 display of 320 x 240 pixels.
struct KeptPrompt {
    // Declared first, so the display exists before the record is opened and is stopped last, after
    // the destructor body has released the editor and the record.
    Display d{8, 16};
    opcstruct_tag* p = opc_Open();
    Sed* s = nullptr;
    explicit KeptPrompt(const char* text)
    {
        p->keepOpen = 1;
        opc_Prompt(p, nullptr, 0, const_cast<char*>(text));
        s = p->opened;
    }
    ~KeptPrompt()
    {
        delete s;
        opc_Close(p);
    }
};

}  // namespace

// A text narrower than " Ok ": the window is as wide as the field, which lies wholly inside it.
TEST(PopupPrompt, NarrowTextWidensToTheOkField)
{
    // The texts lie below and exactly at the field's width of 4, including one with no characters.
    for (const char* text : {"Hi", "", "x", "abcd"}) {
        SCOPED_TRACE(text);
        KeptPrompt k(text);
        ASSERT_NE(k.s, nullptr);
        field_struct* ok = k.s->GetField(0);
        EXPECT_GE(sed_GetWidth(k.s), 4);
        // For "Hi", centring within the text's own width would give (2 - 4) / 2 = -1; the wider
        // window is what keeps the column from going negative.
        EXPECT_GE(ok->col, 0);
        EXPECT_LE(ok->col + ok->width, sed_GetWidth(k.s)) << "the OK field is not clipped";
        const _opbox* b = k.s->pixboxp();
        EXPECT_GE(b->xmin, 0);
        EXPECT_LE(b->xmax, 320) << "on the display";
        // Twice the centre is compared with twice 160, which avoids halving; 16 allows each of the
        // two edges to be off by one cell of 8 pixels.
        int centre2 = b->xmin + b->xmax;
        EXPECT_LE(std::abs(centre2 - 320), 16) << "centred, each edge within a cell";
    }
}

// A text taller than the display: the height raised for the OK row stays within the display.
TEST(PopupPrompt, RaisedHeightFitsTheDisplay)
{
    std::string text;
    // Thirty lines are twice the 15 rows that fit into 240 pixels at 16 pixels a row.
    for (int i = 0; i < 30; i++)
        text += "line " + std::to_string(i) + "\n";
    KeptPrompt k(text.c_str());
    ASSERT_NE(k.s, nullptr);
    EXPECT_GT(k.s->GetField(0)->row, 15) << "the OK row lies below the display's rows";
    // Raising the height to show the OK row stops at the display's size, so the field stays out of
    // view below and the window does not grow past the edge.
    EXPECT_LE((int)k.s->GetPixHeight(), 240) << "no more rows than the display has";
    EXPECT_GE(k.s->pixboxp()->ymin, 0);
}
