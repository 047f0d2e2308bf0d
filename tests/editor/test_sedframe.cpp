// Field decorations: separator lines against a pixel model of the kind table, progress-bar setters.
#include <gtest/gtest.h>
#include <set>
#include "editor/fields/progressbar.h"
#include "editor/sed/sed.h"
#include "kit/kit.h"
#include "tests/editor/facesheet.h"
#include "tests/editor/paintdev.h"

using namespace sedfix;

namespace {

// A kind whose functions are all null. The setter test below also uses it as the kind that has no
// progress slot.
field_funcs_struct plain(nullptr, nullptr, nullptr, nullptr, nullptr, 0);

// The lines of a kind as the table reads: sides in drawing order; a later line starts after the pixel an
// earlier one took. 'F' is the frame of kind 17.
const char* lines_of(int kind)
{
    // Kinds without an entry, such as 0, 2, 18, 24 and 25, give an empty string, so the model
    // expects no side lines for them. The line of kind 2 is added in model() itself.
    switch (kind) {
    case 3: return "left top";
    case 4: return "top";
    case 5: return "bottom";
    case 6: return "left";
    case 7: return "right";
    case 8: return "right top";
    case 9: return "right bottom";
    case 10: return "left bottom";
    case 11: return "top bottom";
    case 12: return "left right";
    case 13: return "left top right";
    case 14: return "right top bottom";
    case 15: return "right bottom left";
    case 16: return "left bottom top";
    case 17: return "frame";
    default: return "";
    }
}

// Pixels (window-relative) the model puts in the foreground colour.
std::set<std::pair<int, int>> model(int kind, const unsigned char sp[6], int x0, int x1, int y0, int y1)
{
    // A set, so a corner covered by two sides of the frame is kept once.
    std::set<std::pair<int, int>> px;
    // Bounds are half open: box(16, 17, 26, 52) is the single column 16 in rows 26 to 51.
    auto box = [&](int a, int b, int c, int d) {
        for (int y = c; y < d; y++)
            for (int x = a; x < b; x++)
                px.insert({x, y});
    };
    // The line of kind 2 lies in the second pixel row, so it needs two pixels of top space and top
    // line space together. The three spacings tested give 1+1, 2+0 and 5+5, so it is expected in
    // all of them.
    if (kind == 2 && sp[0] + sp[1] >= 2)
        box(x0, x1, y0 + 1, y0 + 2);
    std::string l = lines_of(kind);
    if (l == "frame") {
        // Frame sides run the full length and do not shorten one another. A side with no line
        // space is left out while the others stay.
        if (sp[1]) box(x0, x1, y0, y0 + 1);
        if (sp[2]) box(x0, x1, y1 - 1, y1);
        if (sp[4]) box(x0, x0 + 1, y0, y1);
        if (sp[5]) box(x1 - 1, x1, y0, y1);
        return px;
    }
    size_t pos = 0;
    // Takes one word per turn; when no blank is left the rest is the last word and pos goes to the
    // end, which stops the loop.
    while (pos < l.size()) {
        size_t e = l.find(' ', pos);
        std::string side = l.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
        pos = e == std::string::npos ? l.size() : e + 1;
        // A side without space neither draws nor moves the edge. With spacings 2 0 1 3 0 2, kind 9
        // draws "right" in column x1-1, moves x1 in by one, and then draws "bottom" from x0 up to
        // the new x1. Kind 3 draws nothing there, as its left and top spaces are both 0.
        if (side == "left" && sp[4]) {
            box(x0, x0 + 1, y0, y1);
            x0++;
        } else if (side == "right" && sp[5]) {
            box(x1 - 1, x1, y0, y1);
            x1--;
        } else if (side == "top" && sp[1]) {
            box(x0, x1, y0, y0 + 1);
            y0++;
        } else if (side == "bottom" && sp[2]) {
            box(x0, x1, y1 - 1, y1);
            y1--;
        }
    }
    return px;
}

}  // namespace

