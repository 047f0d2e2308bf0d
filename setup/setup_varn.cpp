// SetupVARN: construction, the preset packages, the build text and the first-error prompt.
#include <cstdio>
#include <ctime>
#include "package/pack_table.h"
#include "setup/setup_varn.h"

// Restores the factory presets from two fixed packages, derives the build text from a package
// index and shows the engine's first error. The work runs through the inherited engine calls and
// the questions through the inherited window calls, so the methods here mainly fix the order of
// steps and what counts as failure.
enum { PRESET_PACKAGE_A = 18, PRESET_PACKAGE_B = 19 };

// Keeps the baseUrl pointer without copying the text, so the caller's string must outlive this
// object. A zero first byte makes each text buffer a valid empty string until it is filled.
SetupVARN::SetupVARN(const char* baseUrl) : downloadBaseUrl(baseUrl), completed(false)
{
    buildText[0] = 0;
    menuTitle[0] = scanText[0] = validateText[0] = downloadText[0] = installText[0] = installNoSysText[0] = 0;
}

// Declining the warning returns true: nothing was replaced, but nothing failed either. False means
// that a package could not be installed.
bool SetupVARN::ResetPresets(bool keepExisting)
{
    if (!keepExisting) {
        static const char* const choices[] = {"Continue|Continuar", "Return to menu|Volver al men\xA3", nullptr};
        SetDefaultChoice(1);
        if (Choose(" Warning: This procedure will replace ALL configurations with factory defaults|"
                   "Atenci\xA2" "n: Este proceso pone todas las configuraciones en su valor original",
                   choices) != 0)
            return true;
    }
    // Package B is tried only after A went in, so a failure here leaves B untouched.
    if (!InstallPackage(&PackDescriptorTable[PRESET_PACKAGE_A], keepExisting, false, false, false)) return false;
    return InstallPackage(&PackDescriptorTable[PRESET_PACKAGE_B], keepExisting, false, false, false);
}

bool SetupVARN::MakeBuildString(const PackDescriptor* descriptor)
{
    // Cleared first, so that a failure leaves an empty text instead of one from an earlier
    // descriptor.
    buildText[0] = 0;
    uint32_t fileTime = 0;
    if (!LoadPkdata(descriptor) || !FindEntry("qzb.exe", nullptr, nullptr, nullptr, &fileTime, nullptr))
        return false;
    // Read as UTC, so the date is the same in every time zone. A fileTime of 86400 gives " (Build
    // 1970.01.02)"; tm counts years from 1900 and months from 0.
    time_t t = (time_t)fileTime;
    const tm* utc = gmtime(&t);
    if (!utc) return false;
    snprintf(buildText, sizeof buildText, " (Build %4.4d.%2.2d.%2.2d)", utc->tm_year + 1900, utc->tm_mon + 1,
             utc->tm_mday);
    return true;
}

void SetupVARN::ShowFirstError() { PromptWhole(FirstError(), "Setup Error"); }
