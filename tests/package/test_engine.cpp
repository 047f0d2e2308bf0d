// PackEngine defaults: state after construction, the default callbacks, and block-head scrambling.
#include <gtest/gtest.h>
#include <cstring>
#include <ctime>
#include "package/pack_engine.h"
#include "package/pack_settings.h"

namespace {

// Derives from PackEngine to read its inner state. The package file and its mode are reduced to
// yes or no.
class Probe : public PackEngine {
public:
    uint32_t StartTime() const { return startTime; }
    uint32_t OverallTotal() const { return overallTotal; }
    bool FileMode() const { return packageFileMode != 0; }
    bool PackageOpen() const { return packageFile != nullptr; }
    int32_t CachedIndex() const { return cachedIndex; }
};

TEST(PackEngine, StateAfterConstruction) {
    // The clock is read before and after construction, because the second may change in between
    // and an exact comparison would then fail.
    uint32_t before = (uint32_t)time(nullptr);
    Probe e;
    uint32_t after = (uint32_t)time(nullptr);
    EXPECT_GE(e.StartTime(), before);
    EXPECT_LE(e.StartTime(), after);
    EXPECT_FALSE(e.HasError());
    EXPECT_STREQ("", e.FirstError());
    EXPECT_STREQ("", e.LastError());
    EXPECT_EQ(0, e.EntryCount());
    EXPECT_EQ(nullptr, e.GetEntry(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, e.GetDestination(1));
    // The total starts at 1, the same value that ResetProgress(0) leaves.
    EXPECT_EQ(1u, e.OverallTotal());
    EXPECT_FALSE(e.FileMode());
    EXPECT_FALSE(e.PackageOpen());
    // INT_MAX rather than 0, as 0 is a real entry index.
    EXPECT_EQ(INT_MAX, e.CachedIndex());
    EXPECT_FALSE(e.IsActive());   // the log is off
}

TEST(PackEngine, DefaultCallbacks) {
    PackEngine e;
    // The default answers are the strict ones: false from WriteError or CompareMismatch makes an
    // install or verify fail instead of going on.
    EXPECT_FALSE(e.WriteError());
    EXPECT_FALSE(e.CompareMismatch());
    EXPECT_FALSE(e.ReadError());
    e.Status("text");
    e.Status(nullptr);
    // The numbers stand in the order of Progress's arguments, followed by the exact line expected.
    // In the first row 50 of 200 gives 25% and 1 of 3 gives 33%.
    struct Line {
        int ifile;
        uint32_t size, partDone, partTotal;
        int files;
        uint32_t done, total;
        const char* text;
    };
    const Line lines[] = {
        {3, 100, 50, 200, 7, 1, 3, "ifile: 3 size: 100 25% tot_ifile: 7 33%\n"},
        // Percentages in 64 bits: no overflow for large counters; part done may outgrow the total.
        {0, 0, 4000000000u, 4000000000u, 0, 3000000000u, 4000000000u, "ifile: 0 size: 0 100% tot_ifile: 0 75%\n"},
        {-1, 5, 90, 30, 2, 0, 1, "ifile: -1 size: 5 300% tot_ifile: 2 0%\n"},
        // A total of 0 gives 0% instead of a division by zero.
        {1, 2, 7, 0, 3, 9, 0, "ifile: 1 size: 2 0% tot_ifile: 3 0%\n"},
    };
    for (const Line& l : lines) {
        testing::internal::CaptureStdout();
        bool go = e.Progress(l.ifile, l.size, l.partDone, l.partTotal, l.files, l.done, l.total);
        fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(go);
        EXPECT_EQ(l.text, out);
    }
}

TEST(PackScramble, ChainedCallsEqualOneCall) {
    unsigned char one[166], three[166];
    for (int i = 0; i < 166; i++) one[i] = three[i] = (unsigned char)(i * 7 + 1);
    // A null position starts at the beginning of the table. The returned pointer is the next
    // unused table byte, which a following call can take up.
    const unsigned char* end = pack_XorTable(one, 166, nullptr);
    EXPECT_EQ(PackScrambleTable + 166, end);
    const unsigned char* t = pack_XorTable(three, 9, nullptr);
    // The pieces are 9, 129 and 28 bytes, 166 together, and each call gets the position that the
    // one before returned.
    t = pack_XorTable(three + 9, 129, t);
    t = pack_XorTable(three + 138, 28, t);
    EXPECT_EQ(end, t);
    EXPECT_EQ(0, memcmp(one, three, sizeof one));
    // XOR twice restores; XOR of zeros gives the table.
    pack_XorTable(one, 166, nullptr);
    for (int i = 0; i < 166; i++) EXPECT_EQ((unsigned char)(i * 7 + 1), one[i]);
    unsigned char zero[20] = {0};
    pack_XorTable(zero, 20, PackScrambleTable + 100);
    EXPECT_EQ(0, memcmp(zero, PackScrambleTable + 100, 20));
}

TEST(PackScramble, StopsAtTheTableEnd) {
    unsigned char buf[300];
    memset(buf, 0, sizeof buf);
    // Six table bytes are left from position 250, so only buf[0] to buf[5] change and the end
    // pointer comes back. The other bytes were 0 and must stay 0.
    const unsigned char* t = pack_XorTable(buf, sizeof buf, PackScrambleTable + 250);
    EXPECT_EQ(PackScrambleTable + 256, t);
    EXPECT_EQ(0, memcmp(buf, PackScrambleTable + 250, 6));
    for (size_t i = 6; i < sizeof buf; i++) EXPECT_EQ(0, buf[i]) << i;
}

}  // namespace
