// The clipboard against a second program that puts, reads and holds it with the plain Win32 calls.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "display/dd/clipboard.h"
#include "tests/display/clippeer.h"
#include "tests/display/win32_fixture.h"

namespace {

using namespace clippeer;

// Checks copy, paste and empty from both sides: a peer process puts or reads raw blocks as hex,
// and the functions under test must agree with it byte for byte. The clipboard is shared by the
// whole desktop, so each test first puts the content it relies on. The copy step is also tested
// without the clipboard, and one test swaps in counting allocation functions to follow who owns a
// block.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        testwin_MakeDisplay(testwin_Shared(L"varn clipboard", 10, 10, 120, 80));
        clipboard_SetApi(nullptr);
    }
    // The function table is global, so the counting functions of one test must not reach the next.
    void TearDown() override { clipboard_SetApi(nullptr); }
};

TEST_F(Clipboard, PasteSizesFollowTheBlock)
{
    ASSERT_EQ(peer("put a 41424300"), 0);
    char one[4] = {'x', 'x', 'x', 'x'};
    // With room for one character only the terminator fits: one[0] becomes 0 and one[1] keeps its
    // x.
    EXPECT_EQ(clipboard_paste(one, 1), 1u);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], 'x');

    std::string block(99, 'm');
    block += '\0';
    ASSERT_EQ(peer("put a " + hex(block.data(), 100)), 0);
    char big[300];
    memset(big, 'z', sizeof big);
    // The answer follows the block, 99 letters and a terminator, and not the 300 bytes offered.
    EXPECT_EQ(clipboard_paste(big, 300), 100u);
    EXPECT_EQ(std::string(big), std::string(99, 'm'));

    // 7 bytes of wide text: three whole units.
    ASSERT_EQ(peer("put w 61006200000041"), 0);
    wchar_t w[10];
    wmemset(w, L'z', 10);
    // 7 / 2 gives the units a, b and the terminator; the odd last byte is dropped.
    EXPECT_EQ(clipboard_paste(w, 10), 3u);
    EXPECT_STREQ(w, L"ab");
}

// Wine's clipboard terminates every text block it hands out, so the unterminated block a Windows
// program may leave is given to the paste's copy step directly.
TEST(ClipboardBlock, ABlockWithoutTerminatorKeepsItsLastUnit)
{
    const char block[4] = {'A', 'B', 'C', 'D'};
    // The answer is the smaller of n and the block's 4 units, whatever the text loses to the
    // terminator. With n = 5 there is room for a terminator after ABCD; with n = 4 it replaces the
    // D, yet the answer stays 4.
    struct Case {
        unsigned n, answer;
        const char* text;
    } cases[] = {{10, 4, "ABCD"}, {5, 4, "ABCD"}, {4, 4, "ABC"}, {2, 2, "A"}, {1, 1, ""}};
    for (const Case& c : cases) {
        char buf[12];
        memset(buf, 'z', sizeof buf);
        EXPECT_EQ(clipboard_TakeBlock(buf, c.n, block, 4), c.answer) << c.n;
        EXPECT_STREQ(buf, c.text) << c.n;
        // The first character past the n offered must keep its filler.
        EXPECT_EQ(buf[c.n], 'z') << c.n;
    }
    char untouched = 'z';
    EXPECT_EQ(clipboard_TakeBlock(&untouched, 0, block, 4), 0u);
    EXPECT_EQ(untouched, 'z');
    const wchar_t wide[3] = {L'a', L'b', L'c'};
    wchar_t w[10];
    wmemset(w, L'z', 10);
    EXPECT_EQ(clipboard_TakeBlock(w, 10, wide, 3), 3u);
    EXPECT_STREQ(w, L"abc");
    // A terminated block stops at its terminator.
    EXPECT_EQ(clipboard_TakeBlock(w, 10, L"x\0yz", 4), 4u);
    EXPECT_STREQ(w, L"x");
}

