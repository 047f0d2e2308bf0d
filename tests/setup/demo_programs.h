// The demo product's programs as the tests know them: the three filter
// modules with their class ids, the codec key, the registry paths.
#pragma once
#include <windows.h>
#include <string>

struct DemoFilter {
    const char* file;    // in the install folder
    const char* clsid;
};

static const DemoFilter kDemoFilters[] = {
    {"mryrend.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E101}"},
    {"qzbdump.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E102}"},
    {"qzxlat.ax", "{6D5A2E01-3C1B-4F7A-9E21-51A7C0D0E103}"},
};

static const char kDemoCodecKey[] = "SOFTWARE\\Classes\\CLSID\\{1F73E9B1-8C3A-11D0-A3BE-00A0C9244436}";

inline std::string demo_ClassKey(const DemoFilter& f) { return std::string("SOFTWARE\\Classes\\CLSID\\") + f.clsid; }

inline std::string demo_InstanceKey(const DemoFilter& f)
{
    return std::string("SOFTWARE\\Classes\\CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\") + f.clsid;
}

// A string value of an HKLM key ("" default value name: nullptr); false when missing.
inline bool demo_ReadString(const std::string& key, const char* name, std::string* out)
{
    char buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    *out = buffer;
    return true;
}

inline bool demo_KeyExists(const std::string& key)
{
    HKEY h;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// Removes the codec key and every filter registration: a clean machine.
inline void demo_ForgetRegistrations()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kDemoCodecKey);
    for (const DemoFilter& f : kDemoFilters) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, demo_ClassKey(f).c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, demo_InstanceKey(f).c_str());
    }
}
