// The install tree and SetupVARN::MakeDirectories.
#include "setup/install_folders.h"
#include "setup/setup_varn.h"

// Ties destination numbers to folders under the install folder, and MakeDirectories hands each
// joined path to SetDestination under its row's number. Rows are taken in table order, so a new
// subfolder must stand below its parent.
const InstallFolderRow InstallFolderTable[] = {
    {1, ""},
    {2, "\\sty"},
    {3, "\\d_sty"},
    {4, "\\dbase"},
    {5, "\\d_dbase"},
    {6, "\\qz5"},
    {7, "\\d_qz5"},
    {8, "\\d_qz5\\e"},
    {9, "\\aux1"},
    {10, "\\aux2"},
    {11, "\\spool"},
    {12, "\\media"},
    {13, "\\swp"},
    {14, "\\tbl"},
    {15, "\\doc"},
    {16, "\\dicom"},
    {17, "\\dicom\\temp"},
    {18, "\\dicom\\NM"},
    {19, "\\dicom\\CT"},
    {20, "\\dicom\\MR"},
    {21, "\\dicom\\US"},
    {22, "\\dicom\\UM"},
    {23, "\\dicom\\CR"},
    {24, "\\dicom\\SC"},
    {25, "\\dicom\\OV"},
    {26, "\\dicom\\CU"},
    {27, "\\dicom\\LU"},
    {28, "\\dicom\\VO"},
    {29, "\\dicom\\XA"},
    {30, "\\dicom\\UN"},
    {31, "\\dicom\\helmpacs"},
    {32, "\\dicom\\helmpacs\\images"},
    {33, "\\d_sty\\Interesting"},
    {34, "\\MyProjects"},
    {35, "\\logs"},
    {40, "\\amd64"},
};
const int InstallFolderCount = sizeof InstallFolderTable / sizeof InstallFolderTable[0];

bool SetupVARN::MakeDirectories(const string& installFolder, int8_t mode)
{
    // Every row is tried; the first error names the first folder that failed.
    for (int i = 0; i < InstallFolderCount; i++) {
        // With "C:\V", row 17 gives "C:\V\dicom\temp". Suffixes bring their own backslash, so
        // installFolder should not end in one.
        string folder = installFolder + InstallFolderTable[i].suffix;
        // The cast keeps the bits of mode: -1 arrives as 255.
        SetDestination(InstallFolderTable[i].number, folder.c_str(), (uint8_t)mode);
    }
    return !HasError();
}