TEST_F(Clipboard, EightBitAndWideRoundTripsBothWays)
{
    std::string high;
    for (int c = 0x80; c <= 0xFF; c++)
        high += (char)c;
    ASSERT_TRUE(clipboard_copy(high.c_str(), (unsigned)high.size() + 1));
    EXPECT_EQ(peer_get('a'), std::to_string(high.size() + 1) + " " + hex(high.c_str(), high.size() + 1));

    // Reversed, so text left over from the copy above cannot pass for the peer's.
    std::string back(high.rbegin(), high.rend());
    ASSERT_EQ(peer("put a " + hex(back.c_str(), back.size() + 1)), 0);
    char buf[200];
    EXPECT_EQ(clipboard_paste(buf, sizeof buf), back.size() + 1);
    EXPECT_EQ(std::string(buf), back);

    const wchar_t wide[] = L"\u20ac\u4e2d\u0416\u03a9 \u00e9";
    ASSERT_TRUE(clipboard_copy(wide, (unsigned)wcslen(wide) + 1));
    // clipboard_copy counts characters while the peer reports bytes: 6 characters and a terminator
    // are 7 units, or 14 bytes.
    EXPECT_EQ(peer_get('w'), std::to_string(sizeof wide) + " " + hex(wide, sizeof wide));

    const wchar_t other[] = L"\u0628\u3042\u2603";
    ASSERT_EQ(peer("put w " + hex(other, sizeof other)), 0);
    wchar_t wbuf[20];
    EXPECT_EQ(clipboard_paste(wbuf, 20), 4u);
    EXPECT_STREQ(wbuf, other);
}

TEST_F(Clipboard, CopyOfNullEmpties)
{
    ASSERT_EQ(peer("put a 6869210000"), 0);
    EXPECT_TRUE(clipboard_copy((const char*)nullptr, 0));
    // A null text succeeds and leaves no text behind, so the paste below answers 0 and does not
    // touch its buffer.
    EXPECT_EQ(peer_get('a'), "none");
    char buf[8] = "keep";
    EXPECT_EQ(clipboard_paste(buf, 8), 0u);
    EXPECT_STREQ(buf, "keep");
    EXPECT_TRUE(clipboard_empty());
}

TEST_F(Clipboard, EveryCallFailsWhileAnotherProgramHoldsIt)
{
    ASSERT_EQ(peer("put a 686f6c6400"), 0);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "varn_clip_ready");
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "varn_clip_release");
    std::string cmd = "\"" + peer_path() + "\" hold varn_clip_ready varn_clip_release";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // Without this wait the calls below could run before the peer has the clipboard open, and
    // succeed.
    ASSERT_EQ(WaitForSingleObject(ready, 30000), WAIT_OBJECT_0);

    char buf[16] = "same";
    wchar_t wbuf[16] = L"same";
    EXPECT_EQ(clipboard_paste(buf, 16), 0u);
    EXPECT_EQ(clipboard_paste(wbuf, 16), 0u);
    EXPECT_FALSE(clipboard_copy("new", 4));
    EXPECT_FALSE(clipboard_copy(L"new", 4));
    EXPECT_FALSE(clipboard_copy((const char*)nullptr, 0));
    EXPECT_FALSE(clipboard_empty());
    EXPECT_STREQ(buf, "same");
    EXPECT_STREQ(wbuf, L"same");
    // A failed call must not leave the display window as the one holding the clipboard open.
    EXPECT_NE(GetOpenClipboardWindow(), dd_GetEmuPaintPtr()->window);

    SetEvent(release);
    // The peer must have let go before the clipboard is used again; its exit guarantees that.
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(ready);
    CloseHandle(release);
    // Nothing of ours is left open and the held text is untouched.
    EXPECT_EQ(peer_get('a'), "5 686f6c6400");
    EXPECT_EQ(clipboard_paste(buf, 16), 5u);
    EXPECT_STREQ(buf, "hold");
}

int allocs, frees;
bool refuse;
HGLOBAL WINAPI count_alloc(UINT f, SIZE_T n)
{
    allocs++;
    return GlobalAlloc(f, n);
}
HGLOBAL WINAPI count_free(HGLOBAL h)
{
    frees++;
    return GlobalFree(h);
}
// A refusal returns null without calling the system, so the block still belongs to the caller.
HANDLE WINAPI maybe_set(UINT f, HANDLE h) { return refuse ? nullptr : SetClipboardData(f, h); }

TEST_F(Clipboard, ARefusedBlockIsFreed)
{
    const clipboard_api api = {count_alloc, count_free, maybe_set};
    clipboard_SetApi(&api);
    // The refusing round comes first, so the accepted wide text is what the peer reads at the end.
    for (bool r : {true, false}) {
        SCOPED_TRACE(r);
        allocs = frees = 0;
        refuse = r;
        EXPECT_EQ(clipboard_copy("text", 5), !r);
        EXPECT_EQ(clipboard_copy(L"wide", 5), !r);
        EXPECT_EQ(allocs, 2);
        // Once SetClipboardData accepts a block the system owns it, and freeing it here would be
        // an error. Only the two refused blocks are freed.
        EXPECT_EQ(frees, r ? 2 : 0);
    }
    EXPECT_EQ(peer_get('w'), "10 77006900640065000000");
}

}  // namespace
