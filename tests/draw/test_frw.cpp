// Buffered reader and writer: buffer boundaries, end of data, FILE and block-file streams, short writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/bfile.h"
#include "draw/frw.h"

namespace {

// Drives the buffered reader and writer over real files, block-file entries and a fake sink, and
// compares the bytes that arrive with a known pattern. Helpers make a file and wrap its stream in
// an frw_struct; a test then opens a buffer (last argument 0 to read, 1 to write), moves data and
// checks the counts. Writers call frw_Flush to learn of a failure, then frw_CloseBuffer, and close
// the stream last, because pending bytes still need it. The one shared state is the frw_FileWrite
// hook, which PartialSink swaps and puts back.
std::string Scratch(const char* name)
{
    CreateDirectoryA("T:\\draw_frw", nullptr);
    std::string p = std::string("T:\\draw_frw\\") + name;
    DeleteFileA(p.c_str());
    return p;
}

// The i / 251 term keeps 256-byte stretches from repeating: byte 0 is 0, byte 256 is 1 and byte
// 1024 is 4. With i * 7 alone, a buffer delivered twice or skipped would compare equal.
std::vector<unsigned char> Pattern(size_t n)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++) v[i] = (unsigned char)(i * 7 + i / 251);
    return v;
}

// A file that can't be opened gives an empty vector, so the caller's comparison fails instead of
// the read crashing.
std::vector<unsigned char> Slurp(const std::string& path)
{
    std::vector<unsigned char> v;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return v;
    // Must be int: as an unsigned char it could not tell EOF from a data byte of 0xFF.
    int c;
    while ((c = fgetc(f)) != EOF) v.push_back((unsigned char)c);
    fclose(f);
    return v;
}

// Returns void because the ASSERT macros return from the enclosing function; a failure here leaves
// this helper but does not stop the calling test.
void WriteFile(const std::string& path, const std::vector<unsigned char>& data)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(data.data(), 1, data.size(), f), data.size());
    fclose(f);
}

// Zeroed fields mean a FILE stream with no buffer, so calls go unbuffered until frw_OpenBuffer.
// The FILE still belongs to the caller, who closes it.
frw_struct FileRw(FILE* f)
{
    frw_struct r{};
    r.file = f;
    return r;
}

}  // namespace

TEST(Frw, ReaderCrossesBufferAndEnds)
{
    std::string path = Scratch("r1500.bin");
    auto data = Pattern(1500);
    WriteFile(path, data);
    // chunk sizes that straddle the 1024-byte refill in different ways
    const std::vector<unsigned> chunks[] = {{1500}, {1, 1022, 2, 475}, {1024, 476}, {700, 700, 100}, {3000}};
    for (const auto& sizes : chunks) {
        FILE* f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        frw_struct r = FileRw(f);
        ASSERT_TRUE(frw_OpenBuffer(&r, 1024, 0));
        // A reader starts with pos equal to fill, which means nothing is buffered, so the first
        // read has to refill.
        EXPECT_EQ(r.pos, 1024);
        EXPECT_EQ(r.fill, 1024);
        std::vector<unsigned char> got;
        for (unsigned n : sizes) {
            std::vector<unsigned char> part(n);
            unsigned k = frw_Read(&r, part.data(), n);
            // Only the k bytes delivered count; the 3000-byte request gets 1500 and the rest of
            // part is padding.
            got.insert(got.end(), part.begin(), part.begin() + k);
        }
        EXPECT_EQ(got, data);
        unsigned char b[8];
        EXPECT_EQ(frw_Read(&r, b, 8), 0u);
        // 256 lies outside the byte range, so end of data can't be mistaken for a byte.
        EXPECT_EQ(frw_GetByte(&r), 256);
        frw_CloseBuffer(&r);
        EXPECT_EQ(r.buf, nullptr);
        fclose(f);
    }
}

TEST(Frw, GetByteAndSkip)
{
    std::string path = Scratch("skip.bin");
    auto data = Pattern(3000);
    WriteFile(path, data);
    // The same calls must give the same answers with and without a buffer.
    for (int buffered = 0; buffered < 2; buffered++) {
        FILE* f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        frw_struct r = FileRw(f);
        if (buffered) {
            ASSERT_TRUE(frw_OpenBuffer(&r, 1024, 0));
        }
        EXPECT_EQ(frw_GetByte(&r), data[0]);
        // A null destination discards the bytes but still counts them: 1 read plus 1500 skipped
        // puts the next byte at index 1501.
        EXPECT_EQ(frw_Read(&r, nullptr, 1500), 1500u);   // skip across a refill
        EXPECT_EQ(frw_GetByte(&r), data[1501]);
        unsigned char tail[2000];
        EXPECT_EQ(frw_Read(&r, tail, 2000), 3000u - 1502u);  // asks for more than is left
        EXPECT_EQ(memcmp(tail, &data[1502], 3000 - 1502), 0);
        EXPECT_EQ(frw_GetByte(&r), 256);
        EXPECT_EQ(frw_Read(&r, nullptr, 10), 0u);
        if (buffered) frw_CloseBuffer(&r);
        fclose(f);
    }
}

