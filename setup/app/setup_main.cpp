// setup_varn_online.exe: the installer object for the whole run.
#include "setup/setup_varn.h"

#ifndef VARN_DOWNLOAD_BASE_URL
#error "VARN_DOWNLOAD_BASE_URL: the package file's download folder"
#endif

int main(int argc, char** argv)
{
    SetupVARN setup(VARN_DOWNLOAD_BASE_URL);
    return setup.Run(argc, argv);
}
