// Shell folders against SHGetFolderPathW, Quick Launch, and folder trees.
#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_folder.h"
#include "setup/sys/sys_link.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

namespace {

// Compares the shell-folder getters with what SHGetFolderPathW answers, and checks the folder-tree
// maker by the attributes of the folders it leaves on disk. folder_of supplies the expected path,
// and trimmed removes a trailing backslash from the getter's answer before the two are compared.
// Failures are brought about through sys_SetBindHook: a hook receives a function's name and real
// address and returns the address to use, or NULL for a missing function. A hook stays set until
// it is replaced, so the tests that set one end by setting NULL.
std::string folder_of(int csidl)
{
    WCHAR wide[MAX_PATH];
    if (SHGetFolderPathW(NULL, csidl, NULL, SHGFP_TYPE_CURRENT, wide) != S_OK)
        return "";
    // An ANSI code page can need two bytes for one wide character, hence twice MAX_PATH.
    char path[MAX_PATH * 2];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, path, sizeof path, NULL, NULL);
    return path;
}

struct Wrapper {
    std::string (*fn)();
    int csidl;
};

const Wrapper wrappers[] = {
    {sys_GetStartupFolder, 7},          {sys_GetCommonStartupFolder, 24},
    {sys_GetDesktopFolder, 16},         {sys_GetCommonDesktopFolder, 25},
    {sys_GetCDBurnAreaFolder, 59},      {sys_GetAppDataFolder, 26},
    {sys_GetCommonAppDataFolder, 35},   {sys_GetCommonDocumentsFolder, 46},
    {sys_GetLocalAppDataFolder, 28},    {sys_GetProgramsFolder, 2},
    {sys_GetProgramFilesFolder, 38},    {sys_GetPersonalFolder, 5},
    {sys_GetPrintHoodFolder, 27},       {sys_GetNetHoodFolder, 19},
    {sys_GetSystemFolder, 37},          {sys_GetMyPicturesFolder, 39},
    {sys_GetCommonPicturesFolder, 54},
};

// Wine's item list of the documents folder gives the path with a trailing
// backslash, which SHGetFolderPathW leaves off.
std::string trimmed(std::string path)
{
    // The length test keeps a drive root whole: "C:\" has 3 characters and stays as it is, while
    // "C:\Users\" loses its last one.
    if (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

TEST(ShellFolder, EveryWrapperIsTheShellsFolder)
{
    for (const Wrapper& w : wrappers) {
        // An empty answer from folder_of means the shell gave no such folder, and the getters must
        // then be empty too.
        std::string want = folder_of(w.csidl);
        EXPECT_EQ(trimmed(w.fn()), want) << "folder " << w.csidl;
        EXPECT_EQ(trimmed(sys_GetShellFolder(w.csidl)), want) << "folder " << w.csidl;
    }
    // The prefix has these; an empty answer would hide a broken look-up.
    EXPECT_FALSE(sys_GetDesktopFolder().empty());
    EXPECT_FALSE(sys_GetAppDataFolder().empty());
    EXPECT_FALSE(sys_GetCommonDesktopFolder().empty());
}

TEST(ShellFolder, UnknownNumberIsEmpty)
{
    EXPECT_EQ(sys_GetShellFolder(0x7E), "");
    EXPECT_EQ(sys_GetShellFolder(-1), "");
}

TEST(ShellFolder, QuickLaunchUnderAppData)
{
    EXPECT_EQ(sys_GetQuickLaunchFolder(),
              folder_of(CSIDL_APPDATA) + "\\Microsoft\\Internet Explorer\\Quick Launch");
}

// The item-list look-up fails for the application-data folder only.
HRESULT WINAPI no_appdata(HWND owner, int csidl, LPITEMIDLIST* out)
{
    // Other folder numbers go on to the real function, so the rest of the look-ups keep working
    // while this hook is set.
    if (csidl == CSIDL_APPDATA) {
        *out = NULL;
        return E_FAIL;
    }
    return SHGetSpecialFolderLocation(owner, csidl, out);
}

FARPROC no_appdata_hook(const char* name, FARPROC real)
{
    if (strcmp(name, "SHGetSpecialFolderLocation") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(no_appdata));
    return real;
}

FARPROC missing_hook(const char*, FARPROC) { return NULL; }

TEST(ShellFolder, NoAppDataGivesNoQuickLaunch)
{
    sys_SetBindHook(no_appdata_hook);
    EXPECT_EQ(sys_GetAppDataFolder(), "");
    EXPECT_EQ(sys_GetQuickLaunchFolder(), "");
    // The desktop still resolves, which shows that the empty answers above come from the one
    // failing folder and not from the hook as such.
    EXPECT_EQ(sys_GetDesktopFolder(), folder_of(CSIDL_DESKTOPDIRECTORY));
    sys_SetBindHook(NULL);
}

std::string out_folder()
{
    const char* out = getenv("VARN_OUT_WIN");
    return out ? out : "C:\\varn-out";
}

TEST(DirectoryTree, NestedLevelsAllMade)
{
    std::string top = out_folder() + "\\tree";
    std::string deep = top + "\\one\\two words\\three";
    // The tree must not exist yet, or the calls below would prove nothing. The test leaves it on
    // disk, so another run needs a fresh output folder.
    ASSERT_EQ(GetFileAttributesA(top.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(sys_CreateDirectoryTree(deep.c_str()));
    for (const std::string& level :
         {top, top + "\\one", top + "\\one\\two words", deep}) {
        DWORD attr = GetFileAttributesA(level.c_str());
        EXPECT_NE(attr, INVALID_FILE_ATTRIBUTES) << level;
        EXPECT_TRUE(attr & FILE_ATTRIBUTE_DIRECTORY) << level;
    }
    // Existing already (the shell answers 183): still true.
    EXPECT_TRUE(sys_CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(sys_CreateDirectoryTree(top.c_str()));
}

TEST(DirectoryTree, UnmappedDriveFails)
{
    ASSERT_EQ(GetDriveTypeA("Q:\\"), (UINT)DRIVE_NO_ROOT_DIR);
    EXPECT_FALSE(sys_CreateDirectoryTree("Q:\\varn\\tree"));
}

TEST(DirectoryTree, MissingShellFunctionFails)
{
    std::string path = out_folder() + "\\unbound";
    sys_SetBindHook(missing_hook);
    EXPECT_FALSE(sys_CreateDirectoryTree(path.c_str()));
    EXPECT_EQ(sys_GetDesktopFolder(), "");
    sys_SetBindHook(NULL);
    // Checked on disk as well, since a false answer alone would not show that no folder was made.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
