// The installer's command line: quiet modes, product start, country code and install folder.
#pragma once
#include <string>

struct SetupSwitches {
    bool quiet = false;           // -q, -qs, -a, -as
    bool noSystemFiles = false;   // -qs, -as
    bool launchProduct = false;   // -a, -as
    int countryCode = 0;          // -N with N 1 to 999; 0 for none
    std::string installFolder = "c:\\wmz";   // -p folder
};

// Reads the switches from argv[2] on (argv[1] is never examined); false for
// anything it does not know.
bool setup_ScanSwitches(int argc, char** argv, SetupSwitches* sw);
// The folder made absolute, trailing separators dropped except a root's;
// unchanged when Windows cannot form the full path.
std::string setup_NormaliseFolder(const std::string& folder);
// qzb_country.dat of the install folder: the code as four little-endian bytes, or no file for 0.
// Never written through a link; false when the file could not be written or removed.
bool setup_WriteCountryFile(const std::string& folder, int code);
