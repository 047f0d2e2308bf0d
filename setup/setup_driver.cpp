// SetupVARN::Run: start-up checks, the main menu and its actions, the quiet
// install, the product start and the exit code; the engine's callbacks.
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <cstring>
#include "display/dd/ddemu.h"
#include "package/pack_table.h"
#include "setup/install_folders.h"
#include "setup/setup_varn.h"
#include "setup/sys/sys_admin.h"
#include "setup/sys/sys_folder.h"
#include "setup/sys/sys_link.h"
#include "setup/sys/sys_lsa.h"
#include "setup/sys/sys_mutex.h"
#include "setup/sys/sys_osver.h"
#include "setup/sys/sys_power.h"
#include "setup/sys/com_register.h"
#include "setup/sys/codec_register.h"
#include "setup/sys/fw_rule.h"
#include "util/deltree.h"
#include "util/pcdir.h"

// Runs the installer from the command line switches to the exit code. Run prepares the window and
// the texts, then performs either one quiet install or a menu loop in which RunAction turns the
// chosen index into an action. These values are positions in MENU_ENTRIES, so both lists must keep
// the same order. Install, reset, verify and uninstall clear the engine's errors before they work,
// so the error state that Run reads at the end belongs to the last of them. The engine reports
// back through Progress, CompareMismatch and Status while an action runs.
enum { MENU_INSTALL, MENU_INSTALL_NO_SYS, MENU_README, MENU_RESET, MENU_VERIFY, MENU_UNINSTALL, MENU_QUIT };

static const char ERROR_TITLE[] = "Setup Error";
static const char VERIFY_TEXT[] =
    " Verifying Halcyra VARN Installation ...| Verificando Instalaci\xA2" "n Halcyra VARN ...";

static const char* const MENU_ENTRIES[] = {
    " Install Halcyra VARN| Instalar Halcyra VARN",
    " Install Halcyra VARN (no sys files)| Instalar Halcyra VARN (sin sys files)",
    " View readme.txt| Ver readme.txt",
    " Reset all presets to factory defaults.  WARNING!| Poner todas las configuraciones en valores de "
    "f\xA0" "brica.  ATENCION!",
    " Verify Halcyra VARN Installation| Verificar Instalaci\xA2" "n Halcyra VARN",
    " Unistall Halcyra VARN.  WARNING!| Desinstalar Halcyra VARN.  ATENCION!",
    " Quit.| Salir.",
    nullptr,
};

int SetupVARN::Run(int argc, char** argv)
{
    switches = SetupSwitches();
    if (!setup_ScanSwitches(argc, argv, &switches)) return 1;
    switches.installFolder = setup_NormaliseFolder(switches.installFolder);
    // Built from the normalised folder, so it has to follow the call above; UpdateFromServer uses
    // it later.
    packagePath = switches.installFolder + "\\setup_varn_online.bin";

    // The window's Open (the engine has one of its own).
    SetupPrompts& window = *this;
    if (!window.Open("Halcyra VARN Online Installer", "Halcyra VARN Online Installer", 96, 16, 704, 560)) return 1;
    sys_KeepAwake(true);
    sys_BlockShutdown(true, L"Halcyra VARN Online Installer is running");
    if (!Need32BitColour()) return 1;
    LoadLogo("logovarn_online.icn");
    if (sys_IsMainProgramRunning(switches.launchProduct ? 30 : 1)) {
        Prompt("Qzb.exe is running. Please close it", ERROR_TITLE);
        return 1;
    }
    if (!sys_IsWin8OrLater()) {
        Prompt("This application requires Win8 or better", ERROR_TITLE);
        return 1;
    }
    BuildMenu(10, 80, 80);
    desktop = sys_GetCommonDesktopFolder();
    // The common desktop is preferred and the user's own is the fallback. Either folder string may
    // still end up empty, which is why the actions test desktop and quickLaunch before using them.
    if (desktop.empty()) desktop = sys_GetDesktopFolder();
    quickLaunch = sys_GetQuickLaunchFolder();
    SetLanguage(0);

    MakeBuildString(&PackDescriptorTable[0]);
    // b points into buildText, so MakeBuildString has to run before the texts below are formatted.
    // Each format takes b twice, once for each language half.
    const char* b = buildText;
    snprintf(menuTitle, sizeof menuTitle,
             " Halcyra VARN Online Installation Menu%s| Men\xA3 de instalaci\xA2" "n de Halcyra VARN Online%s", b, b);
    snprintf(scanText, sizeof scanText, "Scanning Halcyra VARN%s ...|Escaneando Halcyra VARN%s ...", b, b);
    snprintf(validateText, sizeof validateText, " Validating Halcyra VARN%s ...| Validando Halcyra VARN%s ...", b,
             b);
    snprintf(downloadText, sizeof downloadText, "Downloading Halcyra VARN%s ...|Descargando Halcyra VARN%s ...",
             b, b);
    snprintf(installText, sizeof installText, "Installing Halcyra VARN%s ...|Instalando Halcyra VARN%s ...", b, b);
    snprintf(installNoSysText, sizeof installNoSysText,
             "Installing Halcyra VARN (no sys)%s ...|Instalando Halcyra VARN (no sys)%s ...", b, b);

    bool quit = false;
    // Each round first removes the progress bar of the previous action and puts the cursor back on
    // the first choice. A quiet run performs one install action and leaves without showing the
    // menu.
    while (!quit) {
        CloseProgress();
        SetDefaultChoice(0);
        if (switches.quiet) {
            RunAction(switches.noSystemFiles ? MENU_INSTALL_NO_SYS : MENU_INSTALL);
            break;
        }
        quit = RunAction(Choose(menuTitle, MENU_ENTRIES));
    }

    // The product starts only when no error is recorded, and a failed start also ends with 1. A
    // failed install followed by a verification without errors ends with 0, because VerifyAction
    // cleared the earlier error.
    if (switches.launchProduct && !HasError() && !LaunchProduct()) return 1;
    return HasError() ? 1 : 0;
}

