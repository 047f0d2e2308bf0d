// Codec registration: the class key, the registration tool copied into the
// system folder and run from there, the folder-length limit, and the codec
// DLL (the fixture filter in place of the system's ir50_32.dll).
#include "setup/sys/codec_register.h"

#include "sys_testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char codec_key[] = "SOFTWARE\\Classes\\CLSID\\{1F73E9B1-8C3A-11D0-A3BE-00A0C9244436}";

void set_codec_key(bool present)
{
    if (present) {
        HKEY h;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, codec_key, 0, NULL, 0, KEY_WRITE, NULL, &h,
                                  NULL),
                  ERROR_SUCCESS);
        RegCloseKey(h);
    } else {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, codec_key);
    }
}

std::string system_folder()
{
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

// Where a program run from the system folder finds itself: under 64-bit
// Windows the 32-bit system folder's own path.
std::string system_self_folder()
{
    char folder[MAX_PATH];
    UINT n = GetSystemWow64DirectoryA(folder, MAX_PATH);
    return n && n < MAX_PATH ? std::string(folder) : system_folder();
}

// The lines a fixture logged, the log removed.
std::vector<std::string> take(const std::string& name)
{
    std::string path = test_OutFolder() + "\\" + name;
    std::vector<std::string> lines = test_ReadLines(path);
    DeleteFileA(path.c_str());
    return lines;
}

typedef std::vector<std::string> Lines;

// A folder holding the given tool as regcodec.exe ("" for none).
std::string tool_folder(const std::string& folder, const char* fixture_var)
{
    CreateDirectoryA(folder.c_str(), NULL);
    if (fixture_var) {
        std::string tool = test_FixturePath(fixture_var);
        EXPECT_TRUE(CopyFileA(tool.c_str(), (folder + "\\regcodec.exe").c_str(), FALSE)) << tool;
    }
    return folder;
}

// A folder of exactly length characters below C:\codec.
std::string long_folder(size_t length)
{
    std::string path = "C:\\codec";
    CreateDirectoryA(path.c_str(), NULL);
    while (path.size() < length) {
        size_t part = std::min<size_t>(100, length - path.size() - 1);
        path += "\\" + std::string(part, 'd');
        CreateDirectoryA(path.c_str(), NULL);
    }
    EXPECT_EQ(path.size(), length);
    return path;
}

TEST(Codec, RegisteredAlreadyRunsNothing)
{
    set_codec_key(true);
    std::string folder = tool_folder("C:\\codec_ok", "VARN_REGCODEC_OK");
    EXPECT_TRUE(codec_RunRegCodec(folder.c_str()));
    EXPECT_TRUE(codec_RegisterIr50Dll());
    EXPECT_EQ(take("regcodec.log"), Lines{});
    EXPECT_EQ(take("filters.log"), Lines{});
    EXPECT_FALSE(test_Exists(system_folder() + "\\regcodec.exe"));
    set_codec_key(false);
}

TEST(Codec, ToolRunsFromTheSystemFolder)
{
    set_codec_key(false);
    std::string copy = system_folder() + "\\regcodec.exe";
    Lines ran = {system_self_folder() + "\\regcodec.exe -blind"};
    std::string ok = tool_folder("C:\\codec_ok", "VARN_REGCODEC_OK");
    EXPECT_TRUE(codec_RunRegCodec(ok.c_str()));
    EXPECT_EQ(take("regcodec.log"), ran);
    EXPECT_FALSE(test_Exists(copy));

    std::string fail = tool_folder("C:\\codec_fail", "VARN_REGCODEC_FAIL");
    EXPECT_FALSE(codec_RunRegCodec(fail.c_str()));
    EXPECT_EQ(take("regcodec.log"), ran);
    EXPECT_FALSE(test_Exists(copy));

    std::string none = tool_folder("C:\\codec_none", NULL);
    EXPECT_FALSE(codec_RunRegCodec(none.c_str()));
    EXPECT_FALSE(codec_RunRegCodec(NULL));
    EXPECT_EQ(take("regcodec.log"), Lines{});
}

TEST(Codec, FolderLengthLimit)
{
    set_codec_key(false);
    // 247 characters and "\regcodec.exe" make 260: refused, nothing run.
    std::string too_long = tool_folder(long_folder(247), "VARN_REGCODEC_OK");
    EXPECT_FALSE(codec_RunRegCodec(too_long.c_str()));
    EXPECT_EQ(take("regcodec.log"), Lines{});
    std::string longest = tool_folder(long_folder(246), "VARN_REGCODEC_OK");
    EXPECT_TRUE(codec_RunRegCodec(longest.c_str()));
    EXPECT_EQ(take("regcodec.log"), Lines{system_self_folder() + "\\regcodec.exe -blind"});
}

TEST(Codec, CodecDllSelfRegisters)
{
    set_codec_key(false);
    EXPECT_TRUE(codec_RegisterIr50Dll());
    EXPECT_EQ(take("filters.log"), Lines{"ir50_32.dll register"});
}

}  // namespace
