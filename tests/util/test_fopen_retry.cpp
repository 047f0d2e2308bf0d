// Shared-mode opening with retries against a handle held by someone else.
#include <gtest/gtest.h>

#include <share.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>

#include "util/fopen_retry.h"

namespace {

// Opens one small file through fopen_retry and fsopen_retry while another handle holds it, to see
// when the open is refused, retried or granted. The fixture makes a fresh folder and file for each
// test, and hold() plays the other user with a chosen share mode. Most tests run against the real
// file system and real pauses; the counting test swaps the open and pause function pointers for
// its own and must put them back.
const std::string kDir = "T:\\util_test_fopen_retry";

class FopenRetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error code overload keeps remove_all from throwing; a folder left over from an
        // earlier run would make CreateDirectoryA fail.
        std::error_code ec;
        std::filesystem::remove_all(kDir, ec);
        ASSERT_TRUE(CreateDirectoryA(kDir.c_str(), nullptr));
        path_ = kDir + "\\held.txt";
        FILE* f = fopen(path_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("content", f);
        fclose(f);
    }
    // Asks for write access too, so even with full sharing a later open that denies writers
    // conflicts with this handle. The caller closes it.
    HANDLE hold(DWORD share)
    {
        return CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string path_;
};

}  // namespace

TEST_F(FopenRetry, HeldWithoutSharingIsRefused)
{
    HANDLE h = hold(0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fopen_retry(path_.c_str(), "r"), nullptr);
    EXPECT_EQ(fsopen_retry(path_.c_str(), "r", _SH_DENYNO), nullptr);
    CloseHandle(h);
}

// The attempts counted through the open and pause calls: 63 opens, each failure
// followed by a 16 ms pause; a success ends the retries at once.
namespace {
int opens, failFirst, lastShare;
std::string pauses;
// Fails the first failFirst calls and then really opens: with failFirst 4, the fifth call gives
// the stream.
FILE* countingOpen(const char* name, const char* mode, int share)
{
    opens++;
    lastShare = share;
    return opens <= failFirst ? nullptr : _fsopen(name, mode, share);
}
void countingPause(unsigned long ms)
{
    pauses += std::to_string(ms) + " ";
}
std::string Pauses(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "16 ";
    return s;
}
}  // namespace

TEST_F(FopenRetry, CountsAttemptsAndPauses)
{
    struct Row {
        int failFirst;
        bool opened;
        int opens;
    };
    // 62 failures still succeed on the 63rd and last attempt; 1000 is simply more than the
    // attempts there are.
    const Row rows[] = {{1000, false, 63}, {62, true, 63}, {4, true, 5}, {0, true, 1}};
    auto savedOpen = fopen_retry_open;
    auto savedPause = fopen_retry_pause;
    fopen_retry_open = countingOpen;
    fopen_retry_pause = countingPause;
    for (const Row& r : rows) {
        opens = 0;
        lastShare = -1;
        pauses.clear();
        failFirst = r.failFirst;
        FILE* f = fopen_retry(path_.c_str(), "r");
        EXPECT_EQ(f != nullptr, r.opened) << r.failFirst;
        if (f)
            fclose(f);
        EXPECT_EQ(opens, r.opens) << r.failFirst;
        // The last failure is followed by a pause as well, so a refused open has 63 pauses, while
        // one that succeeds on attempt 5 has 4.
        EXPECT_EQ(pauses, Pauses(r.opened ? r.opens - 1 : r.opens)) << r.failFirst;
        EXPECT_EQ(lastShare, _SH_DENYWR);
    }
    opens = 0;
    failFirst = 1000;
    EXPECT_EQ(fsopen_retry(path_.c_str(), "r", _SH_DENYNO), nullptr);
    EXPECT_EQ(opens, 63);
    EXPECT_EQ(lastShare, _SH_DENYNO);
    fopen_retry_open = savedOpen;
    fopen_retry_pause = savedPause;
}

TEST_F(FopenRetry, ReleasedAfterAWhileOpens)
{
    HANDLE h = hold(0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // 250 ms is well inside the retry time of 63 pauses of 16 ms, about one second.
    std::thread releaser([h] {
        Sleep(250);
        CloseHandle(h);
    });
    FILE* f = fopen_retry(path_.c_str(), "r");
    // Joined before the assertion, because leaving the test with a joinable std::thread would end
    // the process.
    releaser.join();
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    EXPECT_NE(fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "content");
    fclose(f);
}

TEST_F(FopenRetry, ShareModeDecides)
{
    // Another writer allows sharing: deny-write cannot be granted, deny-none can.
    HANDLE h = hold(FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fopen_retry(path_.c_str(), "r"), nullptr);
    FILE* f = fsopen_retry(path_.c_str(), "r", _SH_DENYNO);
    ASSERT_NE(f, nullptr);
    fclose(f);
    CloseHandle(h);

    // Our deny-write stream keeps other writers out.
    f = fopen_retry(path_.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Shares everything itself, so a refusal can only come from the stream's deny-write mode.
    HANDLE w = CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(w, INVALID_HANDLE_VALUE);
    if (w != INVALID_HANDLE_VALUE)
        CloseHandle(w);
    fclose(f);
    EXPECT_EQ(fopen_retry((kDir + "\\missing\\x.txt").c_str(), "r"), nullptr);
}
