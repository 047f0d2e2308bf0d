// Shared-mode opening with retries against a handle held by someone else.
#include <gtest/gtest.h>

#include <share.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>

#include "util/fopen_retry.h"

namespace {

const std::string kDir = "T:\\util_test_fopen_retry";

class FopenRetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(kDir, ec);
        ASSERT_TRUE(CreateDirectoryA(kDir.c_str(), nullptr));
        path_ = kDir + "\\held.txt";
        FILE* f = fopen(path_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("content", f);
        fclose(f);
    }
    HANDLE hold(DWORD share)
    {
        return CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string path_;
};

}  // namespace

TEST_F(FopenRetry, HeldWithoutSharingIsRefusedAfterRetrying)
{
    HANDLE h = hold(0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD t0 = GetTickCount();
    FILE* f = fopen_retry(path_.c_str(), "r");
    DWORD spent = GetTickCount() - t0;
    EXPECT_EQ(f, nullptr);
    // 63 attempts with 16 ms pauses: it kept trying for most of a second.
    EXPECT_GE(spent, 600u);
    EXPECT_EQ(fsopen_retry(path_.c_str(), "r", _SH_DENYNO), nullptr);
    CloseHandle(h);
}

TEST_F(FopenRetry, ReleasedAfterAWhileOpens)
{
    HANDLE h = hold(0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::thread releaser([h] {
        Sleep(250);
        CloseHandle(h);
    });
    FILE* f = fopen_retry(path_.c_str(), "r");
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
    HANDLE w = CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(w, INVALID_HANDLE_VALUE);
    if (w != INVALID_HANDLE_VALUE)
        CloseHandle(w);
    fclose(f);
    EXPECT_EQ(fopen_retry((kDir + "\\missing\\x.txt").c_str(), "r"), nullptr);
}
