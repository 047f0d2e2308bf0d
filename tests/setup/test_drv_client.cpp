// The driver client's requests through recorders of CreateFileA and
// DeviceIoControl (no driver loads under Wine): codes, sizes, inputs,
// results, and the reopening after a failed request 3.
#include "setup/sys/drv_client.h"
#include "setup/sys/sys_bind.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct Io {
    DWORD code, in_size, out_size;
    std::vector<unsigned char> in;
};
std::vector<Io> ios;
// The opened names and the handles given out are not cleared between tests, because the client
// keeps its device open from one test to the next. Later tests therefore compare with a count
// taken at their start.
std::vector<std::string> opened;
std::vector<HANDLE> devices;
DWORD failing_code;  // requests of this code fail (0: none)
unsigned out_pattern[3] = {0x11111111, 0x22222222, 0x33333333};

HANDLE WINAPI rec_create(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                         DWORD disposition, DWORD flags, HANDLE tmpl)
{
    // Only device paths are answered here; an ordinary file name goes on to the real function.
    if (strncmp(name, "\\\\.\\", 4) != 0)
        return CreateFileA(name, access, share, sa, disposition, flags, tmpl);
    opened.push_back(name);
    // An event is a real kernel handle, so the client can close it like a device, and SetEvent can
    // tell later whether it did.
    HANDLE h = CreateEventA(NULL, FALSE, FALSE, NULL);
    devices.push_back(h);
    return h;
}

BOOL WINAPI rec_io(HANDLE, DWORD code, LPVOID in, DWORD in_size, LPVOID out, DWORD out_size,
                   LPDWORD returned, LPOVERLAPPED overlapped)
{
    if (overlapped)
        return FALSE;
    const unsigned char* bytes = static_cast<const unsigned char*>(in);
    // Recorded before the failure is decided, so a refused request shows in the list too.
    ios.push_back({code, in_size, out_size, std::vector<unsigned char>(bytes, bytes + in_size)});
    if (code == failing_code)
        return FALSE;
    // The answer is cut to the caller's buffer: 4 bytes get 0x11111111 alone, 8 bytes the first
    // two words, 12 bytes all three.
    memcpy(out, out_pattern, out_size < sizeof out_pattern ? out_size : sizeof out_pattern);
    *returned = out_size;
    return TRUE;
}

// Bind hook: it is given a function's name and real address and returns the address to use, so all
// but these two names stay real.
FARPROC recorders(const char* name, FARPROC real)
{
    if (!strcmp(name, "CreateFileA"))
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(rec_create));
    if (!strcmp(name, "DeviceIoControl"))
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(rec_io));
    return real;
}

// Reads an input as 32-bit words. A rest shorter than 4 bytes is dropped, so the 3 bytes of "abc"
// would give no word.
std::vector<unsigned> words(const Io& io)
{
    std::vector<unsigned> w(io.in.size() / 4);
    memcpy(w.data(), io.in.data(), w.size() * 4);
    return w;
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ios.clear();
        failing_code = 0;
        // Set again for each test, since one of them changes this word to 0 to make request 6
        // fail.
        out_pattern[2] = 0x33333333;
        sys_SetBindHook(recorders);
    }
    void TearDown() override { sys_SetBindHook(NULL); }
};

// Runs first, with no device open yet.
TEST_F(Driver, TooLongFolderOpensNothing)
{
    // With 255 characters the call must fail before any device name is tried. The empty list
    // proves that only while no earlier test has opened the device.
    EXPECT_FALSE(drv_Open(std::string(255, 'f').c_str()));
    EXPECT_TRUE(opened.empty());
}

TEST_F(Driver, OpensTheDeviceByName)
{
    EXPECT_TRUE(drv_Open(NULL));
    EXPECT_EQ(opened, std::vector<std::string>{"\\\\.\\QZDRVHLP"});
    EXPECT_TRUE(drv_Open(NULL));  // open already: no second open
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Driver, PagesOfARange)
{
    // The range starts 837 bytes into page 18, and 837 + 8192 = 9029 bytes reach into a third
    // page, so the request carries first page 18 and count 3.
    EXPECT_EQ(drv_Control1(18 * 4096 + 837, 8192), 0x11111111u);
    EXPECT_EQ(drv_Control2(4096, 4096), 0x11111111u);
    // Two bytes across a page border: 4095 lies in page 0 and 4096 in page 1, so the count is 2.
    EXPECT_EQ(drv_Control2(4095, 2), 0x11111111u);
    ASSERT_EQ(ios.size(), 3u);
    EXPECT_EQ(ios[0].code, 1u);
    EXPECT_EQ(words(ios[0]), (std::vector<unsigned>{18, 3}));
    EXPECT_EQ(ios[1].code, 2u);
    EXPECT_EQ(words(ios[1]), (std::vector<unsigned>{1, 1}));
    EXPECT_EQ(words(ios[2]), (std::vector<unsigned>{0, 2}));
}

