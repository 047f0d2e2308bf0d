// Self-registration of fixture filter DLLs: one that registers a class key,
// one that fails, one without entry points and a file that is no DLL. The
// key left at the end is read from Linux by test_com_register_check.py.
#include "setup/sys/com_register.h"

#include "sys_testutil.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>
#include <vector>

namespace {

const char filter_key[] = "SOFTWARE\\Classes\\CLSID\\{5A1C0F00-7E57-4A1D-9C0D-0000000000F1}";

bool key_present()
{
    HKEY h;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, filter_key, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

std::string calls_log() { return test_OutFolder() + "\\filters.log"; }

std::vector<std::string> take_calls()
{
    std::vector<std::string> lines = test_ReadLines(calls_log());
    DeleteFileA(calls_log().c_str());
    return lines;
}

std::string not_a_dll()
{
    std::string path = test_OutFolder() + "\\notadll.ax";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD done;
    WriteFile(h, "not a DLL\r\n", 11, &done, NULL);
    CloseHandle(h);
    return path;
}

TEST(Register, EveryDllTriedAndTheKeyLeft)
{
    std::string ok = test_FixturePath("VARN_FILTER_OK"), fail = test_FixturePath("VARN_FILTER_FAIL"),
                none = test_FixturePath("VARN_FILTER_NOEXPORT"), bad = not_a_dll();
    ASSERT_FALSE(ok.empty() || fail.empty() || none.empty());
    DeleteFileA(calls_log().c_str());

    // The good one last: the failures before it do not stop it.
    const char* list[] = {fail.c_str(), none.c_str(), bad.c_str(), ok.c_str()};
    EXPECT_FALSE(com_RegisterServers(list, 4, true));
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"filter_fail.dll register",
                                                      "filter_ok.dll register"}));
    EXPECT_TRUE(key_present());

    const char* good[] = {ok.c_str()};
    EXPECT_TRUE(com_RegisterServers(good, 1, true));
    EXPECT_FALSE(com_RegisterServer(fail.c_str()));
    EXPECT_FALSE(com_RegisterServer(none.c_str()));
    EXPECT_FALSE(com_RegisterServer(bad.c_str()));
    EXPECT_FALSE(com_RegisterServer("C:\\no such filter.ax"));
    take_calls();

    EXPECT_TRUE(com_UnregisterServer(ok.c_str()));
    EXPECT_FALSE(key_present());
    EXPECT_FALSE(com_UnregisterServer(ok.c_str()));  // the DLL finds no key to remove
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"filter_ok.dll unregister",
                                                      "filter_ok.dll unregister"}));

    // Left registered for the check from Linux.
    EXPECT_TRUE(com_RegisterServer(ok.c_str()));
    EXPECT_TRUE(key_present());
}

// COM state of a fresh thread after a registration, by what CoInitializeEx
// answers then.
struct Probe {
    bool init_before;
    DWORD model;  // of the thread's own initialisation, and of the probe after
    bool result;
    HRESULT after;
};

DWORD WINAPI probe_thread(void* param)
{
    Probe* p = static_cast<Probe*>(param);
    if (p->init_before)
        CoInitializeEx(NULL, p->model);
    std::string ok = test_FixturePath("VARN_FILTER_OK");
    p->result = com_RegisterServer(ok.c_str());
    p->after = CoInitializeEx(NULL, p->model);
    if (SUCCEEDED(p->after))
        CoUninitialize();
    if (p->init_before)
        CoUninitialize();
    return 0;
}

Probe probe(bool init_before, DWORD model)
{
    Probe p = {init_before, model, false, E_FAIL};
    HANDLE t = CreateThread(NULL, 0, probe_thread, &p, 0, NULL);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    return p;
}

TEST(Register, OleInitialisedAndReleased)
{
    Probe fresh = probe(false, COINIT_APARTMENTTHREADED);
    EXPECT_TRUE(fresh.result);
    EXPECT_EQ(fresh.after, S_OK);  // nothing left initialised
    Probe sta = probe(true, COINIT_APARTMENTTHREADED);
    EXPECT_TRUE(sta.result);
    EXPECT_EQ(sta.after, S_FALSE);  // the thread's own initialisation kept
    Probe mta = probe(true, COINIT_MULTITHREADED);
    EXPECT_FALSE(mta.result);  // OLE needs a single-threaded apartment
    EXPECT_EQ(mta.after, S_FALSE);
}

}  // namespace
