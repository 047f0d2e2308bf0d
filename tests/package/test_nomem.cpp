// Out of memory inside the engine's containers comes back as the engine's error result, never
// as an exception: operator new is replaced here and made to fail around one call at a time.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bundle.h"
#include "install_testutil.h"
#include "package/pack_engine.h"

namespace {
bool failNew = false;   // every operator new throws while set
int newCalls = 0;       // operator new calls while set
}  // namespace

void* operator new(size_t n)
{
    if (failNew) {
        newCalls++;
        throw std::bad_alloc();
    }
    void* p = malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
// The replaced pair allocates with malloc and frees with free; GCC sees only new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { ::operator delete(p); }

using namespace testutil;

namespace {

std::string FixtureDir(const std::string& name) { return BuildDir() + "\\generated\\tests\\install\\" + name; }

class TestEngine : public PackEngine {
public:
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override { return true; }
};

// Runs f with operator new failing; the call must not throw, and new must have been asked.
template <class F>
bool WithoutMemory(F f)
{
    newCalls = 0;
    failNew = true;
    bool result = true;
    bool threw = false;
    try {
        result = f();
    } catch (...) {
        threw = true;
    }
    failNew = false;
    EXPECT_FALSE(threw) << "an exception left the engine";
    EXPECT_GT(newCalls, 0) << "the call needed no allocation: the test shows nothing";
    return result;
}

class NoMemory : public ::testing::Test {
protected:
    PackBundle bundle;
    std::string dir;
    void Load(const char* fixture)
    {
        std::string err;
        ASSERT_TRUE(bundle.Load(FixtureDir(fixture) + "\\packages.bundle", &err)) << err;
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = Scratch("package_test_nomem", t->name());
    }
};

TEST_F(NoMemory, UpdateScanFailsAndKeepsThePackageFile)
{
    ASSERT_NO_FATAL_FAILURE(Load("small_file"));
    std::string pkg = dir + "setup_varn_online.bin";
    ASSERT_TRUE(CopyFileA((FixtureDir("small_file") + "\\setup_varn_online.bin").c_str(), pkg.c_str(), FALSE));
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(ReadBytes(pkg, &before));
    TestEngine e;
    EXPECT_FALSE(WithoutMemory([&] {
        return e.UpdatePackage(bundle.List(), pkg.c_str(), "https://127.0.0.1:9/installer", "s", "c", "d");
    }));
    EXPECT_STREQ(e.FirstError(), "Not enough memory");
    ASSERT_TRUE(ReadBytes(pkg, &after));
    EXPECT_TRUE(after == before);
    // The public scan answers the same way.
    FILE* f = fopen(pkg.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    OnlineIndex::PackSourceList list;
    TestEngine s;
    EXPECT_FALSE(WithoutMemory([&] { return s.ScanPackageStream(f, list); }));
    fclose(f);
    EXPECT_STREQ(s.FirstError(), "Not enough memory");
    EXPECT_TRUE(list.empty());
}

TEST_F(NoMemory, InstallAndCompareFail)
{
    ASSERT_NO_FATAL_FAILURE(Load("small_inline"));
    TestEngine e;
    ASSERT_TRUE(e.SetDestination(1, (dir + "d1\\").c_str(), 0)) << e.FirstError();
    ASSERT_TRUE(e.SetDestination(2, (dir + "d2\\").c_str(), 0)) << e.FirstError();
    EXPECT_FALSE(WithoutMemory([&] { return e.InstallPackage(bundle.List()[0], false, false, false, false); }));
    EXPECT_STREQ(e.FirstError(), "Not enough memory");

    // With memory the install works; then each compare runs out.
    e.ClearErrors();
    ASSERT_TRUE(e.InstallPackage(bundle.List()[0], false, false, false, false)) << e.FirstError();
    EXPECT_FALSE(WithoutMemory([&] { return e.VerifyPackage(bundle.List()[0], false); }));
    EXPECT_STREQ(e.FirstError(), "Not enough memory");
    e.ClearErrors();
    const uint8_t* data = nullptr;
    uint32_t size = 0, fileTime = 0;
    ASSERT_TRUE(e.FindEntry("a.txt", &data, &size, nullptr, &fileTime, nullptr));
    std::string path = dir + "d1\\a.txt";
    ASSERT_TRUE(e.CompareInstalledFile(path.c_str(), data, size, true, fileTime, false)) << e.FirstError();
    EXPECT_FALSE(WithoutMemory([&] { return e.CompareInstalledFile(path.c_str(), data, size, true, fileTime, false); }));
    EXPECT_STREQ(e.FirstError(), "Not enough memory");
}

}  // namespace