// True ends the menu loop of Run; after an action the result is false, even when the action
// failed, so that the menu comes back.
bool SetupVARN::RunAction(int index)
{
    switch (index) {
    case MENU_INSTALL: InstallAction(true); break;
    case MENU_INSTALL_NO_SYS: InstallAction(false); break;
    case MENU_README: ReadmeAction(); break;
    case MENU_RESET: ResetPresetsAction(); break;
    case MENU_VERIFY: VerifyAction(); break;
    case MENU_UNINSTALL:
        ClearErrors();
        Uninstall(switches.installFolder, desktop, quickLaunch);
        break;
    case MENU_QUIT:
    // Choose returns -2 for the quit key, which counts the same as the Quit entry.
    case -2: return true;
    default: break;   // Escape and anything else: the menu again
    }
    return false;
}

// Shared by install, reset and verify. Each calls it after MakeDirectories and before it works
// with the packages; it needs the texts and the path that Run prepared.
bool SetupVARN::UpdateFromServer()
{
    return UpdatePackage(PackDescriptorList, packagePath.c_str(), downloadBaseUrl, scanText, validateText,
                         downloadText);
}

// Prepares the folders, saves the configuration, updates the package, installs the files and
// presets and, with system files, goes on to shortcuts, components and firewall rules. A failure
// in the file stage shows the first error and returns with completed still false. Later failures
// do not stop the remaining steps.
void SetupVARN::InstallAction(bool withSystemFiles)
{
    const string& folder = switches.installFolder;
    completed = false;
    SetStatus(withSystemFiles ? installText : installNoSysText);
    ClearErrors();
    if (sys_IsNotAdmin() == 1) {
        // Recorded as the engine's error, so that a quiet run ends with 1 and starts nothing.
        static const char refusal[] = "Installer must be run with Administrator privileges";
        ReportError("%s", refusal);
        Prompt(refusal, ERROR_TITLE);
        return;
    }
    lsa_GrantUsersPriorityRight();
    // The result is not used: the check shows its own prompts and the installation goes on.
    CheckMemoryAndSpeed();
    if (!MakeDirectories(folder, 0)) return ShowFirstError();
    // The desktop and Quick Launch folders are made when missing: their packages write there.
    if (!desktop.empty()) {
        sys_CreateDirectoryTree(desktop.c_str());
        SetDestination(DEST_DESKTOP, desktop.c_str(), 2);
        deltree((desktop + "\\Tessaly").c_str(), 1, 1);
        deltree((desktop + "\\Tessal*.pif").c_str(), 0, 0);
    }
    if (!quickLaunch.empty()) {
        sys_CreateDirectoryTree(quickLaunch.c_str());
        SetDestination(DEST_QUICK_LAUNCH, quickLaunch.c_str(), 2);
    }
    // The SetDestination results above are not tested one by one; an error recorded by either is
    // caught here, before files are installed.
    if (HasError()) return ShowFirstError();
    SetProgress(0);
    // The backup comes before the packages and presets so that it holds the files as they were. A
    // failed backup prompts but does not stop the installation.
    BackupConfiguration(folder);
    if (!UpdateFromServer()) return ShowFirstError();
    SetStatus(installText);
    // The product packages are installed in two runs with the optional driver file between them. A
    // failed core package has already returned when ClearErrors is reached, so clearing the trace
    // of the optional copy cannot hide it.
    for (int n = FIRST_PRODUCT_PACKAGE; n <= LAST_CORE_PACKAGE; n++)
        if (!InstallPackage(&PackDescriptorTable[n], false, false, false, false)) return ShowFirstError();
    // The auxiliary driver file is optional: a missing one leaves no trace.
    CopyFileToDestination((folder + "\\qzdrvhlp.sy_").c_str(), DEST_INSTALL, false, "qzdrvhlp.sys", false, false, false);
    ClearErrors();
    for (int n = LAST_CORE_PACKAGE + 1; n <= LAST_PRODUCT_PACKAGE; n++)
        if (!InstallPackage(&PackDescriptorTable[n], false, false, false, false)) return ShowFirstError();
    if (!ResetPresets(true)) return ShowFirstError();
    RemoveObsoleteFiles(folder);
    completed = true;
    // Without system files the work ends here, with completed true but no shortcuts,
    // registrations, firewall rules or closing prompt.
    if (!withSystemFiles) return;

    MakeShortcuts(folder, desktop, quickLaunch, false, true);
    // The code run elevated comes from the install folder: each file is compared with its package
    // entry and held against writes and deletion until it has been used.
    static const char* const components[][2] = {
        {"mryrend.ax", "Error registering component 1"},
        {"qzbdump.ax", "Error registering component 2"},
        {"qzxlat.ax", "Error registering component 3"},
    };
    bool hasEntry = false;
    for (const auto& c : components) {
        HANDLE held = HoldInstalledFile(folder, c[0], &hasEntry);
        // The order of the test matters: a component that could not be held is not registered.
        // Either failure prompts and withholds the completion message, while the loop goes on to
        // the next component.
        if (held == INVALID_HANDLE_VALUE || !com_RegisterServer((folder + "\\" + c[0]).c_str())) {
            Prompt(c[1], ERROR_TITLE);
            completed = false;
        }
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    }
    HANDLE held = HoldInstalledFile(folder, "regcodec.exe", &hasEntry);
    // A file that cannot be held is skipped without a prompt, and completed keeps its value.
    if (held != INVALID_HANDLE_VALUE) {
        codec_RunRegCodec(folder.c_str());
        CloseHandle(held);
    }
    // The rules name programs; one the packages hold must match its entry, one they do not is named as it is.
    static const char* const programs[][2] = {
        {"svrappipc.exe", "Halcyra VARN DICOM Server"},
        {"varn_link_http.exe", "Halcyra VARN HTTP Server"},
    };
    for (const auto& p : programs) {
        HANDLE program = HoldInstalledFile(folder, p[0], &hasEntry);
        // HoldInstalledFile resets hasEntry on each call. A held program gets its rule, and so
        // does one without a package entry; a program that has an entry but is absent or differs
        // from it gets none.
        if (program != INVALID_HANDLE_VALUE || !hasEntry) fw_AllowProgram((folder + "\\" + p[0]).c_str(), p[1]);
        if (program != INVALID_HANDLE_VALUE) CloseHandle(program);
    }
    // A quiet run shows neither of the closing prompts, which would wait for an answer.
    if (switches.quiet) return;
    if (sys_IsWindows7() && sys_IsWow64())
        Prompt2("Windows 7 64-bit detected", "Verify that 'Control Panel', 'Programs and Features',",
                "'Turn Windows features on or off', has 'Windows Media Center' unchecked", PROMPT_CENTRE,
                PROMPT_CENTRE, 0);
    if (completed) Prompt("Installation Complete|Instalaci\xA2" "n completa", "Halcyra VARN");
}

