// SetupVARN::MakeShortcuts: earlier-generation desktop items out, the product's links in.
#include "setup/setup_shortcuts.h"
#include "setup/setup_varn.h"
#include "setup/sys/sys_desktop.h"
#include "setup/sys/sys_folder.h"
#include "setup/sys/sys_link.h"
#include "util/deltree.h"
#include "util/pcdir.h"

// Clears the desktop items of the earlier generation and then creates the links of the installed
// product, with the language links driven by this table. The two target paths work independently:
// an empty desktop or Quick Launch path skips its own half. A failed link does not stop the rest;
// desktop results gather in one flag that ends in a single prompt.
const LanguageLink LanguageLinks[13] = {
    {"\\English.lnk", "-1"},      {"\\English-UK.lnk", "-44"},  {"\\German.lnk", "-49"},
    {"\\French.lnk", "-33"},      {"\\Italian.lnk", "-39"},     {"\\Spanish.lnk", "-54"},
    {"\\Spanish-MX.lnk", "-52"},  {"\\Russian.lnk", "-7"},      {"\\Chinese.lnk", "-86"},
    {"\\Portuguese.lnk", "-55"},  {"\\Japanese.lnk", "-81"},    {"\\Ukrainian.lnk", "-380"},
    {"\\Halcyra VARN (offline).lnk", "-offline"},
};

// The names are only stems: MakeShortcuts appends wildcards, so editionA with " 200*.*" becomes
// "TESSALY PRO 200*.*".
const EarlierGeneration TessalyGeneration = {"TESSALY", "TESSALY PRO", "TESSALY LITE"};

namespace {

// Removes the files (never folders) matching each pattern in folder.
void DeleteMatching(const string& folder, const string* patterns, int count)
{
    for (int i = 0; i < count; i++) deltree((folder + "\\" + patterns[i]).c_str(), 0, 0);
}

// Each link made here starts the same qzb.exe, so only the arguments tell them apart; the German
// one passes "-49".
bool ProductLink(const string& installFolder, const string& link, const char* arguments)
{
    return sys_CreateShortcut(installFolder + "\\qzb.exe", link, "Halcyra VARN Software", arguments, installFolder,
                              "", 0, -1);
}

}  // namespace

void SetupVARN::MakeShortcuts(const string& installFolder, const string& desktop, const string& quickLaunch,
                              bool setWallpaper, bool makeProductLinks)
{
    // An empty desktop path also skips the link inside the install folder and the wallpaper, not
    // just the desktop links.
    if (!desktop.empty()) {
        const EarlierGeneration& g = TessalyGeneration;
        string userDesktop = sys_GetDesktopFolder();
        if (!userDesktop.empty()) {
            // These patterns are narrower than those for the given desktop: editionA is matched
            // here only with " 200" after the name, while the given desktop loses whatever starts
            // with either edition name.
            const string user[] = {string(g.name) + ".*", string(g.editionA) + " 200*.*",
                                   string(g.editionB) + " 200*.*", string(g.editionB) + ".*"};
            // The count must equal the number of patterns in the array, since DeleteMatching
            // cannot tell the length from the pointer.
            DeleteMatching(userDesktop, user, 4);
        }
        const string given[] = {string(g.name) + ".*", string(g.editionA) + "*.*", string(g.editionB) + "*.*"};
        DeleteMatching(desktop, given, 3);

        bool ok = true;
        if (makeProductLinks) {
            ok = ProductLink(installFolder, desktop + "\\Halcyra VARN.lnk", "");
            string languages = desktop + "\\Halcyra VARN Languages";
            // A file of that name is no folder: the engine's try then reports it.
            bool made = sys_CreateDirectoryTree(languages.c_str()) && pcdir_IsFolder(languages.c_str());
            // MakeDirectory runs only when the first attempt left no folder; its failure supplies
            // the LastError text shown next. The language links are then skipped, but the later
            // steps still run.
            if (!made && !MakeDirectory(languages.c_str(), 0)) {
                PromptWhole(LastError(), nullptr);
                ok = false;
            } else {
                // ProductLink stands left of && so that it is called for every language even after
                // one has failed. Each file name starts with its own backslash and is appended
                // directly.
                for (const LanguageLink& l : LanguageLinks)
                    ok = ProductLink(installFolder, languages + l.file, l.arguments) && ok;
            }
        }
        // This link goes into the install folder and does not depend on makeProductLinks.
        ok = ProductLink(installFolder, installFolder + "\\Halcyra VARN.lnk", "") && ok;
        if (setWallpaper) {
            sys_SetWallpaper(installFolder + "\\desktop7.jpg", 0);
            sys_SetSysColor(0, 0, 0);
        }
        // One prompt covers all failed links; after a failed languages folder it follows that
        // folder's own message.
        if (!ok) Prompt("Error creating desktop shortcut(s)", nullptr);
    }
    if (!quickLaunch.empty() &&
        !sys_CreateShortcut(installFolder + "\\media", quickLaunch + "\\Shortcut to MEDIA.lnk",
                            "Open Halcyra VARN Media folder", "", "", "", 0, -1))
        Prompt("Error creating Quick Launch shortcut(s)", nullptr);
}
