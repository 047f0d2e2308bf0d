// CD burning through the shell's ICDBurn object.
#include "setup/sys/sys_cdburn.h"

#include "setup/sys/sys_com.h"

#include <ctype.h>
#include <shobjidl.h>

// Runs requests on the shell's CD burner object. Each public function passes its request as a
// lambda to one template, which starts COM, creates the object, runs the request and releases the
// object. Nothing is kept between calls, and a failed creation gives false.
static const GUID cdburn_class = {
    0xFBEB8A05, 0xBEEE, 0x4442, {0x80, 0x4E, 0x40, 0x9D, 0x6C, 0x45, 0x15, 0xE9}};
static const GUID cdburn_iid = {
    0x3D73A659, 0xE5D0, 0x4D42, {0xAF, 0xC0, 0x51, 0x21, 0xBA, 0x42, 0x5C, 0x8D}};

// Runs one request on a fresh burner object.
template <class Request>
static bool cdburn_Call(Request request)
{
    // Declared first so that COM is released last, after the burner.
    ComScope com;
    ICDBurn* burner = NULL;
    if (FAILED(CoCreateInstance(cdburn_class, NULL, CLSCTX_INPROC_SERVER, cdburn_iid,
                                reinterpret_cast<void**>(&burner))))
        return false;
    bool ok = request(burner);
    burner->Release();
    return ok;
}

bool sys_CDBurn(HWND owner)
{
    return cdburn_Call([owner](ICDBurn* b) { return SUCCEEDED(b->Burn(owner)); });
}

bool sys_HasRecordableDrive()
{
    return cdburn_Call([](ICDBurn* b) {
        BOOL has = FALSE;
        return SUCCEEDED(b->HasRecordableDrive(&has)) && has;
    });
}

bool sys_GetRecorderDriveLetter(char* letter)
{
    if (!letter)
        return false;
    return cdburn_Call([letter](ICDBurn* b) {
        // Room for a root such as "D:\" and its terminator.
        WCHAR drive[4] = {0};
        if (FAILED(b->GetRecorderDriveLetter(drive, 4)))
            return false;
        *letter = drive[0] < 0x80 ? static_cast<char>(drive[0]) : 0;
        // A character outside ASCII was stored as 0 and fails here, so *letter may be overwritten
        // even when the answer is false.
        return isalpha(static_cast<unsigned char>(*letter)) != 0;
    });
}