TEST_F(Driver, EveryCodeWithItsSizes)
{
    unsigned first = 0;
    drv_Record record = {};
    unsigned char twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(drv_Control1(0, 1), 0x11111111u);
    EXPECT_EQ(drv_Control2(0, 1), 0x11111111u);
    EXPECT_EQ(drv_Control3(7, 9), 0x11111111u);
    // Request 4 answers two words: the second is the return value and the first goes through the
    // pointer.
    EXPECT_EQ(drv_Control4(5, &first), 0x22222222u);
    EXPECT_EQ(first, 0x11111111u);
    EXPECT_EQ(drv_Control5(6), 0x11111111u);
    // The string is sent without its terminator, hence the input size of 3 in the table below.
    EXPECT_TRUE(drv_Control6("abc", &record));
    EXPECT_EQ(record.words[2], 0x33333333u);
    EXPECT_EQ(drv_Control7(twelve), 0x11111111u);
    struct {
        DWORD code, in, out;
    } sizes[] = {{1, 8, 4}, {2, 8, 4}, {3, 8, 4}, {4, 4, 8}, {5, 4, 4}, {6, 3, 12}, {7, 12, 4}};
    ASSERT_EQ(ios.size(), 7u);
    for (size_t i = 0; i < 7; i++) {
        EXPECT_EQ(ios[i].code, sizes[i].code);
        EXPECT_EQ(ios[i].in_size, sizes[i].in) << "code " << sizes[i].code;
        EXPECT_EQ(ios[i].out_size, sizes[i].out) << "code " << sizes[i].code;
    }
    EXPECT_EQ(words(ios[2]), (std::vector<unsigned>{7, 9}));
    EXPECT_EQ(words(ios[3]), std::vector<unsigned>{5});
    EXPECT_EQ(std::string(ios[5].in.begin(), ios[5].in.end()), "abc");
    EXPECT_EQ(ios[6].in, std::vector<unsigned char>(twelve, twelve + 12));

    // DeviceIoControl still succeeds here; the zero in the third word alone makes the call return
    // false.
    out_pattern[2] = 0;  // a record whose third word is 0
    EXPECT_FALSE(drv_Control6("abc", &record));
}

TEST_F(Driver, FailedRequestsGiveZero)
{
    size_t opens = opened.size();
    unsigned first = 77;
    drv_Record record;
    // Code 3 is left out because its failure closes the device, which would spoil the count of
    // opens; the next test covers it.
    for (DWORD code : {1u, 2u, 4u, 5u, 6u, 7u}) {
        failing_code = code;
        unsigned char twelve[12] = {};
        unsigned r = code == 1 ? drv_Control1(0, 1)
                   : code == 2 ? drv_Control2(0, 1)
                   : code == 4 ? drv_Control4(1, &first)
                   : code == 5 ? drv_Control5(1)
                   : code == 6 ? (unsigned)drv_Control6("x", &record)
                               : drv_Control7(twelve);
        EXPECT_EQ(r, 0u) << "code " << code;
    }
    // The caller's variable keeps its 77: a failed request 4 writes nothing through the pointer.
    EXPECT_EQ(first, 77u);
    EXPECT_EQ(opened.size(), opens) << "only request 3 closes the device";
}

TEST_F(Driver, FailedRequestThreeReopens)
{
    size_t opens = opened.size();
    failing_code = 3;
    EXPECT_EQ(drv_Control3(1, 2), 0u);
    HANDLE closed = devices.back();
    // SetEvent fails on a closed handle. This has to come before the next request, whose new event
    // might be given the same handle value.
    EXPECT_FALSE(SetEvent(closed)) << "the device handle was closed";
    failing_code = 0;
    // The next request opens the device again by itself, and the one after it uses that same
    // handle, so the count rises by one in all.
    EXPECT_EQ(drv_Control5(1), 0x11111111u);
    EXPECT_EQ(opened.size(), opens + 1);
    EXPECT_EQ(drv_Control5(1), 0x11111111u);
    EXPECT_EQ(opened.size(), opens + 1);
}

// Acts as a system that has no IsWow64Process, while the device functions stay recorded.
FARPROC no_wow64(const char* name, FARPROC real)
{
    return strcmp(name, "IsWow64Process") == 0 ? NULL : recorders(name, real);
}

TEST_F(Driver, CheckOpenRefusesEmulation)
{
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    // The expected answer follows the process the test runs in: refused when 32-bit code runs on a
    // 64-bit system, accepted otherwise.
    EXPECT_EQ(drv_CheckOpen(NULL), !wow64);
    sys_SetBindHook(no_wow64);
    EXPECT_TRUE(drv_CheckOpen(NULL));
}

TEST(DriverNop, AnswersOne) { EXPECT_EQ(drv_Nop(), 1); }

}  // namespace
