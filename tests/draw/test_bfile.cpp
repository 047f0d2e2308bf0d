// Block file: entries written, read, replaced and emptied, the free list, the directory, damaged files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "draw/bfile.h"
#include "util/oslist.h"

namespace {

// Needs a T: drive. The directory call's result is ignored because the directory normally exists
// after the first run. Deleting any old file makes a following bfile_Open create a new one instead
// of reading an earlier run's blocks.
std::string Scratch(const char* name)
{
    CreateDirectoryA("T:\\draw_bfile", nullptr);
    std::string p = std::string("T:\\draw_bfile\\") + name;
    DeleteFileA(p.c_str());
    return p;
}

// Reads in binary mode so that line ends stay one byte and the fixed offsets used by Field and
// Header hold. A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    // An int keeps a data byte of 0xFF distinct from EOF.
    int c;
    while ((c = fgetc(f)) != EOF) s.push_back((char)c);
    fclose(f);
    return s;
}

// Returns void because ASSERT_NE needs it; a failed assertion leaves this helper but not the
// calling test.
void Spit(const std::string& path, const std::string& s)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(s.data(), 1, s.size(), f);
    fclose(f);
}

// Seeds that differ modulo 26 start at different letters, so a block read from the wrong entry or
// in the wrong order shows up as a mismatch.
std::string Pattern(size_t n, int seed)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = (char)('a' + (i * 3 + seed) % 26);
    return s;
}

// The first write after OpenBlock replaces the old content, so calling this again on a name
// overwrites it. The 7 is the number stored beside the name in the directory.
bool Put(bfile_struct* h, const char* name, const std::string& data)
{
    return bfile_OpenBlock(h, name, 7) == 1 && bfile_Write(h, data.data(), (unsigned)data.size()) == 1;
}

std::string Get(bfile_struct* h, const char* name)
{
    if (bfile_OpenBlock(h, name, 0) != 1) return "<none>";
    std::string s;
    // 37 is no multiple of the block sizes used here, so reads start and stop in the middle of
    // blocks.
    char buf[37];
    unsigned n;
    while ((n = bfile_Read(h, buf, sizeof buf)) > 0) s.append(buf, n);
    return s;
}

// Numbers are five characters wide and padded with blanks, which atoi skips; "   -3" gives -3.
int Field(const std::string& file, long at)
{
    return atoi(file.substr(at, 5).c_str());
}

// Block n's header fields: number, used, next.
void Header(const std::string& file, int B, int n, int* num, int* used, int* next)
{
    // The file header takes 61 bytes, and each block is an 18-byte header followed by B data
    // bytes. With B = 20, block 1 starts at 61 + 38 = 99 and its data at 117.
    long at = 61 + (long)n * (B + 18);
    *num = Field(file, at + 2);
    *used = Field(file, at + 7);
    *next = Field(file, at + 12);
}

}  // namespace

TEST(Bfile, NewFileLayout)
{
    // The file is compared after bfile_Close, so buffered output has reached the disk. A new file
    // ends straight after block 0's header, with no data area padded out yet.
    std::string path = Scratch("new.blk");
    bfile_struct* h = bfile_Open(path.c_str(), 256, nullptr, 0);
    ASSERT_NE(h, nullptr);
    bfile_Close(h);
    std::string expect = "BLOCKFILE\n" + std::string(39, ' ') + "\n" + "  256   -3\n" + "\n!    0    0    -3\n";
    EXPECT_EQ(Slurp(path), expect);
    EXPECT_EQ(expect.size(), 80u);

    // a long header text is cut, byte 49 is always the line end
    std::string path2 = Scratch("long.blk");
    h = bfile_Open(path2.c_str(), 16, std::string(80, 'T').c_str(), 0);
    ASSERT_NE(h, nullptr);
    bfile_Close(h);
    std::string f = Slurp(path2);
    EXPECT_EQ(f.substr(0, 50), std::string(49, 'T') + "\n");
}

