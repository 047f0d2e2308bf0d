// The auxiliary driver's device, its service, and DeviceIoControl requests.
#include "setup/sys/drv_client.h"

#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_osver.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace {

// Talks to the auxiliary driver through this one handle, shared by all calls and
// INVALID_HANDLE_VALUE while closed. A control call passes its input to drv_Request, which opens
// the device if needed and sends the numbered request. Opening on NT tries the device itself
// first, then goes through the service manager with full rights, or with limited ones when those
// are refused; Windows 9x loads a VxD instead. Failed service steps show a message box, whereas a
// failed request just returns zero or false.
HANDLE device = INVALID_HANDLE_VALUE;

// Serves as device name, service name, display name and stem of the .SYS file, so these change
// together.
const char driver_name[] = "QZDRVHLP";

typedef HANDLE(WINAPI* CreateFileFn)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                     HANDLE);
typedef BOOL(WINAPI* IoControlFn)(HANDLE, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD,
                                  LPOVERLAPPED);
typedef SC_HANDLE(WINAPI* OpenManagerFn)(LPCSTR, LPCSTR, DWORD);

// Looks the function up at run time; when it is missing, the result is the same value as for a
// failed open, so callers need one test only.
HANDLE drv_CreateFile(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    CreateFileFn create = sys_BindAs<CreateFileFn>(GetModuleHandleA("kernel32"), "CreateFileA");
    if (!create)
        return INVALID_HANDLE_VALUE;
    return create(name, access, share, NULL, disposition, flags, NULL);
}

// The two NULLs select the local machine and its active service database.
SC_HANDLE drv_OpenManager(DWORD access)
{
    OpenManagerFn open = sys_BindAs<OpenManagerFn>(GetModuleHandleA("advapi32"), "OpenSCManagerA");
    return open ? open(NULL, NULL, access) : NULL;
}

// A message box of the driver client with the last error in place of %d.
bool drv_Fail(const char* format)
{
    // Reads the last error when it runs and always returns false, so a caller can report and leave
    // in one statement.
    char text[160];
    snprintf(text, sizeof text, format, static_cast<int>(GetLastError()));
    MessageBoxA(NULL, text, "QZ512P NT Driver", MB_OK);
    return false;
}

bool drv_OpenDevice()
{
    char name[32];
    snprintf(name, sizeof name, "\\\\.\\%s", driver_name);
    // Share mode 0 asks for exclusive use of the device. A failed open stores
    // INVALID_HANDLE_VALUE, which drv_Open reads as still closed.
    device = drv_CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, 0);
    return device != INVALID_HANDLE_VALUE;
}