TEST(Frw, WriterCrossesBufferAndFlushesOnClose)
{
    std::string path = Scratch("w.bin");
    auto data = Pattern(5000);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    frw_struct w = FileRw(f);
    ASSERT_TRUE(frw_OpenBuffer(&w, 1024, 1));
    EXPECT_EQ(w.pos, 0);
    size_t at = 0;
    // The first two writes fill the buffer exactly, the third starts the next one, and 2047 more
    // end on 3072, again a boundary. After 900 the total is 3972, so the PutByte loop crosses 4096
    // by itself.
    const unsigned sizes[] = {1, 1023, 1, 2047, 900};
    for (unsigned n : sizes) {
        EXPECT_EQ(frw_Write(&w, &data[at], n), (int)n);
        at += n;
    }
    while (at < data.size()) ASSERT_EQ(frw_PutByte(&w, data[at++]), 1);
    EXPECT_TRUE(frw_Flush(&w));
    // The writer stays usable after a flush; these bytes reach the file only if frw_CloseBuffer
    // writes them out.
    EXPECT_EQ(frw_Write(&w, "0123456789", 10), 10);   // 10 pending at close
    frw_CloseBuffer(&w);
    EXPECT_EQ(w.buf, nullptr);
    EXPECT_EQ(w.size, 0);
    fclose(f);
    auto back = Slurp(path);
    data.insert(data.end(), {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    EXPECT_EQ(back, data);
}

TEST(Frw, UnbufferedWritesGoStraightThrough)
{
    std::string path = Scratch("u.bin");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // With no buffer opened there is nothing to flush or close, so fclose alone ends the test.
    frw_struct w = FileRw(f);
    EXPECT_EQ(frw_Write(&w, "abc", 3), 3);
    EXPECT_EQ(frw_PutByte(&w, 'd'), 1);
    fclose(f);
    auto back = Slurp(path);
    EXPECT_EQ(std::string(back.begin(), back.end()), "abcd");
}

// A flush the stream refuses fails the writer for good: nothing later reaches
// the stream, so no byte is written twice, and the caller sees the shortfall.
TEST(Frw, ShortFlushFailsTheWriter)
{
    std::string path = Scratch("ro.bin");
    WriteFile(path, {'k', 'e', 'e', 'p'});
    FILE* f = fopen(path.c_str(), "rb");  // every write falls short
    ASSERT_NE(f, nullptr);
    frw_struct w = FileRw(f);
    ASSERT_TRUE(frw_OpenBuffer(&w, 64, 1));
    auto data = Pattern(200);
    // These 10 bytes fit in the 64-byte buffer, so they are accepted before the stream has refused
    // anything.
    EXPECT_EQ(frw_Write(&w, data.data(), 10), 10);
    // 54 more fill the buffer, its flush writes 0 of 64: taken 54 + 0 - 64 < 0, so 0
    int r = frw_Write(&w, data.data(), 200);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(w.flags & FRW_FAILED);
    EXPECT_EQ(frw_Write(&w, data.data(), 10), 0);
    EXPECT_EQ(frw_PutByte(&w, 1), 0);
    EXPECT_FALSE(frw_Flush(&w));
    frw_CloseBuffer(&w);
    fclose(f);
    auto back = Slurp(path);
    EXPECT_EQ(std::string(back.begin(), back.end()), "keep");

    // a full buffer whose flush fails makes PutByte answer 0
    f = fopen(path.c_str(), "rb");
    // A fresh struct is needed, as the old one still carries FRW_FAILED.
    w = FileRw(f);
    ASSERT_TRUE(frw_OpenBuffer(&w, 4, 1));
    // Filling the buffer exactly does not flush it, so all 4 are accepted; the flush comes when
    // the next byte needs room.
    EXPECT_EQ(frw_Write(&w, "wxyz", 4), 4);
    EXPECT_EQ(frw_PutByte(&w, 'q'), 0);
    frw_CloseBuffer(&w);
    fclose(f);
}

// A stream that takes only `take` bytes of the write at which `cut` bytes
// have reached it, and everything before and after that write.
struct PartialSink {
    // The hook is a plain function pointer with no context argument, so the sink's state has to be
    // static.
    static std::vector<unsigned char> got;
    static size_t cut, take;
    static int calls;
    static size_t Write(const void* src, size_t size, size_t count, FILE*)
    {
        const unsigned char* p = (const unsigned char*)src;
        size_t n = size * count;
        calls++;
        // With cut 128 and take 40, two 64-byte flushes pass whole, then the third finds 128 bytes
        // in got and is cut to 40. With take 0 the size stays at cut, so further writes are
        // refused too. Cuts must fall on flush boundaries, and take may not exceed the write.
        if (got.size() <= cut && got.size() + n > cut) n = cut - got.size() + take;
        got.insert(got.end(), p, p + n);
        return n / size;
    }
    // Static state outlives each sink, so it is reset here before the hook goes in.
    PartialSink(size_t c, size_t t)
    {
        got.clear();
        cut = c;
        take = t;
        calls = 0;
        frw_FileWrite = Write;
    }
    // Restoring in the destructor also covers an ASSERT that leaves the test early.
    ~PartialSink() { frw_FileWrite = fwrite; }
};
std::vector<unsigned char> PartialSink::got;
size_t PartialSink::cut, PartialSink::take;
int PartialSink::calls;

// A flush the stream takes only part of: what reached the stream is a prefix
// of the data with no byte twice, later writes add nothing, and the caller
// sees the shortfall.
TEST(Frw, StreamThatTakesPartOfAFlushGetsNoByteTwice)
{
    std::string path = Scratch("partial.bin");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto data = Pattern(3000);
    // Each cut is a multiple of the 64-byte buffer, and the chunks run from single bytes, sent
    // through frw_PutByte, to 1000 bytes spanning many flushes.
    struct Case { size_t cut, take; unsigned chunk; } cases[] = {
        {128, 40, 100}, {0, 1, 64}, {960, 63, 7}, {64, 0, 1000}, {1984, 17, 1},
    };
    for (const Case& c : cases) {
        PartialSink sink(c.cut, c.take);
        frw_struct w = FileRw(f);
        ASSERT_TRUE(frw_OpenBuffer(&w, 64, 1));
        size_t told = 0, at = 0;
        while (at < data.size()) {
            unsigned n = (unsigned)std::min<size_t>(c.chunk, data.size() - at);
            int r = c.chunk == 1 ? frw_PutByte(&w, data[at]) : frw_Write(&w, &data[at], n);
            told += (size_t)r;
            // Advances by what was offered, not by what was taken, so the loop keeps writing after
            // the failure and would expose any byte that still got through.
            at += n;
        }
        // The failure came from an earlier flush, and this one still has to report it.
        EXPECT_FALSE(frw_Flush(&w));
        frw_CloseBuffer(&w);
        std::string what = "cut " + std::to_string(c.cut) + " take " + std::to_string(c.take);
        // Checked first, since the comparison below walks data for as many bytes as the sink
        // holds. The first case ends at 128 + 40 = 168.
        ASSERT_EQ(sink.got.size(), c.cut + c.take) << what;
        EXPECT_TRUE(std::equal(sink.got.begin(), sink.got.end(), data.begin())) << what;
        EXPECT_LT(told, data.size()) << what << ": the shortfall is not seen";
        // The buffer is closed by now, so a write would otherwise go straight to the stream. An
        // unchanged call count shows that the failure outlives the buffer and the stream isn't
        // even tried.
        int calls = sink.calls;
        EXPECT_EQ(frw_Write(&w, data.data(), 10), 0) << what;
        EXPECT_EQ(sink.calls, calls) << what;
    }
    // The final flush taken in part.
    {
        PartialSink sink(0, 5);
        frw_struct w = FileRw(f);
        ASSERT_TRUE(frw_OpenBuffer(&w, 64, 1));
        // 30 bytes fit in the buffer, so the flush makes the first stream write, and only 5 of
        // them get through.
        EXPECT_EQ(frw_Write(&w, data.data(), 30), 30);
        EXPECT_FALSE(frw_Flush(&w));
        EXPECT_EQ(frw_PutByte(&w, 'x'), 0);
        frw_CloseBuffer(&w);
        EXPECT_EQ(sink.got, std::vector<unsigned char>(data.begin(), data.begin() + 5));
    }
    fclose(f);
}

TEST(Frw, FinalFlushFailureIsReported)
{
    std::string path = Scratch("ro2.bin");
    WriteFile(path, {'z'});
    FILE* f = fopen(path.c_str(), "rb");
    frw_struct w = FileRw(f);
    ASSERT_TRUE(frw_OpenBuffer(&w, 1024, 1));
    EXPECT_EQ(frw_Write(&w, "pending", 7), 7);
    // The write above succeeded in full, so this flush is where the loss shows; it has to come
    // before frw_CloseBuffer.
    EXPECT_FALSE(frw_Flush(&w));
    frw_CloseBuffer(&w);
    fclose(f);
}

TEST(Frw, BlockFileEntryRoundTrip)
{
    std::string path = Scratch("entry.blk");
    bfile_struct* h = bfile_Open(path.c_str(), 100, nullptr, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(bfile_OpenBlock(h, "pic", 666), 1);
    frw_struct w{};
    w.flags = FRW_BFILE;
    w.bfile = h;
    ASSERT_TRUE(frw_OpenBuffer(&w, 256, 1));
    auto data = Pattern(1000);
    // 300 bytes overrun the 256-byte buffer, so one flush happens inside the write and the second
    // write starts with a partly filled buffer.
    EXPECT_EQ(frw_Write(&w, data.data(), 300), 300);
    EXPECT_EQ(frw_Write(&w, &data[300], 700), 700);
    EXPECT_TRUE(frw_Flush(&w));
    frw_CloseBuffer(&w);
    bfile_Close(h);

    h = bfile_Open(path.c_str(), 0, nullptr, 1);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(bfile_OpenBlock(h, "pic", 0), 1);
    frw_struct r{};
    r.flags = FRW_BFILE;
    r.bfile = h;
    ASSERT_TRUE(frw_OpenBuffer(&r, 256, 0));
    std::vector<unsigned char> back(1200);
    // The entry's end acts as end of data: 1200 are asked for and 1000 arrive.
    EXPECT_EQ(frw_Read(&r, back.data(), 1200), 1000u);
    back.resize(1000);
    EXPECT_EQ(back, data);
    EXPECT_EQ(frw_GetByte(&r), 256);
    frw_CloseBuffer(&r);

    // the handle is read-only: a flush into it fails the writer
    ASSERT_EQ(bfile_OpenBlock(h, "pic", 0), 1);
    w = frw_struct{};
    w.flags = FRW_BFILE;
    w.bfile = h;
    ASSERT_TRUE(frw_OpenBuffer(&w, 16, 1));
    // 40 bytes don't fit in 16, so the write itself must flush and meets the refusal.
    EXPECT_LT(frw_Write(&w, data.data(), 40), 40);
    EXPECT_EQ(frw_Write(&w, data.data(), 1), 0);
    frw_CloseBuffer(&w);
    bfile_Close(h);
}

TEST(Frw, RemainingCountsBufferAndStream)
{
    std::string path = Scratch("rem.bin");
    WriteFile(path, Pattern(1500));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    frw_struct r = FileRw(f);
    // Unbuffered, the count comes from the stream alone.
    EXPECT_EQ(frw_Remaining(&r), 1500);
    ASSERT_TRUE(frw_OpenBuffer(&r, 1024, 0));
    unsigned char b[1100];
    EXPECT_EQ(frw_Read(&r, b, 100), 100u);
    EXPECT_EQ(frw_Remaining(&r), 1400);   // 924 buffered, 476 in the file
    EXPECT_EQ(frw_Read(&r, b, 1100), 1100u);
    // The read used the 924 buffered bytes and 176 of the refill, leaving 300 of the 476.
    EXPECT_EQ(frw_Remaining(&r), 300);
    EXPECT_EQ(frw_Read(&r, b, 1000), 300u);
    EXPECT_EQ(frw_Remaining(&r), 0);
    frw_CloseBuffer(&r);
    fclose(f);

    std::string bpath = Scratch("rem.blk");
    bfile_struct* h = bfile_Open(bpath.c_str(), 50, nullptr, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(bfile_OpenBlock(h, "e", 0), 1);
    ASSERT_EQ(bfile_Write(h, Pattern(333).data(), 333), 1);
    // Opening the entry again goes back to its start; the full 333 bytes are then left to read.
    ASSERT_EQ(bfile_OpenBlock(h, "e", 0), 1);
    frw_struct e{};
    e.flags = FRW_BFILE;
    e.bfile = h;
    EXPECT_EQ(frw_Remaining(&e), 333);
    EXPECT_EQ(frw_Read(&e, b, 120), 120u);
    EXPECT_EQ(frw_Remaining(&e), 213);
    bfile_Close(h);
}