void SetupVARN::ReadmeAction()
{
    // The program's own file, whatever argv[0] says.
    char module[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, module, sizeof module);
    // GetModuleFileNameA returns 0 on failure and the buffer size when the path was cut, so both
    // are refused.
    if (n == 0 || n >= sizeof module) return;
    char path[240];
    if (!pcdir_Ascend(path, sizeof path, module)) return;
    // "readme.txt" has 10 characters, so a folder of up to 229 fits: 239 characters and the
    // terminator fill the 240 bytes.
    if (strlen(path) + strlen("readme.txt") >= sizeof path) return;
    strcat(path, "readme.txt");
    ShellExecuteA(dd_GetEmuPaintPtr()->window, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// Saves the configuration before ResetPresets can change it, and updates the package in between.
// ResetPresets gets false here, where an installation passes true.
void SetupVARN::ResetPresetsAction()
{
    ClearErrors();
    if (!MakeDirectories(switches.installFolder, 0)) return ShowFirstError();
    BackupConfiguration(switches.installFolder);
    if (!UpdateFromServer()) return ShowFirstError();
    if (!ResetPresets(false)) return ShowFirstError();
}

void SetupVARN::VerifyAction()
{
    SetStatus(VERIFY_TEXT);
    ClearErrors();
    if (!MakeDirectories(switches.installFolder, 1)) return ShowFirstError();
    // Each missing folder shows its own error, not an earlier one.
    if (!desktop.empty() && !SetDestination(DEST_DESKTOP, desktop.c_str(), 1)) PromptWhole(LastError(), ERROR_TITLE);
    // A desktop or Quick Launch folder that fails is reported, but the verification continues.
    if (!quickLaunch.empty() && !SetDestination(DEST_QUICK_LAUNCH, quickLaunch.c_str(), 1))
        PromptWhole(LastError(), ERROR_TITLE);
    SetProgress(0);
    if (!UpdateFromServer()) return ShowFirstError();
    // The update was given status texts of its own, so the verification text is set again.
    SetStatus(VERIFY_TEXT);
    // The result of VerifyPackage is not used, so a faulty package does not keep the later ones
    // from being checked.
    for (int n = FIRST_PRODUCT_PACKAGE; n <= LAST_PRODUCT_PACKAGE; n++) VerifyPackage(&PackDescriptorTable[n], true);
}

bool SetupVARN::LaunchProduct()
{
    const string& folder = switches.installFolder;
    setup_WriteCountryFile(folder, switches.countryCode);
    // The product takes "_QZ_EX_" itself.
    sys_ReleaseMainProgram();
    char windows[MAX_PATH];
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    if (n == 0 || n >= sizeof windows) windows[0] = 0;
    string explorer = string(windows) + "\\explorer.exe";
    // The quotes keep a folder with spaces together as one argument.
    string parameters = "\"" + folder + "\\qzb.exe\"";
    HINSTANCE r = ShellExecuteA(nullptr, "open", explorer.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
    // ShellExecuteA reports success with a value above 32; smaller values are error codes.
    if ((INT_PTR)r <= 32) {
        Prompt("Error launching Halcyra VARN|Error ejecutando Halcyra VARN", nullptr);
        return false;
    }
    return true;
}

bool SetupVARN::Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t overallDone, uint32_t overallTotal)
{
    // The product is taken in double because it can exceed 32 bits: 50,000,000 bytes times 100 is
    // 5,000,000,000. A total of zero counts as 0 percent.
    double percent = overallTotal ? (double)overallDone * 100.0 / (double)overallTotal : 0.0;
    if (percent > 100.0) percent = 100.0;
    SetProgress((int)percent);
    // The window's pending input is taken every few hundredths of a second: a poll costs
    // about a millisecond, and the engine reports thousands of times in a large install.
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    if (now - lastInputCheck >= INPUT_CHECK_MS) {
        lastInputCheck = now;
        // The result is dropped: the call serves to take pending input, and Escape does not stop
        // the engine.
        CheckEscape();
    }
    return true;
}

bool SetupVARN::CompareMismatch()
{
    // The engine's text may hold a path, so it is shown whole, without the language pick.
    PromptWhole(LastError(), "Compare Error");
    return true;
}

void SetupVARN::Status(const char* text) { SetStatus(text); }
