// SetupVARN: the installer object, its window part and its package engine,
// and the installation steps it runs.
#pragma once
#include <windows.h>
#include <string>
#include "package/pack_engine.h"
#include "setup/setup_screen.h"
#include "setup/setup_switches.h"

using std::string;

// The product packages, and the last of the core ones.
enum { FIRST_PRODUCT_PACKAGE = 0, LAST_CORE_PACKAGE = 5, LAST_PRODUCT_PACKAGE = 17 };

// path opened for reading with deny-write and deny-delete sharing, never through a link.
HANDLE setup_HoldFile(const string& path);

// Window part first, then the engine. The steps reach the window only
// through the prompt interface (SetupPrompts), which the window implements.
class SetupVARN : public SetupScreen, public PackEngine {
public:
    // baseUrl: where online updates fetch the package file (".../installer").
    explicit SetupVARN(const char* baseUrl = "");

    // The whole run: switches, start-up, the menu or the quiet install, the
    // product start; the exit code.
    int Run(int argc, char** argv);

    bool Progress(int ifile, uint32_t size, uint32_t partDone, uint32_t partTotal, int totalFiles,
                  uint32_t overallDone, uint32_t overallTotal) override;
    bool CompareMismatch() override;
    void Status(const char* text) override;

    // Folder tree: mode 0 creates missing folders, mode 1 only checks them.
    bool MakeDirectories(const string& installFolder, int8_t mode);
    // Copies the configuration files into a time-stamped folder (destination 52).
    bool BackupConfiguration(const string& installFolder);
    // Preset packages 18 and 19; false for keepExisting asks first.
    bool ResetPresets(bool keepExisting);
    // buildText from the build date of qzb.exe in the descriptor's index.
    bool MakeBuildString(const PackDescriptor* descriptor);
    // "Setup Error" with the engine's first error text.
    void ShowFirstError();

    // folder\name held open for reading only, after its bytes matched its entry (destination 1) of
    // the product packages; INVALID_HANDLE_VALUE when it differs, cannot be opened, or (hasEntry
    // false) no package holds it.
    HANDLE HoldInstalledFile(const string& folder, const char* name, bool* hasEntry);

    void MakeShortcuts(const string& installFolder, const string& desktop, const string& quickLaunch,
                       bool setWallpaper, bool makeProductLinks);
    void Uninstall(const string& installFolder, const string& desktop, const string& quickLaunch);
    // Deletes files that earlier versions left in the install folder.
    void RemoveObsoleteFiles(const string& installFolder);

    // Memory size and speed warnings; false only after a memory error.
    bool CheckMemoryAndSpeed();

    const char* BuildText() const { return buildText; }

protected:
    char buildText[64];

    // Run state, set at start-up.
    const char* downloadBaseUrl;
    SetupSwitches switches;
    string packagePath;
    string desktop;
    string quickLaunch;
    char menuTitle[256];
    char scanText[256];
    char validateText[256];
    char downloadText[256];
    char installText[256];
    char installNoSysText[256];
    bool completed;   // the last install with system files got through
    static const uint32_t INPUT_CHECK_MS = 30;
    uint32_t lastInputCheck = 0;   // tick of the progress callback's last look at the input

    // The menu's actions; true for "Quit.".
    bool RunAction(int index);
    void InstallAction(bool withSystemFiles);
    void ReadmeAction();
    void ResetPresetsAction();
    void VerifyAction();
    bool UpdateFromServer();
    // The country file and the product's start through explorer; false when
    // the start failed.
    bool LaunchProduct();

    // A centred modal prompt without icon.
    void Prompt(const char* text, const char* title) { Notify(text, title, PROMPT_CENTRE, PROMPT_CENTRE, 0, false); }
    // The same for an engine text, shown whole.
    void PromptWhole(const char* text, const char* title)
    {
        NotifyWhole(text, title, PROMPT_CENTRE, PROMPT_CENTRE, 0, false);
    }
};