TEST(SedFrame, SeparatorsAgainstTheTable)
{
    Env env;
    paintdev::install(false);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[1,2]@f[abcd]\n\n\n", nullptr, &plain);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    s->separatorAttr = 0x4F;
    // Colours are compared in their low 24 bits, here and at the pixel reads below.
    const unsigned fg = disp_GetAttrFgColor(0x4F) & 0xFFFFFF;
    // In the order ChangeSpacings takes them: top space, top line space, bottom line space, bottom
    // space, left, right. The second set has no top and no left line space, which makes the model
    // drop those sides.
    const unsigned char spacings[][6] = {{1, 1, 1, 1, 1, 1}, {2, 0, 1, 3, 0, 2}, {5, 5, 5, 5, 5, 5}};
    for (const auto& sp : spacings) {
        s->ChangeSpacings(sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], false);
        // Kinds 24 and 25 are the two progress-bar separators. The field has no bar record, so the
        // model expects no line from them.
        for (int kind = 0; kind <= 25; kind++) {
            if (kind == 1 || (kind >= 19 && kind <= 23))
                continue;  // colour-set kinds: below
            SCOPED_TRACE(std::to_string(kind) + " spacings " + std::to_string(sp[0]) + std::to_string(sp[1]) +
                         std::to_string(sp[2]) + std::to_string(sp[3]) + std::to_string(sp[4]) + std::to_string(sp[5]));
            field_struct* f = s->GetField(0);
            f->separator = (unsigned char)kind;
            sed_Draw(s, 15);
            int cw = s->GetFontWidth(), P = s->GetFieldPixHeight();
            // The field stands in row 1 at column 2 and is four cells wide, hence cells 2 to 5. P
            // is read again for every kind because it contains the vertical spacings.
            int x0 = 2 * cw, x1 = 6 * cw, y0 = P, y1 = 2 * P;
            auto want = model(kind, sp, x0, x1, y0, y1);
            int wrong = 0;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++) {
                    // Just a rim of two pixels is compared, since the model says nothing about the
                    // inside of the field. Two are enough: the deepest line, that of kind 2, is in
                    // the second row.
                    bool edge = x < x0 + 2 || x >= x1 - 2 || y < y0 + 2 || y >= y1 - 2;
                    if (!edge)
                        continue;
                    bool is_fg = (winfix::disp.px(s->GetXmin() + x, s->GetYmin() + y) & 0xFFFFFF) == fg;
                    // Counts both a line pixel that is absent and a foreground pixel where none
                    // belongs.
                    if (is_fg != (want.count({x, y}) > 0))
                        wrong++;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
    delete s;
}

TEST(SedFrame, ProgressBarSetters)
{
    Env env;
    paintdev::install(false);
    field_funcs_struct_text_nr kind(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    menu_struct* m = menu_Open();
    // The ten null pointers after the kind fill the ten data slots asked for by d10. These are
    // variable arguments, so their number has to agree with the format.
    menu_Printf(m, "@fd10{bar}[####]\n", nullptr, &kind, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr);
    menu_Printf(m, "@f[x]\n", nullptr, &plain);
    menu_Flush(m);
    // The field keeps the address of this record, as the field_GetData check below shows, so the
    // record has to live as long as the bar is in use.
    ProgressBarDataptr rec(37, 1, false, 3, 8, 0xFF000000u, 0xFF00FF00u, 0xFF0000FFu);
    menu_SetFieldProgressBar(m, 0, &rec, true);
    // True asks for the horizontal bar, separator 24, and false for the vertical one, separator
    // 25. The menu setter works without an editor.
    EXPECT_EQ(menu_GetField(m, 0)->separator, 24) << "before the form is opened";
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    int slot = kind.GetProgressBarDatano();
    // Stops the test before a negative slot could be used as an index.
    ASSERT_GE(slot, 0);
    s->SetFieldProgressBar("bar", &rec, false);
    EXPECT_EQ(s->GetField(0)->separator, 25);
    EXPECT_EQ(field_GetData(s->GetField(0), slot), &rec);
    s->SetFieldProgressBar(0, nullptr, true);
    EXPECT_EQ(s->GetField(0)->separator, 0) << "a null record clears the bar";
    s->SetFieldProgressBar(1, &rec, true);
    EXPECT_EQ(s->GetField(1)->separator, 0) << "a kind without a progress slot";
    // Neither field 7 nor a field called "none" exists; both calls just have to return.
    s->SetFieldProgressBar(7, &rec, true);
    s->SetFieldProgressBar("none", &rec, true);
    ProgressBarDataptr d;
    EXPECT_EQ(d.percent, 0);
    EXPECT_EQ(d.frame_width, 1);
    EXPECT_TRUE(d.alpha);
    EXPECT_EQ(d.inset, 3);
    EXPECT_EQ(d.thickness, 8);
    EXPECT_EQ(d.frame_colour, 0xFF8B98BBu);
    delete s;
}

// The bars on the display against the rule: the box from the spacings, inset and thickness; the split at
// 1 + p x (length - 2) / 100 from the left of a horizontal bar and from the bottom of a vertical one; the done
// colour left of it (below it), the rest colour beyond, inside a one-pixel frame.
TEST(SedFrame, ProgressBarsFillFromTheLeftAndFromTheBottom)
{
    Env env;
    paintdev::install(false);
    // The bar is drawn with the drawing manager, whose picture goes to the test display.
    struct Mgr {
        // Sets the port before the drawing manager starts using it. As an object declared after
        // env it is undone before env, also when an ASSERT leaves the test early.
        Mgr()
        {
            kit_SetPort(winfix::disp.screen->port);
            facesheet::use_drawmgr();
        }
        ~Mgr()
        {
            // The manager and its scratch picture go first, the port last.
            mgr_CloseDrawMgr();
            mgr_FreeScratchPmap();
            kit_SetPort(nullptr);
        }
    } mgr;
    field_funcs_struct_text_nr kind(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    menu_struct* m = menu_Open();
    menu_Printf(m, "\n@p[1,2]@fd10[######]\n\n", nullptr, &kind, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 12);
    ASSERT_NE(s, nullptr);
    s->ChangeSpacings(3, 2, 2, 4, 3, 1, false);
    const unsigned frame = 0xFF102030u, done = 0xFF00C000u, rest = 0xFF0000C0u;
    ProgressBarDataptr rec(0, 1, false, 2, 6, frame, done, rest);
    const int cw = s->GetFontWidth(), P = s->GetFieldPixHeight();
    const int x0 = 2 * cw, x1 = 8 * cw, y0 = P, y1 = 2 * P;
    // The percentages cover both ends, a share too small to show a pixel, and 250, which still
    // fits the unsigned char but has to be drawn as 100.
    for (bool horizontal : {true, false})
        for (int percent : {0, 1, 37, 50, 99, 100, 250}) {
            SCOPED_TRACE(std::string(horizontal ? "horizontal " : "vertical ") + std::to_string(percent));
            rec.percent = (unsigned char)percent;
            s->SetFieldProgressBar(0, &rec, horizontal);
            sed_Draw(s, 15);
            int bx0, bx1, by0, by1;
            if (horizontal) {
                // Left space 3 and right space 1 bound the length. The bottom edge is bottom space
                // 4 plus inset 2 above the field's end, and thickness 6 gives the top edge.
                bx0 = x0 + 3, bx1 = x1 - 1, by1 = y1 - 4 - 2, by0 = by1 - 6;
            } else {
                // Here top space 3 and bottom space 4 bound the length, while the inset is taken
                // from the right edge of the field and the left and right spaces play no part.
                by0 = y0 + 3, by1 = y1 - 4, bx1 = x1 - 2, bx0 = bx1 - 6;
            }
            int p = percent > 100 ? 100 : percent;
            // With 8-pixel cells the horizontal length is 48 - 4 = 44. At 37 percent the part is 1
            // + 37 x 42 / 100 = 16, at 1 percent it is still 1, which is nothing but the frame,
            // and at 100 it is 43, up to the far frame line.
            int len = horizontal ? bx1 - bx0 : by1 - by0, part = 1 + p * (len - 2) / 100;
            int split = horizontal ? bx0 + part : by1 - part;
            int wrong = 0, done_px = 0;
            for (int y = by0; y < by1; y++)
                for (int x = bx0; x < bx1; x++) {
                    bool edge = x == bx0 || x == bx1 - 1 || y == by0 || y == by1 - 1;
                    bool is_done = horizontal ? x < split : y >= split;
                    // The frame is tested first, so the split cannot colour an edge pixel.
                    unsigned want = (edge ? frame : is_done ? done : rest) & 0xFFFFFF;
                    unsigned got = winfix::disp.px(s->GetXmin() + x, s->GetYmin() + y) & 0xFFFFFF;
                    wrong += got != want;
                    done_px += got == (done & 0xFFFFFF);
                }
            EXPECT_EQ(wrong, 0);
            // The area inside the one-pixel frame, which a bar at 100 percent fills completely
            // with the done colour.
            int inner = (bx1 - bx0 - 2) * (by1 - by0 - 2);
            if (p == 0) {
                EXPECT_EQ(done_px, 0) << "nothing done";
            }
            if (p == 100) {
                EXPECT_EQ(done_px, inner) << "all done";
            }
        }
    delete s;
}

// A kind whose progress slot lies beyond the field's data slots: no bar, no separator.
TEST(SedFrame, ProgressBarRefusedWithoutTheDataSlot)
{
    Env env;
    paintdev::install(false);
    field_funcs_struct_text_nr kind(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@fd2[####]\n", nullptr, &kind, nullptr, nullptr);
    menu_Flush(m);
    // Makes sure of the test's premise: the slot's index is not below the number of data slots, so
    // there is no place to store the record.
    ASSERT_LT(menu_GetField(m, 0)->ndata, kind.GetProgressBarDatano() + 1);
    ProgressBarDataptr rec;
    menu_SetFieldProgressBar(m, 0, &rec, true);
    EXPECT_EQ(menu_GetField(m, 0)->separator, 0);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    // The editor's setter has to refuse in the same way, tried here with the vertical form.
    s->SetFieldProgressBar(0, &rec, false);
    EXPECT_EQ(s->GetField(0)->separator, 0);
    delete s;
}

// The kinds in the system colour set's fourth and fifth colours (kinds 1, 19-23), pixel by pixel at the lines.
TEST(SedFrame, ColourSetKinds)
{
    Env env;
    paintdev::install(false);
    SysColours sets;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[1,2]@f[abcd]\n\n\n", nullptr, &plain);
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 10);
    ASSERT_NE(s, nullptr);
    const _colorset* cs = osys_GetColorset(s, 6, false);
    ASSERT_NE(cs, nullptr);
    const uint32_t c3 = cs->color[3].pixval & 0xFFFFFF, c4 = cs->color[4].pixval & 0xFFFFFF;
    // With equal colours the checks below could not tell a light line from a dark one.
    ASSERT_NE(c3, c4);
    field_struct* f = s->GetField(0);
    auto at = [&](int x, int y) { return winfix::disp.px(s->GetXmin() + x, s->GetYmin() + y) & 0xFFFFFF; };
    // Spacing 5 leaves room for the band of kind 1, spacing 1 does not.
    for (int sp : {5, 1}) {
        s->ChangeSpacings(sp, sp, sp, sp, sp, sp, false);
        const int cw = s->GetFontWidth(), P = s->GetFieldPixHeight();
        // The sides are probed at their midpoints, away from the corners where two sides meet.
        const int x0 = 2 * cw, x1 = 6 * cw, y0 = P, y1 = 2 * P, xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
        auto draw = [&](int kind) {
            f->separator = (unsigned char)kind;
            sed_Draw(s, 15);
        };
        SCOPED_TRACE(sp);
        draw(0);
        // Taken with kind 0. It must differ from both line colours, or a line that was not drawn
        // could pass as drawn.
        const uint32_t none = at(x0, y0);  // what the kinds draw over
        ASSERT_NE(none, c3);
        ASSERT_NE(none, c4);
        draw(1);
        // The band is three pixels and the line below it one, so top space and top line space must
        // add up to 4: 5+5 is enough, 1+1 is not.
        if (sp + sp >= 4) {
            for (int y = 0; y < 3; y++)
                EXPECT_EQ(at(xm, y0 + y), c4) << "the band, row " << y;
            EXPECT_EQ(at(xm, y0 + 3), c3) << "the line below it";
            EXPECT_EQ(at(x0, y0 + 1), c4);
            EXPECT_EQ(at(x1 - 1, y0 + 1), c4);
        } else {
            EXPECT_EQ(at(xm, y0), none) << "not room enough";
        }
        draw(19);
        EXPECT_EQ(at(x0, ym), c4) << "19: left";
        EXPECT_EQ(at(x1 - 1, ym), c3) << "19: right";
        draw(20);
        EXPECT_EQ(at(x0, ym), c3) << "20: left";
        // Kinds 20 and 21 draw a single side, so the opposite one must not show the same colour.
        EXPECT_NE(at(x1 - 1, ym), c3);
        draw(21);
        EXPECT_EQ(at(x1 - 1, ym), c4) << "21: right";
        EXPECT_NE(at(x0, ym), c4);
        draw(22);
        EXPECT_EQ(at(x0, ym), c3) << "22 raised: light left";
        EXPECT_EQ(at(xm, y0), c3) << "22 raised: light top";
        EXPECT_EQ(at(x1 - 1, ym), c4) << "22 raised: dark right";
        EXPECT_EQ(at(xm, y1 - 1), c4) << "22 raised: dark bottom";
        draw(23);
        EXPECT_EQ(at(x0, ym), c4) << "23 sunk: dark left";
        EXPECT_EQ(at(xm, y0), c4) << "23 sunk: dark top";
        EXPECT_EQ(at(x1 - 1, ym), c3) << "23 sunk: light right";
        EXPECT_EQ(at(xm, y1 - 1), c3) << "23 sunk: light bottom";
    }
    delete s;
}