TEST(Bfile, ReopenKeepsBlockSizeAndEmptyDirectory)
{
    std::string path = Scratch("reopen.blk");
    bfile_struct* h = bfile_Open(path.c_str(), 64, "mine\n", 0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(bfile_WriteDir(h), 1);   // an empty directory is one line end
    bfile_Close(h);
    std::string f = Slurp(path);
    int num, used, next;
    Header(f, 64, 0, &num, &used, &next);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(next, -3);
    EXPECT_EQ(f[79], '\n');

    // The 512 asked for here is ignored: an existing file brings its own block size, as the check
    // for 64 shows.
    h = bfile_Open(path.c_str(), 512, nullptr, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->blocksize, 64);
    EXPECT_EQ(oslist_GetSize(h->dir), 0);
    bfile_Close(h);
    EXPECT_EQ(bfile_Open(Scratch("absent.blk").c_str(), 64, nullptr, 1), nullptr);  // read-only never creates
}

TEST(Bfile, EntriesWrittenReadAndReplaced)
{
    std::string path = Scratch("entries.blk");
    const int B = 32;
    bfile_struct* h = bfile_Open(path.c_str(), B, nullptr, 0);
    ASSERT_NE(h, nullptr);
    // The lengths cover the block limits: 100 bytes take three full blocks of 32 plus 4 bytes, 5
    // stay inside one block, 32 fill one exactly, and 0 is an empty entry.
    const std::string a = Pattern(100, 1), b = Pattern(5, 2), c = Pattern(32, 3), d = Pattern(0, 0);
    ASSERT_TRUE(Put(h, "zeta", a));
    ASSERT_TRUE(Put(h, "alpha", b));
    ASSERT_TRUE(Put(h, "mid", c));   // exactly one full block
    // appends after the first write
    ASSERT_EQ(bfile_OpenBlock(h, "app", 1), 1);
    for (int i = 0; i < 10; i++) ASSERT_EQ(bfile_Write(h, "0123456789", 10), 1);
    bfile_Close(h);

    // Block size 0 is accepted because the file exists and supplies the size; creating a new file
    // with 0 is refused.
    h = bfile_Open(path.c_str(), 0, nullptr, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Get(h, "zeta"), a);
    EXPECT_EQ(Get(h, "alpha"), b);
    EXPECT_EQ(Get(h, "mid"), c);
    std::string app;
    for (int i = 0; i < 10; i++) app += "0123456789";
    EXPECT_EQ(Get(h, "app"), app);
    EXPECT_EQ(Get(h, "missing"), "<none>");   // read-only: a new name cannot be made
    bfile_Close(h);

    // the directory lists the entries in alphabetical order
    std::string f = Slurp(path);
    // A directory line is block number, stored number and name. The search leaves out the block
    // number, which depends on the order of allocation.
    size_t at = f.find("    7 alpha\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(at, f.find("    1 app\n"));
    EXPECT_LT(f.find("    1 app\n"), f.find("    7 mid\n"));
    EXPECT_LT(f.find("    7 mid\n"), f.find("    7 zeta\n"));

    // replacing with other lengths, and emptying an entry
    h = bfile_Open(path.c_str(), 0, nullptr, 0);
    ASSERT_NE(h, nullptr);
    const std::string a2 = Pattern(7, 9), c2 = Pattern(70, 4);
    // "zeta" shrinks from four blocks to one while "mid" grows from one to three, so freed blocks
    // are reused next to live ones. Reading "app" afterwards shows that an untouched entry kept
    // its own blocks.
    ASSERT_TRUE(Put(h, "zeta", a2));
    ASSERT_TRUE(Put(h, "mid", c2));
    // Writing zero bytes still counts as the first write: it empties the entry but leaves its name
    // in the directory.
    ASSERT_TRUE(Put(h, "alpha", d));
    EXPECT_EQ(Get(h, "zeta"), a2);
    EXPECT_EQ(Get(h, "mid"), c2);
    EXPECT_EQ(Get(h, "alpha"), "");
    EXPECT_EQ(Get(h, "app"), app);
    bfile_Close(h);
    h = bfile_Open(path.c_str(), 0, nullptr, 1);
    EXPECT_EQ(Get(h, "zeta"), a2);
    EXPECT_EQ(Get(h, "mid"), c2);
    EXPECT_EQ(Get(h, "alpha"), "");
    EXPECT_EQ(Get(h, "app"), app);
    bfile_Close(h);
}

TEST(Bfile, RewriteFreesTailAndNewBlocksReuseIt)
{
    std::string path = Scratch("free.blk");
    const int B = 20;
    bfile_struct* h = bfile_Open(path.c_str(), B, nullptr, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(Put(h, "three", Pattern(50, 0)));   // blocks 1, 2, 3
    // Slurp opens the file through a second stream, so what h->file still buffers must be flushed
    // first.
    fflush(h->file);
    std::string f = Slurp(path);
    int num, used, next;
    Header(f, B, 1, &num, &used, &next);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(used, 20);
    EXPECT_EQ(next, 2);
    Header(f, B, 3, &num, &used, &next);
    EXPECT_EQ(num, 3);
    EXPECT_EQ(used, 10);
    EXPECT_EQ(next, -3);
    long len = (long)f.size();

    // Ten bytes fit in block 1, so the rest of the chain, 2 -> 3, goes to the free list.
    ASSERT_TRUE(Put(h, "three", "0123456789"));
    EXPECT_EQ(h->freehead, 2);
    fflush(h->file);
    f = Slurp(path);
    EXPECT_EQ(Field(f, 55), 2);   // free head at byte 50
    Header(f, B, 1, &num, &used, &next);
    EXPECT_EQ(used, 10);
    EXPECT_EQ(next, -3);
    EXPECT_EQ(f.substr(61 + (B + 18) + 18, B), "0123456789" + std::string(10, ' '));   // rest blank
    Header(f, B, 3, &num, &used, &next);
    EXPECT_EQ(next, -3);   // the freed chain 2 -> 3 ends the free list

    // block 2 goes to the new entry, block 3 to the directory's second block
    ASSERT_EQ(bfile_OpenBlock(h, "new", 0), 1);
    // Opening a new name also writes the directory. Its lines now take 17 + 15 = 32 bytes, more
    // than one block of 20, so block 3 is used up as well and the free list is empty before any
    // data is written. The current block must still be the entry's own.
    EXPECT_EQ(h->curblock, 2);
    EXPECT_EQ(h->freehead, -3);
    ASSERT_EQ(bfile_Write(h, Pattern(20, 5).data(), 20), 1);
    fflush(h->file);
    f = Slurp(path);
    EXPECT_EQ((long)f.size(), len);   // the file did not grow
    Header(f, B, 0, &num, &used, &next);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(Get(h, "new"), Pattern(20, 5));
    EXPECT_EQ(Get(h, "three"), "0123456789");
    bfile_Close(h);
}

TEST(Bfile, DirectoryChainsOverBlocks)
{
    std::string path = Scratch("dir.blk");
    bfile_struct* h = bfile_Open(path.c_str(), 20, nullptr, 0);
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < 12; i++) {
        char name[16];
        // Two-digit numbers make alphabetical order equal creation order, so entry00 is the first
        // directory line. Each line is 19 bytes, so twelve take 228 bytes, or twelve blocks of 20.
        snprintf(name, sizeof name, "entry%02d", i);
        ASSERT_TRUE(Put(h, name, Pattern(i * 5, i)));
    }
    bfile_Close(h);
    h = bfile_Open(path.c_str(), 0, nullptr, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(oslist_GetSize(h->dir), 12);
    for (int i = 0; i < 12; i++) {
        char name[16];
        snprintf(name, sizeof name, "entry%02d", i);
        EXPECT_EQ(Get(h, name), Pattern(i * 5, i)) << name;
    }
    // the directory read back through its reserved name; a look-alike string is an ordinary name
    ASSERT_EQ(bfile_OpenBlock(h, bfile_DirName, 0), 1);
    char line[100];
    // The 19 bytes counted include the line end, which is overwritten by the terminator 0; the
    // string itself has 18 characters.
    EXPECT_EQ(bfile_ReadLine(h, line, sizeof line, 0, false), 19u);
    EXPECT_STREQ(line, "    1    7 entry00");
    std::string lookalike = "___dirname\n";
    // Taken as an ordinary name, this cannot open: it contains a line end, and the handle is
    // read-only.
    EXPECT_EQ(bfile_OpenBlock(h, lookalike.c_str(), 0), 0);
    bfile_Close(h);
}

TEST(Bfile, ReadPastEndAndReadLine)
{
    std::string path = Scratch("lines.blk");
    bfile_struct* h = bfile_Open(path.c_str(), 8, nullptr, 0);
    ASSERT_NE(h, nullptr);
    // The explicit length of 8 keeps the zero bytes, which would otherwise end the string. Blocks
    // of 8 bytes make the lines run across block limits.
    std::string text = std::string("first line\nsecond\n") + std::string("\xFF\xFEw\0i\0\n\0", 8) + "tail";
    ASSERT_TRUE(Put(h, "t", text));
    ASSERT_EQ(bfile_OpenBlock(h, "t", 0), 1);
    char buf[64];
    EXPECT_EQ(bfile_ReadLine(h, buf, sizeof buf, 0, true), 11u);
    EXPECT_STREQ(buf, "first line");
    // A line cut at the maximum gets no terminator, so the result is compared by length. The next
    // call goes on at "nd", where this one stopped.
    EXPECT_EQ(bfile_ReadLine(h, buf, 4, '|', true), 4u);   // cut at max bytes
    EXPECT_EQ(std::string(buf, 4), "seco");
    EXPECT_EQ(bfile_ReadLine(h, buf, sizeof buf, '|', true), 3u);
    EXPECT_EQ(std::string(buf, 3), "nd|");
    // The line end here is the unit 0A 00, and both of its bytes are replaced by zero.
    EXPECT_EQ(bfile_ReadLine(h, buf, sizeof buf, 0, true), 8u);   // FF FE, then 16-bit units
    EXPECT_EQ(std::string(buf, 8), std::string("\xFF\xFEw\0i\0\0\0", 8));
    EXPECT_EQ(bfile_Read(h, buf, 100), 4u);   // more than is left
    EXPECT_EQ(std::string(buf, 4), "tail");
    EXPECT_EQ(bfile_Read(h, buf, 100), 0u);
    // At the end of the entry the count is 0, but the terminator is still stored, so the buffer
    // does not keep its old first byte.
    EXPECT_EQ(bfile_ReadLine(h, buf, sizeof buf, '#', false), 0u);
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(bfile_ReadLine(h, nullptr, 5, 0, false), 0u);
    EXPECT_EQ(bfile_PopPos(h), 0);   // empty stack
    bfile_Close(h);
}

TEST(Bfile, RefusesWhatDoesNotFitTheFormat)
{
    std::string path = Scratch("limits.blk");
    // A positive number is written with a leading blank in a five-character field, which makes
    // 9999 the largest that fits. A minus sign takes the blank's place, so -9999 fits too.
    EXPECT_EQ(bfile_Open(path.c_str(), 10000, nullptr, 0), nullptr);
    EXPECT_EQ(bfile_Open(path.c_str(), 0, nullptr, 0), nullptr);
    bfile_struct* h = bfile_Open(path.c_str(), 16, nullptr, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(bfile_OpenBlock(h, std::string(88, 'n').c_str(), 0), 0);
    EXPECT_EQ(bfile_OpenBlock(h, std::string(87, 'n').c_str(), 0), 1);
    EXPECT_EQ(bfile_OpenBlock(h, "bad\nname", 0), 0);
    EXPECT_EQ(bfile_OpenBlock(h, "", 0), 0);
    EXPECT_EQ(bfile_OpenBlock(h, "big", 10000), 0);
    EXPECT_EQ(bfile_OpenBlock(h, "neg", -9999), 1);
    bfile_Close(h);
    h = bfile_Open(path.c_str(), 16, nullptr, 1);
    ASSERT_NE(h, nullptr);
    // The two accepted names are listed; the refused ones left no directory entry behind.
    EXPECT_EQ(oslist_GetSize(h->dir), 2);
    bfile_Close(h);
}

// Damaged files: links that point outside the file, loops, wrong counts.
TEST(Bfile, DamagedFilesAreRefused)
{
    std::string path = Scratch("good.blk");
    const int B = 16;
    bfile_struct* h = bfile_Open(path.c_str(), B, nullptr, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(Put(h, "a", Pattern(40, 1)));   // blocks 1..3
    ASSERT_TRUE(Put(h, "b", Pattern(5, 2)));    // block 4
    bfile_Close(h);
    const std::string good = Slurp(path);
    // Takes the file by value, so the intact copy stays unchanged for the next case. Five
    // characters replace five, so later offsets do not move.
    auto setField = [&](std::string f, long at, int v) {
        char t[6];
        snprintf(t, sizeof t, "% 5d", v);
        f.replace(at, 5, t);
        return f;
    };
    auto hdr = [&](int n) { return 61L + n * (B + 18); };
    std::string bad = Scratch("bad.blk");

    struct Case { const char* what; std::string file; bool opens; };
    std::string farDir = good;
    // The line for "a" is 13 bytes and lies whole within block 0's 16 data bytes, so the search
    // finds it unbroken by a block header.
    farDir.replace(farDir.find("    1    7 a\n"), 13, "   99    7 a\n");
    std::string zeroDir = good;
    zeroDir.replace(zeroDir.find("    1    7 a\n"), 13, "    0    7 a\n");
    const Case opens[] = {
        {"not a block file", std::string(200, 'x'), false},
        {"too short", good.substr(0, 60), false},
        {"block size 0", setField(good, 50, 0), false},
        {"free head outside", setField(good, 55, 50), false},
        {"free head at the directory", setField(good, 55, 0), false},
        {"directory entry outside", farDir, false},
        {"directory entry at the directory", zeroDir, false},
        {"directory chain outside", setField(good, hdr(0) + 12, 77), false},
        {"intact", good, true},
    };
    for (const Case& c : opens) {
        Spit(bad, c.file);
        // Opened read-only, which shows that the free list and directory links are checked even
        // when nothing will be allocated.
        h = bfile_Open(bad.c_str(), B, nullptr, 1);
        EXPECT_EQ(h != nullptr, c.opens) << c.what;
        if (h) bfile_Close(h);
    }

    // an entry's chain pointing outside, looping, or counting past the block
    const struct { const char* what; std::string file; } reads[] = {
        {"next outside", setField(good, hdr(2) + 12, 40)},
        {"loop", setField(good, hdr(3) + 12, 1)},
        {"used past the block", setField(good, hdr(2) + 7, 17)},
    };
    for (const auto& c : reads) {
        Spit(bad, c.file);
        h = bfile_Open(bad.c_str(), B, nullptr, 1);
        // Damage inside an entry's chain does not stop the file from opening; it is met while
        // reading.
        ASSERT_NE(h, nullptr) << c.what;
        ASSERT_EQ(bfile_OpenBlock(h, "a", 0), 1);
        char buf[200];
        unsigned total = 0, n;
        // The limit of 100 calls turns an endless loop into a failure. A full 80 bytes need 12
        // calls of 7 bytes, far below it.
        int calls = 0;
        while ((n = bfile_Read(h, buf, 7)) > 0 && ++calls < 100) total += n;
        EXPECT_LT(calls, 100) << c.what;
        EXPECT_LE(total, 5u * B) << c.what;   // never more blocks than the file has
        bfile_Close(h);
    }

    // a free list that points outside or loops: the file is refused, so no
    // block still in use is ever handed out from it
    Spit(bad, good);
    h = bfile_Open(bad.c_str(), B, nullptr, 0);
    ASSERT_NE(h, nullptr);
    // "a" shrinks from three blocks to one. The cases below then alter the next fields of blocks 2
    // and 3, which form the free list.
    ASSERT_TRUE(Put(h, "a", "x"));   // blocks 2 and 3 become free: 2 -> 3
    EXPECT_EQ(h->freehead, 2);
    bfile_Close(h);
    const std::string freed = Slurp(bad);
    const struct { const char* what; std::string file; bool opens; } lists[] = {
        {"next outside", setField(freed, hdr(2) + 12, 60), false},
        {"two-block loop", setField(freed, hdr(3) + 12, 2), false},
        {"one-block loop", setField(freed, hdr(2) + 12, 2), false},
        {"into the directory", setField(freed, hdr(3) + 12, 0), false},
        {"intact", freed, true},
    };
    for (const auto& c : lists) {
        Spit(bad, c.file);
        for (int ro = 0; ro < 2; ro++) {
            h = bfile_Open(bad.c_str(), B, nullptr, ro);
            EXPECT_EQ(h != nullptr, c.opens) << c.what;
            if (h) bfile_Close(h);
        }
    }
    // the intact list hands out 2 then 3, then grows the file
    h = bfile_Open(bad.c_str(), B, nullptr, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(bfile_NewBlock(h), 2);
    EXPECT_EQ(bfile_NewBlock(h), 3);
    EXPECT_EQ(h->freehead, BFILE_NONE);
    bfile_Close(h);
}
