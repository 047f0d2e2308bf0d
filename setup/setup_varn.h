// SetupVARN: the installer object, its window part and its package engine,
// and the installation steps it runs.
#pragma once
#include <string>
#include "package/pack_engine.h"
#include "setup/setup_prompts.h"

using std::string;

// Window part first, then the engine. The window part is the prompt
// interface; the installer window implements it.
class SetupVARN : public SetupPrompts, public PackEngine {
public:
    SetupVARN();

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

    // A centred modal prompt without icon.
    void Prompt(const char* text, const char* title) { Notify(text, title, PROMPT_CENTRE, PROMPT_CENTRE, 0, false); }
    // The same for an engine text, shown whole.
    void PromptWhole(const char* text, const char* title)
    {
        NotifyWhole(text, title, PROMPT_CENTRE, PROMPT_CENTRE, 0, false);
    }
};
