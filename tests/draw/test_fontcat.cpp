// Font catalogue: selection over in-memory entries, loading and checking files, use counts, the folder scan.
#include <gtest/gtest.h>

#include "tests/draw/fonttest.h"
#include "draw/font/ofontcat.h"
#include "kit/kit.h"

namespace {

// An in-memory resident entry (never loaded from a file).
struct MemEntry {
    int w, h, face;
    bool prop, scalable, extended;
    uint32_t slant;
};

// The catalogue holds pointers to the entries it is given, not copies, so this storage has to
// outlive the catalogue; a vector local to memCatalogue would leave it pointing at dead memory.
std::vector<_fontentry> g_mem;
char g_memName[] = "mem";

// Catalogue of the built-in entry followed by the given entries.
void memCatalogue(std::initializer_list<MemEntry> list, unsigned ncolors = 256)
{
    // The old catalogue goes first: it may still point into g_mem, whose elements are replaced
    // further down.
    mgr_CloseFonts();
    dig_screen.ncolors = ncolors;
    // The variable is set twice because getenv reads the C runtime's own copy of the environment,
    // which SetEnvironmentVariableA does not change. With no font files in that folder, the
    // built-in entry stays alone at index 0 and the given entries count from 1.
    SetEnvironmentVariableA("FONTPATH", "T:\\nofonts");
    _putenv_s("FONTPATH", "T:\\nofonts");
    ASSERT_EQ(mgr_InitFonts(false), 1);
    g_mem.assign(list.size(), _fontentry());
    size_t i = 0;
    for (const MemEntry& m : list) {
        _fontentry& e = g_mem[i++];
        memset(&e, 0, sizeof e);
        e.name = g_memName;
        e.desc.width = m.w;
        e.desc.height = m.h;
        // The face number shares the style word with flags such as OFONT_PROPORTIONAL, so a face
        // must stay clear of the flag bits.
        e.desc.style = static_cast<uint32_t>(m.face);
        if (m.prop)
            e.desc.style |= OFONT_PROPORTIONAL;
        e.desc.slant = m.slant;
        e.desc.flags = m.scalable ? OFONT_SCALABLE : 0;
        e.glyphHeight = m.h;
        e.extended = m.extended ? 1 : 0;
        e.state = FONTENTRY_RESIDENT;
    }
    // Distinct sizes do not match each other, so each is appended.
    ASSERT_TRUE(ofont_MergeEntries(g_mem.data(), static_cast<unsigned>(g_mem.size())));
}

// Opens the best match, notes its index and closes it again, so the use counts end where they
// began. The index is read before the close, because closing sets it to -1.
int choose(int w, int h, int face, bool prop = false, uint32_t flags = 0, uint32_t slant = 0)
{
    // The descriptor takes slant before flags, the reverse of this function's parameter order.
    _fontdesc q = {w, h, static_cast<uint32_t>(face), slant, flags};
    if (prop)
        q.style |= OFONT_PROPORTIONAL;
    ofont_struct f;
    EXPECT_EQ(mgr_OpenFont(&q, &f), 1);
    int idx = f.index;
    mgr_CloseFont(&f);
    return idx;
}

}  // namespace