// A failed version query also gives false, which sends drv_Open down the Windows 9x path.
bool drv_IsNt()
{
    OSVERSIONINFOA info;
    return sys_GetVersion(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Creates or opens the service with full rights, starts it, opens the device.
bool drv_StartFull(SC_HANDLE manager, const char* driver_file)
{
    // An existing service is reused; one is created only when this open fails.
    SC_HANDLE service = OpenServiceA(manager, driver_name, SERVICE_ALL_ACCESS);
    if (!service)
        service = CreateServiceA(manager, driver_name, driver_name, SERVICE_ALL_ACCESS,
                                 SERVICE_KERNEL_DRIVER, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                 driver_file, NULL, NULL, NULL, NULL, NULL);
    if (!service)
        return drv_Fail("Couldn't create Driver Service (%d)");
    bool ok = true;
    // Success means that the service was not running before. One that was already running skips
    // the reconfiguration and goes straight to opening the device.
    if (StartServiceA(service, 0, NULL)) {
        // Started: stop, make it start with the system, and start again.
        SERVICE_STATUS status;
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        // Held only around the configuration change: services cannot be started while the database
        // is locked, so the unlock must come before the restart. Without a lock the change is
        // still tried.
        SC_LOCK lock = LockServiceDatabase(manager);
        // A failed change is reported and makes the final result false, but the restart and the
        // device open still take place.
        if (!ChangeServiceConfigA(service, SERVICE_NO_CHANGE, SERVICE_AUTO_START,
                                  SERVICE_NO_CHANGE, NULL, NULL, NULL, NULL, NULL, NULL, NULL))
            ok = drv_Fail("Error reconfiguring Driver Service");
        if (lock)
            UnlockServiceDatabase(lock);
        if (!StartServiceA(service, 0, NULL) &&
            GetLastError() != ERROR_SERVICE_ALREADY_RUNNING) {
            CloseServiceHandle(service);
            return drv_Fail("Couldn't start Driver Service (B) (%d)");
        }
    } else if (GetLastError() != ERROR_SERVICE_ALREADY_RUNNING) {
        CloseServiceHandle(service);
        return drv_Fail("Couldn't start Driver Service (A) (%d)");
    }
    CloseServiceHandle(service);
    if (!drv_OpenDevice())
        return drv_Fail("Couldn't talk to Driver Service (%d)");
    return ok;
}

// Starts the service with the rights of a limited user and opens the device.
bool drv_StartLimited()
{
    // These rights do not allow creating or reconfiguring a service, so this path works only when
    // the driver service is already installed.
    SC_HANDLE manager = drv_OpenManager(SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE |
                                        SC_MANAGER_QUERY_LOCK_STATUS | READ_CONTROL);
    if (!manager)
        return drv_Fail("Couldn't connect to Service Control Manager (limited) (%d)");
    SC_HANDLE service =
        OpenServiceA(manager, driver_name,
                     SERVICE_QUERY_STATUS | SERVICE_START | SERVICE_INTERROGATE |
                         SERVICE_USER_DEFINED_CONTROL);
    // Set only at the end of the chain below; the first failing step reports itself and skips the
    // rest, and the handles are then closed in one place.
    bool ok = false;
    if (!service)
        drv_Fail("Couldn't open Driver Service (limited) (%d)");
    else if (!StartServiceA(service, 0, NULL) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
        drv_Fail("Couldn't start Driver Service (limited) (%d)");
    else if (!drv_OpenDevice())
        drv_Fail("Couldn't talk to Driver Service (limited) (%d)");
    else
        ok = true;
    if (service)
        CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return ok;
}

// The driver's folder in its short form, ending where the file name starts.
bool drv_Folder(const char* folder, char* out)
{
    char path[MAX_PATH];
    if (folder) {
        // A given folder must end in a separator, since the driver's file name is appended
        // directly: "c:\\wmz\\" leads to "c:\\wmz\\QZDRVHLP.SYS". With none given, the running
        // program's own folder is used.
        if (strlen(folder) > 254)
            return false;
        strcpy(path, folder);
    } else {
        DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
        if (n == 0 || n >= 254)
            return false;
        // Cuts the program's name off but keeps the backslash before it.
        char* slash = strrchr(path, '\\');
        if (slash)
            slash[1] = 0;
    }
    DWORD n = GetShortPathNameA(path, out, 255);
    // A result of 255 or more is the size needed, not a finished path.
    return n > 0 && n < 255;
}

template <class In, class Out>
bool drv_Request(DWORD code, const In* in, DWORD in_size, Out* out, DWORD out_size)
{
    // Opens on demand with the program's own folder; callers that need another one must call
    // drv_Open with it beforehand.
    if (!drv_Open(NULL))
        return false;
    IoControlFn io = sys_BindAs<IoControlFn>(GetModuleHandleA("kernel32"), "DeviceIoControl");
    DWORD returned = 0;
    // The returned count must be supplied because no OVERLAPPED is passed. Its value is not
    // examined, so the request's success flag alone decides.
    return io && io(device, code, const_cast<In*>(in), in_size, out, out_size, &returned, NULL);
}

// First page and page count of a memory range.
void drv_Pages(unsigned address, unsigned size, unsigned pages[2])
{
    // Pages are 4096 bytes. Address 0x1FFF with size 2 gives first page 1 and (0xFFF + 2 + 0xFFF)
    // >> 12 = 2 pages, as the range crosses a boundary; size 0 at a page start gives 0 pages.
    pages[0] = address >> 12;
    pages[1] = ((address & 0xFFF) + size + 0xFFF) >> 12;
}

}  // namespace

bool drv_Open(const char* folder)
{
    // With the device already open, the folder is ignored, even if it differs from the one first
    // used.
    if (device != INVALID_HANDLE_VALUE)
        return true;
    char dir[256];
    if (!drv_Folder(folder, dir))
        return false;
    if (!drv_IsNt()) {
        // Windows 9x: the dynamic VxD, loaded by opening it.
        char name[300];
        snprintf(name, sizeof name, "\\\\.\\%sVQZHELPX.VXD", dir);
        // FILE_FLAG_DELETE_ON_CLOSE makes Windows unload the VxD once its last handle is closed.
        device = drv_CreateFile(name, 0, 0, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
        return device != INVALID_HANDLE_VALUE;
    }
    char driver_file[300];
    snprintf(driver_file, sizeof driver_file, "%s%s.SYS", dir, driver_name);
    // A driver that is already running needs no service manager, and so no special rights.
    if (drv_OpenDevice())
        return true;
    // Refusal of full access is not reported; it only selects the limited path.
    SC_HANDLE manager = drv_OpenManager(SC_MANAGER_ALL_ACCESS);
    if (!manager)
        return drv_StartLimited();
    bool ok = drv_StartFull(manager, driver_file);
    CloseServiceHandle(manager);
    return ok;
}

// Unlike drv_Open, this reports success on non-NT systems without opening anything, and gives
// false under WOW64 before touching the device or service.
bool drv_CheckOpen(const char* folder)
{
    if (!drv_IsNt())
        return true;
    if (sys_IsWow64())
        return false;
    return drv_Open(folder);
}

// Sends the range as a first page and a page count. Zero can mean a failed request as well as a
// zero answer from the driver.
unsigned drv_Control1(unsigned address, unsigned size)
{
    unsigned pages[2], out = 0;
    drv_Pages(address, size, pages);
    return drv_Request(1, pages, sizeof pages, &out, sizeof out) ? out : 0;
}

unsigned drv_Control2(unsigned address, unsigned size)
{
    unsigned pages[2], out = 0;
    drv_Pages(address, size, pages);
    return drv_Request(2, pages, sizeof pages, &out, sizeof out) ? out : 0;
}

unsigned drv_Control3(unsigned a, unsigned b)
{
    unsigned in[2] = {a, b}, out = 0;
    if (drv_Request(3, in, sizeof in, &out, sizeof out))
        return out;
    // Only this request drops the handle on failure, so the next request opens the device afresh.
    // The test covers the case where it never opened.
    if (device != INVALID_HANDLE_VALUE) {
        CloseHandle(device);
        device = INVALID_HANDLE_VALUE;
    }
    return 0;
}

unsigned drv_Control4(unsigned a, unsigned* out)
{
    // The driver answers with two words: the first goes to *out, the second is returned. On
    // failure *out keeps its old value.
    unsigned result[2] = {0, 0};
    if (!out || !drv_Request(4, &a, sizeof a, result, sizeof result))
        return 0;
    *out = result[0];
    return result[1];
}

unsigned drv_Control5(unsigned a)
{
    unsigned out = 0;
    return drv_Request(5, &a, sizeof a, &out, sizeof out) ? out : 0;
}

bool drv_Control6(const char* text, drv_Record* out)
{
    // The text is sent without its terminating zero. A completed request still counts as failed
    // when words[2] is 0.
    return text && out && drv_Request(6, text, static_cast<DWORD>(strlen(text)), out, sizeof *out) &&
           out->words[2] != 0;
}

unsigned drv_Control7(const void* in)
{
    unsigned out = 0;
    if (!in)
        return 0;
    // Exactly 12 bytes are sent, so the caller's buffer must hold at least that many.
    return drv_Request(7, static_cast<const char*>(in), 12, &out, sizeof out) ? out : 0;
}

int drv_Nop() { return 1; }