// Each case builds a fresh catalogue and checks which entry wins; the lowest score does. The
// scores themselves are not visible here, so pairs of entries are placed on either side of a
// weight to pin it down.
TEST(FontSelect, ScoreTable)
{
    struct Case {
        const char* what;
        std::initializer_list<MemEntry> entries;
        int w, h, face;
        bool prop;
        uint32_t flags, slant;
        int expected;  // catalogue index (0 = built-in, 1 = first given entry)
    };
    const uint32_t S = OFONT_SCALABLE;
    // Two examples. For distance, 13 x 12 against 10 x 10 is 3 + 2 = 5 pixels out and 12 x 14 is 2
    // + 4 = 6, so the first wins whichever place it stands in. For the proportional flag, a
    // mismatch costs 500: 15 face numbers at 32 each make 480 and lose to nothing dearer, while 16
    // make 512 and are beaten by the 500. In the first case an entry one pixel too wide loses to
    // one 8 pixels too small both ways and 895 faces off, so not fitting costs more than all of
    // that.
    const Case cases[] = {
        {"a fitting entry beats a closer one that does not fit",
         {{11, 10, 5, false, false, true, 0}, {2, 2, 900, false, false, false, 0}}, 10, 10, 5, false, 0, 0, 2},
        {"distance x32: height and width count alike",
         {{13, 12, 5, false, false, true, 0}, {12, 14, 5, false, false, true, 0}}, 10, 10, 5, false, 0, 0, 1},
        {"distance x32, order swapped",
         {{12, 14, 5, false, false, true, 0}, {13, 12, 5, false, false, true, 0}}, 10, 10, 5, false, 0, 0, 2},
        {"ties keep the earlier entry",
         {{9, 10, 5, false, false, true, 0}, {10, 9, 5, false, false, true, 0}}, 10, 10, 5, false, 0, 0, 1},
        {"an exact extended entry scores 0 and stops",
         {{10, 10, 5, false, false, true, 0}, {10, 10, 5, false, false, true, 0}}, 10, 10, 5, false, 0, 0, 1},
        {"asking for scalable adds 0x80000000 to every fixed entry",
         {{10, 10, 5, false, false, true, 0}, {4, 4, 105, false, true, true, 0}}, 10, 10, 5, false, S, 0, 2},
        {"proportional differs: +500 loses to a face 15 away",
         {{10, 10, 20, false, false, true, 0}, {10, 10, 5, true, false, true, 0}}, 10, 10, 20, true, 0, 0, 2},
        {"proportional differs: +500 beats a face 16 away",
         {{10, 10, 5, false, false, true, 0}, {10, 10, 21, true, false, true, 0}}, 10, 10, 5, true, 0, 0, 1},
        {"a non-extended entry pays 1",
         {{10, 10, 5, false, false, false, 0}, {10, 10, 5, false, false, true, 0}}, 10, 10, 5, false, 0, 0, 2},
        {"slant counts only when asked for",
         {{10, 10, 5, false, false, true, 0x01000000}, {9, 10, 5, false, false, true, 0}}, 10, 10, 5, false, 0,
         0x01000000, 1},
        {"a 0x0 request takes the first usable entry",
         {{30, 30, 5, false, false, true, 0}, {3, 3, 77, false, false, true, 0}}, 0, 0, 77, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default of 256 colours leaves the built-in entry unusable, so it cannot win a case
        // and the expected indexes start at 1.
        memCatalogue(c.entries);
        EXPECT_EQ(choose(c.w, c.h, c.face, c.prop, c.flags, c.slant), c.expected);
    }
    mgr_CloseFonts();
}

// Whether the built-in entry takes part in selection depends on the colour count at the time the
// catalogue is prepared, so both counts need a catalogue of their own.
TEST(FontSelect, BuiltinIsLastResortAboveSixteenColours)
{
    memCatalogue({{30, 30, 5, false, false, true, 0}}, 256);
    EXPECT_TRUE(fontcat.entries[0]->state & FONTENTRY_UNUSABLE);
    EXPECT_EQ(choose(0, 0, 0), 1);   // the first usable entry
    // 30 x 30 does not fit into 8 x 9 either, yet it is chosen: not fitting is a penalty in the
    // score, not an exclusion, while the unusable state does exclude.
    EXPECT_EQ(choose(8, 9, 0), 1);   // the built-in would fit, but is not usable
    // Marked by hand, as a failed load would do, so that no entry is left to choose from. The open
    // still returns 1, and a caller can tell the fallback only by index 0.
    fontcat.entries[1]->state |= FONTENTRY_UNUSABLE;
    ofont_struct f;
    _fontdesc q = {8, 9, 0, 0, 0};
    EXPECT_EQ(mgr_OpenFont(&q, &f), 1);  // nothing usable: the built-in entry
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(f.desc.width, 8);
    EXPECT_EQ(f.desc.height, 9);
    mgr_CloseFont(&f);
    // Rebuilding zeroes the entries in g_mem, which also drops the unusable mark set above.
    memCatalogue({{30, 30, 5, false, false, true, 0}}, 16);
    EXPECT_EQ(choose(0, 0, 0), 0);   // at 16 colours the built-in entry is usable
    mgr_CloseFonts();
}

// Follows one record from open to close: the style, slant and, for a scalable entry, the cell come
// from the request, while the use count is kept in the catalogue entry.
TEST(FontSelect, FillTakesRequestStyleAndScalableCell)
{
    memCatalogue({{6, 6, 5, true, true, true, 0}});
    // The flags are 0, so a scalable entry is not demanded; it may still win, and then takes the
    // request's 20 x 30 instead of its own 6 x 6.
    _fontdesc q = {20, 30, 5 | OFONT_BOLD | OFONT_UNDERLINE | OFONT_PROPORTIONAL, 0x00200000, 0};
    ofont_struct f;
    ASSERT_EQ(mgr_OpenFont(&q, &f), 1);
    EXPECT_EQ(f.index, 1);
    EXPECT_EQ(f.desc.width, 20);  // scalable: the request's cell
    EXPECT_EQ(f.desc.height, 30);
    EXPECT_EQ(f.desc.slant, 0x00200000u);
    EXPECT_EQ(f.desc.style, 5u | OFONT_BOLD | OFONT_UNDERLINE | OFONT_PROPORTIONAL);
    EXPECT_EQ(f.request.width, 20);
    EXPECT_EQ(fontcat.entries[1]->useCount, 1u);
    mgr_CloseFont(&f);
    // The index of -1 marks the record as released. The second close below relies on it: without
    // that mark the entry's count would be lowered twice for one open.
    EXPECT_EQ(f.index, -1);
    EXPECT_EQ(f.desc.width, 1);
    EXPECT_EQ(f.desc.height, 1);
    EXPECT_EQ(fontcat.entries[1]->useCount, 0u);
    mgr_CloseFont(&f);  // a released record: nothing
    EXPECT_EQ(fontcat.entries[1]->useCount, 0u);
    mgr_CloseFonts();
}

// ---------------------------------------------------------------------------
// Files

namespace {

// Reads a font file from the program's folder. The header alone takes 256 bytes, so a usable file
// must be longer; a failed check does not stop the test, and callers that index into the data must
// make sure it is not empty.
std::vector<uint8_t> shipped(const char* name)
{
    std::vector<uint8_t> d = fonttest_Read(fonttest_ProgramDir() + name);
    EXPECT_GT(d.size(), 256u) << name;
    return d;
}

// Header fields are little-endian and need not be aligned, so they are put together from bytes.
// Neither reader checks the offset against the size of the data.
unsigned u16(const std::vector<uint8_t>& d, size_t o) { return d[o] | (d[o + 1] << 8); }
unsigned u32(const std::vector<uint8_t>& d, size_t o) { return u16(d, o) | (u16(d, o + 2) << 16); }

// Unlike choose, this leaves the record open, so the caller has to close it. A return of 0 means
// that the built-in entry stood in.
int openIndex(const _fontdesc& q, ofont_struct* f)
{
    EXPECT_EQ(mgr_OpenFont(&q, f), 1);
    return f->index;
}

}  // namespace

TEST(FontLoad, BrokenOrLyingFileIsUnusableAndTheNextBestOpens)
{
    const std::vector<uint8_t> good = shipped("f850_14.fnt");
    ASSERT_FALSE(good.empty());
    // Offsets 110 and 114 of the header hold the file offsets of the location and width tables.
    // Offsets 64 and 66 hold the last and first character, so the tables cover last - first + 1
    // slots.
    const unsigned wid = u32(good, 114), loc = u32(good, 110);
    const unsigned nslots = u16(good, 64) - u16(good, 66) + 1;
    typedef void (*Break)(std::vector<uint8_t>&);
    struct Case {
        const char* what;
        Break brk;
    };
    // The cases are plain function pointers, and a lambda converts to one only if it captures
    // nothing. Statics can be named without a capture, so the values taken from the good file
    // reach the lambdas this way.
    static unsigned s_wid, s_loc, s_slots, s_rows;
    s_rows = u32(good, 130);
    s_wid = wid;
    s_loc = loc;
    s_slots = nslots;
    // Each function damages one thing in a copy of the good file. Table slots are two bytes wide,
    // so slot 5 lies at + 2 * 5, and the width of '?' at slot 0x3F - 0x20 = 31, byte 62 of the
    // table; 0xFFFF there means the character has no glyph. Cutting the file to 300 bytes still
    // leaves the 256-byte header whole, so the scan accepts it and the load has to find the
    // damage.
    const Case cases[] = {
        {"cut short after the header", [](std::vector<uint8_t>& d) { d.resize(300); }},
        {"strike cut off", [](std::vector<uint8_t>& d) { d.resize(d.size() - 40); }},
        {"width table beyond the end", [](std::vector<uint8_t>& d) { fonttest_Put32(d, 114, d.size() - 10); }},
        {"location beyond the strike", [](std::vector<uint8_t>& d) { fonttest_Put16(d, s_loc + 2 * 5, 0xFFF0); }},
        {"first above last", [](std::vector<uint8_t>& d) { fonttest_Put16(d, 66, 0x200); }},
        {"default character without a glyph",
         [](std::vector<uint8_t>& d) { fonttest_Put16(d, s_wid + 2 * ('?' - 0x20), 0xFFFF); }},
        {"default character outside the range", [](std::vector<uint8_t>& d) { fonttest_Put16(d, 98, 0x10); }},
        {"cell width 0", [](std::vector<uint8_t>& d) { fonttest_Put16(d, 86, 0); }},
        // Tables where the kit writes once the file is prepared: they would change under the drawing.
        {"width table over the row pointers", [](std::vector<uint8_t>& d) { fonttest_Put32(d, 114, s_rows); }},
        {"location table over the paging state", [](std::vector<uint8_t>& d) { fonttest_Put32(d, 110, 196); }},
        {"glyph height 0", [](std::vector<uint8_t>& d) { fonttest_Put16(d, 88, 0); }},
        {"range slots outside the tables",
         [](std::vector<uint8_t>& d) {
             // one range whose slots run past the width table
             size_t rt = d.size();
             // Eight bytes are added for one range record. Its offset is the old end of the file,
             // which is why rt is taken before the resize.
             d.resize(d.size() + 8);
             fonttest_Put16(d, rt, 0x400);
             fonttest_Put16(d, rt + 2, 0x4FF);
             // The range covers 0x4FF - 0x400 + 1 = 256 characters but starts ten slots before the
             // end of the tables, so all but the first ten would be looked up outside them.
             fonttest_Put16(d, rt + 4, static_cast<unsigned>(s_slots - 10));
             fonttest_Put16(d, rt + 6, 0);
             fonttest_Put16(d, 190, 1);
             fonttest_Put16(d, 194, 1);
             fonttest_Put32(d, 196, static_cast<unsigned>(rt));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = fonttest_Folder("fontload");
        std::vector<uint8_t> bad = good;
        c.brk(bad);
        // The broken file is the exact match; the good one (face 851) is next best.
        std::vector<uint8_t> next = good;
        // One face number away from the request, so this copy loses to the broken file for as long
        // as that one counts as usable.
        fonttest_Put16(next, 70, 851);
        ASSERT_TRUE(fonttest_Write(dir + "broken.fnt", bad));
        ASSERT_TRUE(fonttest_Write(dir + "next.fnt", next));
        ASSERT_EQ(fonttest_Catalogue(dir), 1);
        int bi = fonttest_EntryNamed("broken.fnt"), ni = fonttest_EntryNamed("next.fnt");
        // Of these faults the scan turns away just the zero sizes. The others pass it and come to
        // light when the file is loaded, which is why those entries must exist here.
        if (u16(bad, 88) == 0 || u16(bad, 86) == 0) {
            EXPECT_EQ(bi, -1);  // a zero size is not even catalogued
        } else {
            ASSERT_GE(bi, 1);
        }
        ASSERT_GE(ni, 1);
        _fontdesc q = {8, 14, 850 | OFONT_PROPORTIONAL, 0, 0};
        ofont_struct f;
        // A single open call does all of this: it picks the broken file, fails to load it, marks
        // it unusable and selects again. The caller sees nothing but the second choice.
        EXPECT_EQ(openIndex(q, &f), ni);
        EXPECT_NE(fontcat.entries[ni]->image, nullptr);
        if (bi >= 0) {
            EXPECT_TRUE(fontcat.entries[bi]->state & FONTENTRY_UNUSABLE);
            // A failed load must leave no image behind, not even a partly prepared one.
            EXPECT_EQ(fontcat.entries[bi]->image, nullptr);
        }
        mgr_CloseFont(&f);
        // mgr_InitFonts gives failed files another chance: mended, it opens.
        if (bi >= 0) {
            ASSERT_TRUE(fonttest_Write(dir + "broken.fnt", good));
            ASSERT_EQ(mgr_InitFonts(true), 1);
            EXPECT_FALSE(fontcat.entries[bi]->state & FONTENTRY_UNUSABLE);
            // The mended file is found at its old index, since a new scan updates a matching entry
            // in place rather than appending another.
            EXPECT_EQ(openIndex(q, &f), bi);
            mgr_CloseFont(&f);
        }
    }
    mgr_CloseFonts();
}

// The image belongs to the catalogue entry and is shared by the records open on it; it is read at
// the first open and dropped at the last close.
TEST(FontLoad, UseCountsShareOneImage)
{
    std::string dir = fonttest_Folder("fontuse");
    ASSERT_TRUE(fonttest_Write(dir + "f850_14.fnt", shipped("f850_14.fnt")));
    ASSERT_EQ(fonttest_Catalogue(dir), 1);
    int i = fonttest_EntryNamed("f850_14.fnt");
    ASSERT_GE(i, 1);
    _fontdesc q = {8, 14, 850 | OFONT_PROPORTIONAL, 0, 0};
    ofont_struct a, b;
    EXPECT_EQ(openIndex(q, &a), i);
    void* img = fontcat.entries[i]->image;
    ASSERT_NE(img, nullptr);
    // A second open does not read the file again: removing it changes nothing.
    DeleteFileA((dir + "f850_14.fnt").c_str());
    EXPECT_EQ(openIndex(q, &b), i);
    EXPECT_EQ(fontcat.entries[i]->useCount, 2u);
    EXPECT_EQ(fontcat.entries[i]->image, img);
    // The count falls from 2 to 1, so the image must stay where it is: the other record still uses
    // it.
    mgr_CloseFont(&a);
    EXPECT_EQ(fontcat.entries[i]->image, img);
    mgr_CloseFont(&b);
    EXPECT_EQ(fontcat.entries[i]->image, nullptr);
    EXPECT_EQ(fontcat.entries[i]->useCount, 0u);
    // Now the file is gone: the entry fails and the built-in entry stands in.
    EXPECT_EQ(openIndex(q, &a), 0);
    EXPECT_TRUE(fontcat.entries[i]->state & FONTENTRY_UNUSABLE);
    mgr_CloseFont(&a);
    mgr_CloseFonts();
}

TEST(FontLoad, FolderTooLongNamesNoFile)
{
    std::string dir = fonttest_Folder("fontlong");
    ASSERT_TRUE(fonttest_Write(dir + "f850_14.fnt", shipped("f850_14.fnt")));
    ASSERT_EQ(fonttest_Catalogue(dir), 1);
    int i = fonttest_EntryNamed("f850_14.fnt");
    ASSERT_GE(i, 1);
    // The same folder named through 230 more characters: the path no longer fits.
    std::string longDir = dir;
    // ".\\" names the folder it stands in, so each round adds two characters without leading
    // anywhere else. This needs dir to end in a backslash, as the file names appended to it also
    // do.
    while (longDir.size() < 230)
        longDir += ".\\";
    SetEnvironmentVariableA("FONTPATH", longDir.c_str());
    _putenv_s("FONTPATH", longDir.c_str());
    // A folder name that is too long is no error for the caller: the scan finds nothing, the call
    // still returns 1, and the built-in entry and the one scanned earlier remain.
    ASSERT_EQ(mgr_InitFonts(true), 1);
    EXPECT_EQ(fontcat.count, 2u);  // nothing more scanned
    _fontdesc q = {8, 14, 850 | OFONT_PROPORTIONAL, 0, 0};
    ofont_struct f;
    // The entry was catalogued under the short name but has not been opened yet, so its file still
    // has to be read. The path is made from the folder in force now, hence the failure.
    EXPECT_EQ(openIndex(q, &f), 0);
    EXPECT_TRUE(fontcat.entries[i]->state & FONTENTRY_UNUSABLE);
    mgr_CloseFont(&f);
    mgr_CloseFonts();
}

// ---------------------------------------------------------------------------
// Scan

TEST(FontScan, HeaderFilesAndNames)
{
    std::string dir = fonttest_Folder("fontscan");
    std::vector<uint8_t> good = shipped("f850_14.fnt");
    // 200 bytes are less than the 256-byte header, so there is nothing complete to judge the file
    // by.
    std::vector<uint8_t> shortFile(good.begin(), good.begin() + 200);
    std::vector<uint8_t> foreign = good;
    foreign[57] = 'X';  // "METAFONX"
    std::vector<uint8_t> scal = good;
    fonttest_Put16(scal, 70, 901);
    // A 0 at offset 68 makes the font scalable. Its sizes are then halved with halves rounded up:
    // height 15 gives 8, glyph height 14 gives 7 and descent 3 gives 2. The odd values are chosen
    // to show the rounding.
    fonttest_Put16(scal, 68, 0);
    fonttest_Put16(scal, 86, 9);
    fonttest_Put16(scal, 96, 15);
    fonttest_Put16(scal, 88, 14);
    fonttest_Put16(scal, 94, 3);
    fonttest_Put16(scal, 104, 100);
    std::vector<uint8_t> slanted = good;
    fonttest_Put16(slanted, 70, 902);
    fonttest_Put16(slanted, 104, 100);  // ten degrees
    std::vector<uint8_t> low = good;
    fonttest_Put16(low, 70, 903);
    fonttest_Put16(low, 96, 10);         // below the glyph height of 14
    std::vector<uint8_t> zero = good;
    fonttest_Put16(zero, 70, 904);
    fonttest_Put16(zero, 86, 0);
    ASSERT_TRUE(fonttest_Write(dir + "short.fnt", shortFile));
    ASSERT_TRUE(fonttest_Write(dir + "foreign.fnt", foreign));
    ASSERT_TRUE(fonttest_Write(dir + "scal.fnt", scal));
    ASSERT_TRUE(fonttest_Write(dir + "slant.fnt", slanted));
    ASSERT_TRUE(fonttest_Write(dir + "low.fnt", low));
    ASSERT_TRUE(fonttest_Write(dir + "zero.fnt", zero));
    ASSERT_TRUE(fonttest_Write(dir + "UPPER.FNT", good));
    ASSERT_TRUE(fonttest_Write(dir + "twin.fnt", good));             // the same font again
    // One character more than the 12 of an 8.3 name. The file must be left out altogether, so the
    // name cut to 12 characters is looked up as well.
    ASSERT_TRUE(fonttest_Write(dir + "abcdefghi.fnt", slanted));     // 13 characters
    ASSERT_TRUE(fonttest_Write(dir + "notafont.txt", good));
    ASSERT_EQ(fonttest_Catalogue(dir), 1);
    EXPECT_EQ(fonttest_EntryNamed("short.fnt"), -1);
    EXPECT_EQ(fonttest_EntryNamed("foreign.fnt"), -1);
    EXPECT_EQ(fonttest_EntryNamed("zero.fnt"), -1);
    EXPECT_EQ(fonttest_EntryNamed("abcdefghi.fnt"), -1);
    EXPECT_EQ(fonttest_EntryNamed("abcdefghi.fn"), -1);
    EXPECT_EQ(fonttest_EntryNamed("notafont.txt"), -1);
    // One of upper.fnt and twin.fnt: the second is the same font.
    int up = fonttest_EntryNamed("upper.fnt"), twin = fonttest_EntryNamed("twin.fnt");
    // Which of the two is met first depends on the order the folder is listed in, so the test
    // accepts either but not both or neither.
    EXPECT_TRUE((up >= 1) != (twin >= 1));
    // The built-in entry, then scal.fnt, slant.fnt, low.fnt and one of the two equal files.
    EXPECT_EQ(fontcat.count, 1u + 4u);

    int s = fonttest_EntryNamed("scal.fnt");
    ASSERT_GE(s, 1);
    const _fontentry* e = fontcat.entries[s];
    EXPECT_EQ(e->desc.width, 5);   // 9 halved, rounded up
    EXPECT_EQ(e->desc.height, 8);
    EXPECT_EQ(e->glyphHeight, 7);
    EXPECT_EQ(e->descent, 2);
    // The header asks for a slant of 100 here too, but a scalable font is catalogued upright.
    EXPECT_EQ(e->desc.slant, 0u);
    EXPECT_EQ(e->desc.flags & OFONT_SCALABLE, static_cast<uint32_t>(OFONT_SCALABLE));
    EXPECT_EQ(e->desc.style, 901u | OFONT_PROPORTIONAL);
    EXPECT_EQ(e->extended, 1u);

    const _fontentry* sl = fontcat.entries[fonttest_EntryNamed("slant.fnt")];
    // The header gives tenths of a degree, 3600 to a turn; the catalogue keeps 65536ths of a turn
    // with the sign reversed, in the upper half of the word. 100 becomes -6553600 / 3600 = -1820,
    // cut towards zero.
    EXPECT_EQ(static_cast<int16_t>(sl->desc.slant >> 16), -100 * 65536 / 3600);
    const _fontentry* lo = fontcat.entries[fonttest_EntryNamed("low.fnt")];
    // A cell height below the glyph height is not believed; it is replaced by the glyph height
    // plus a tenth, 154 / 10 = 15.
    EXPECT_EQ(lo->desc.height, 14 * 11 / 10);
    mgr_CloseFonts();
}

TEST(FontScan, UpperCaseFileOpensUnderItsLowerCaseName)
{
    std::string dir = fonttest_Folder("fontcase");
    ASSERT_TRUE(fonttest_Write(dir + "F850_14.FNT", shipped("f850_14.fnt")));
    ASSERT_EQ(fonttest_Catalogue(dir), 1);
    int i = fonttest_EntryNamed("f850_14.fnt");
    ASSERT_GE(i, 1);
    _fontdesc q = {8, 14, 850 | OFONT_PROPORTIONAL, 0, 0};
    ofont_struct f;
    EXPECT_EQ(openIndex(q, &f), i);
    mgr_CloseFont(&f);
    mgr_CloseFonts();
}

TEST(FontScan, MergeAddsOnlyTheNewAndKeepsOpenState)
{
    memCatalogue({{10, 10, 5, false, false, true, 0}});
    _fontentry* t = fontcat.entries[1];
    // A count and an image set by hand make the entry look open. The address of token merely
    // serves as a value that can be recognised afterwards.
    t->useCount = 3;
    int token;
    t->image = &token;
    _fontentry two[2];
    memset(two, 0, sizeof two);
    two[0] = *t;         // matches entry 1
    two[0].useCount = 0;
    two[0].image = nullptr;
    // The resident bit is cleared in the new data, so finding it on t after the merge shows that
    // the state was kept and not copied.
    two[0].state = 0;
    two[0].glyphHeight = 7;
    two[1] = two[0];
    two[1].desc.width = 11;  // new
    ASSERT_TRUE(ofont_MergeEntries(two, 2));
    EXPECT_EQ(fontcat.count, 3u);
    // The new entry is taken in by address, so the caller's array must stay alive until the
    // catalogue is closed. A matching entry such as two[0] is copied from and marked as merged,
    // and the catalogue does not point to it.
    EXPECT_EQ(fontcat.entries[2], &two[1]);
    EXPECT_EQ(fontcat.entries[1], t);
    EXPECT_EQ(t->glyphHeight, 7);        // copied over
    EXPECT_EQ(t->useCount, 3u);          // kept
    EXPECT_EQ(t->image, &token);
    EXPECT_TRUE(t->state & FONTENTRY_RESIDENT);
    EXPECT_TRUE(two[0].state & FONTENTRY_MERGED);
    EXPECT_FALSE(two[1].state & FONTENTRY_MERGED);
    EXPECT_EQ(ofont_FindEntry(&two[1]), 2);
    // The made-up image and count are removed before closing: token is a local variable and must
    // not be released as an image.
    t->image = nullptr;
    t->useCount = 0;
    mgr_CloseFonts();
}

// Opens a record, selects it with mgr_SetFont and reads the result from the kit's port. The return
// value is the gap, the part of the cell height that the scaled glyphs do not fill.
TEST(FontSelect, SetFontSelectsRecordSizeSlantAndFaceBits)
{
    std::string dir = fonttest_Folder("fontsel");
    std::vector<uint8_t> fixed = shipped("f850_14.fnt");
    std::vector<uint8_t> scal = fixed;
    fonttest_Put16(scal, 70, 905);
    fonttest_Put16(scal, 68, 0);   // scalable: 8 x 16 halved to 4 x 8, glyph height 14 to 7
    fonttest_Put16(scal, 96, 16);
    fonttest_Put16(scal, 106, 2);  // underline value
    ASSERT_TRUE(fonttest_Write(dir + "f850_14.fnt", fixed));
    ASSERT_TRUE(fonttest_Write(dir + "scal.fnt", scal));
    ASSERT_EQ(fonttest_Catalogue(dir), 1);
    KitBitmap bm;
    ASSERT_TRUE(fonttest_Bitmap(&bm, 64, 64));
    KitPort port;
    kit_InitPort(&port, &bm);
    struct Case {
        const char* what;
        _fontdesc q;
        // A textW of -1 means that the text size is not checked, as for the fixed file. The
        // underline value counts only in rows whose face has the underline bit.
        int gap, face, slant, textW, textH, underline;
    };
    const uint32_t P = OFONT_PROPORTIONAL;
    // The integer divisions matter. At a cell height of 35 the glyphs get 7 * 35 / 8 = 30 and the
    // gap is 5. The slant comes back as (1820 * 3600) >> 16 = 99, not 100, because both
    // conversions cut the fraction, and the port takes it with the sign reversed.
    const Case cases[] = {
        {"fixed file, proportional", {8, 14, 850 | P, 0, 0}, 0, KIT_FACE_PROPORTIONAL, 0, -1, -1, 1},
        {"bold", {8, 14, 850 | P | OFONT_BOLD, 0, 0}, 0, KIT_FACE_PROPORTIONAL | KIT_FACE_BOLD, 0, -1, -1, 1},
        // 10 degrees: 65536 * 100 / 3600 = 1820 in the upper half
        // A slanted request pays for the fixed file's upright slant: the scalable entry wins.
        {"slanted", {8, 16, 850 | P, 1820u << 16, 0}, 16 - 7 * 16 / 8, KIT_FACE_PROPORTIONAL | KIT_FACE_ITALIC,
         -static_cast<int>((1820u * 3600u) >> 16), 8, 14, 1},
        {"underlined", {8, 14, 850 | P | OFONT_UNDERLINE, 0, 0}, 0, KIT_FACE_PROPORTIONAL | KIT_FACE_UNDERLINE, 0, -1,
         -1, 1},
        // Scalable at 20 x 28: glyph height 7 * 28 / 8 = 24, gap 4; underline 2 * 28 / 8.
        {"scalable", {20, 28, 905 | P | OFONT_UNDERLINE, 0, OFONT_SCALABLE}, 4,
         KIT_FACE_PROPORTIONAL | KIT_FACE_UNDERLINE, 0, 20, 24, 7},
        {"scalable, taller cell", {20, 35, 905 | P, 0, OFONT_SCALABLE}, 35 - 7 * 35 / 8, KIT_FACE_PROPORTIONAL, 0,
         20, 7 * 35 / 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit_ResetPen();
        ofont_struct f;
        ASSERT_EQ(mgr_OpenFont(&c.q, &f), 1);
        EXPECT_EQ(mgr_SetFont(&f), c.gap);
        // The port points at the entry's own image. The last close drops that image, so the record
        // has to stay open while text is drawn with it.
        EXPECT_EQ(port.font, fontcat.entries[f.index]->image);
        EXPECT_EQ(port.textFace, c.face);
        EXPECT_EQ(port.textSlant, c.slant);
        if (c.textW >= 0) {
            EXPECT_EQ(port.textWidth, c.textW);
            EXPECT_EQ(port.textHeight, c.textH);
        }
        if (c.face & KIT_FACE_UNDERLINE) {
            EXPECT_EQ(port.underline, c.underline);
        }
        mgr_CloseFont(&f);
    }
    kit_BitmapClose(&bm);
    mgr_CloseFonts();
}

// Values beyond a full turn must wrap. For -32768 the turn is 2147483648 / 3600 = 596523, of which
// the shift keeps the low 16 bits, 6699; for -3600 it is exactly 65536, which leaves 0.
TEST(FontScan, HeaderSlantAtTheEndsOfItsRange)
{
    std::vector<uint8_t> h = shipped("f850_14.fnt");
    h.resize(256);
    for (int v : {-32768, 32767, -3600, 1}) {
        SCOPED_TRACE(v);
        fonttest_Put16(h, 104, static_cast<unsigned>(v) & 0xFFFF);
        _fontentry e;
        ASSERT_TRUE(ofont_HeaderEntry(h.data(), &e));
        // The product for -32768 is 2^31, one more than a 32-bit int can hold, so it is worked out
        // in 64 bits. The cast to unsigned before the shift keeps negative turns well defined.
        int64_t turn = -static_cast<int64_t>(v) * 65536 / 3600;
        EXPECT_EQ(e.desc.slant, static_cast<uint32_t>(turn) << 16);
    }
}

// Preparing the catalogue sets the kit's text alignment (left, bottom) and raster operation (replace), and
// defines the user line styles 5, 6 and 7 as on/off runs (2, 5), (2, 2) and (1, 10): a one-pixel line
// shows those runs.
TEST(FontcatInit, AlignmentAndLineStyles)
{
    KitBitmap bm;
    ASSERT_TRUE(fonttest_Bitmap(&bm, 64, 4));
    KitPort port;
    kit_InitPort(&port, &bm);
    // Alignment, raster operation and the three line styles are first set to something else, so
    // the checks below can pass only if mgr_InitFonts sets them itself. The port has to be set up
    // before that call to receive them.
    kit_SetTextAlign(KIT_ALIGN_RIGHT, KIT_ALIGN_TOP);
    kit_SetRasterOp(KIT_OP_XOR);
    static const uint8_t solid[2] = {8, 0};
    static const KitDash other = {2, 0, solid};
    for (int n = 5; n <= 7; n++)
        kit_DefineLineStyle(n, &other);
    mgr_CloseFonts();
    SetEnvironmentVariableA("FONTPATH", "T:\\nofonts");
    _putenv_s("FONTPATH", "T:\\nofonts");
    ASSERT_EQ(mgr_InitFonts(false), 1);
    EXPECT_EQ(port.textAlignH, KIT_ALIGN_LEFT);
    EXPECT_EQ(port.textAlignV, KIT_ALIGN_BOTTOM);
    EXPECT_EQ(port.rasterOp, KIT_OP_REPLACE);
    struct Case {
        int style;
        // 28 pixels show four full periods of 2 + 5, seven of 2 + 2, and two of 1 + 10 with six
        // pixels of a third.
        const char* runs;
    } cases[] = {
        {5, "##.....##.....##.....##....."},
        {6, "##..##..##..##..##..##..##.."},
        {7, "#..........#..........#....."},
    };
    for (const Case& c : cases) {
        // The rows are cleared for each style, or pixels of the previous line would fill the gaps
        // of this one.
        for (int y = 0; y < bm.height; y++)
            memset(bm.rows[y], 0, bm.bytesPerRow);
        kit_SetPenColor(0xFFFFFF);
        kit_SetLineStyle(c.style);
        kit_MoveTo(0, 1);
        // The line runs on past the 28 pixels that are read, so the way its end is drawn does not
        // affect the result.
        kit_LineTo(40, 1);
        std::string got;
        for (int x = 0; x < 28; x++)
            got += reinterpret_cast<uint32_t*>(bm.rows[1])[x] ? '#' : '.';
        EXPECT_EQ(got, c.runs) << c.style;
    }
    kit_SetLineStyle(0);
    kit_BitmapClose(&bm);
    mgr_CloseFonts();
}
