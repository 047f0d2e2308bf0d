// A recording in-process COM server standing in for the shell's active
// desktop and CD burner: every call is logged to the file named by
// VARN_COM_LOG; VARN_COM_FAIL names a method that answers E_FAIL and
// VARN_COM_DRIVE the recorder's drive text ("" = no recorder).
#include <windows.h>
#include <wininet.h>  // before shlobj.h: the active-desktop declarations need it
#include <shlobj.h>
#include <shobjidl.h>
#include <stdio.h>

// Compared by value in DllGetClassObject and the QueryInterface methods. An id that differs in a
// single byte is answered with CLASS_E_CLASSNOTAVAILABLE or E_NOINTERFACE.
static const GUID desktop_class = {
    0x75048700, 0xEF1F, 0x11D0, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};
static const GUID desktop_iid = {
    0xF490EB00, 0x1240, 0x11D1, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};
static const GUID burner_class = {
    0xFBEB8A05, 0xBEEE, 0x4442, {0x80, 0x4E, 0x40, 0x9D, 0x6C, 0x45, 0x15, 0xE9}};
static const GUID burner_iid = {
    0x3D73A659, 0xE5D0, 0x4D42, {0xAF, 0xC0, 0x51, 0x21, 0xBA, 0x42, 0x5C, 0x8D}};

// Desktop and Burner objects not yet destroyed: CreateInstance raises it, the last Release lowers
// it and DllCanUnloadNow reads it. The two static factories are not counted.
static LONG live_objects;

// The file is opened and closed for every line, so a line is already written when the COM call
// returns to its client.
static void logf(const char* fmt, ...)
{
    char path[MAX_PATH];
    // The result is 0 for an unset variable; logging is then off, while the methods still answer
    // as usual.
    if (!GetEnvironmentVariableA("VARN_COM_LOG", path, MAX_PATH))
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(f, fmt, ap);
    va_end(ap);
    fputc('\n', f);
    fclose(f);
}

// Methods log first and then return this, so a call told to fail still shows in the log. The name
// must match exactly: with VARN_COM_FAIL=Burn, Burn gives E_FAIL and GetRecorderDriveLetter still
// gives S_OK.
static HRESULT answer(const char* method)
{
    char fail[64];
    // The length test comes first because the buffer is not filled when the variable is unset, and
    // strcmp must not read it then.
    if (GetEnvironmentVariableA("VARN_COM_FAIL", fail, sizeof fail) && strcmp(fail, method) == 0)
        return E_FAIL;
    return S_OK;
}

// Logs the text's UTF-16 code units in hexadecimal, then its length.
static void log_wide(const char* method, const WCHAR* text)
{
    char line[4096];
    int n = snprintf(line, sizeof line, "%s", method);
    size_t len = 0;
    // Each unit adds five characters, so the margin of 8 always leaves room for a whole one and
    // the terminator. "C:" is logged as "SetWallpaper 0043 003a len=2"; a null text gives len=0,
    // as an empty one does.
    for (; text && text[len] && n < (int)sizeof line - 8; len++)
        n += snprintf(line + n, sizeof line - n, " %04x", text[len]);
    logf("%s len=%u", line, (unsigned)len);
}

// For methods the interface demands but the recorder does not support; they leave no line in the
// log. With override, a signature that differs from the interface's fails to compile.
#define NOTIMPL(name, ...) \
    STDMETHODIMP name(__VA_ARGS__) override { return E_NOTIMPL; }

class Desktop : public IActiveDesktop {
public:
    virtual ~Desktop() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == desktop_iid) {
            *out = this;
            // The pointer handed out is a reference of its own, which the caller has to release.
            AddRef();
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        if (--refs)
            return refs;
        // Written only when the count reaches zero, so the line shows that the client gave back
        // all its references. It must come before delete, after which no member may be touched.
        logf("Release desktop");
        InterlockedDecrement(&live_objects);
        delete this;
        return 0;
    }
    STDMETHODIMP ApplyChanges(DWORD flags) override
    {
        logf("ApplyChanges %lu", flags);
        return answer("ApplyChanges");
    }
    STDMETHODIMP SetWallpaper(PCWSTR path, DWORD reserved) override
    {
        // One call gives two log lines, the text and then the flags, because log_wide ends its own
        // line.
        log_wide("SetWallpaper", path);
        logf("SetWallpaper flags=%lu", reserved);
        return answer("SetWallpaper");
    }
    STDMETHODIMP SetWallpaperOptions(LPCWALLPAPEROPT options, DWORD reserved) override
    {
        // The options are read without a check, so the caller must pass a valid structure.
        logf("SetWallpaperOptions %lu %lu flags=%lu", options->dwSize, options->dwStyle, reserved);
        return answer("SetWallpaperOptions");
    }
    NOTIMPL(GetWallpaper, PWSTR, UINT, DWORD)
    NOTIMPL(GetWallpaperOptions, LPWALLPAPEROPT, DWORD)
    NOTIMPL(GetPattern, PWSTR, UINT, DWORD)
    NOTIMPL(SetPattern, PCWSTR, DWORD)
    NOTIMPL(GetDesktopItemOptions, LPCOMPONENTSOPT, DWORD)
    NOTIMPL(SetDesktopItemOptions, LPCCOMPONENTSOPT, DWORD)
    NOTIMPL(AddDesktopItem, LPCCOMPONENT, DWORD)
    NOTIMPL(AddDesktopItemWithUI, HWND, LPCOMPONENT, DWORD)
    NOTIMPL(ModifyDesktopItem, LPCCOMPONENT, DWORD)
    NOTIMPL(RemoveDesktopItem, LPCCOMPONENT, DWORD)
    NOTIMPL(GetDesktopItemCount, int*, DWORD)
    NOTIMPL(GetDesktopItem, int, LPCOMPONENT, DWORD)
    NOTIMPL(GetDesktopItemByID, ULONG_PTR, LPCOMPONENT, DWORD)
    NOTIMPL(GenerateDesktopItemHtml, PCWSTR, LPCOMPONENT, DWORD)
    NOTIMPL(AddUrl, HWND, PCWSTR, LPCOMPONENT, DWORD)
    NOTIMPL(GetDesktopItemBySource, PCWSTR, LPCOMPONENT, DWORD)

private:
    // Starts at the creator's reference, which CreateInstance drops once QueryInterface has added
    // the client's.
    ULONG refs = 1;
};

// Counts references and logs its end in the same way as Desktop; the drive it reports is read from
// the environment on each call.
class Burner : public ICDBurn {
public:
    virtual ~Burner() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == burner_iid) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        if (--refs)
            return refs;
        logf("Release burner");
        InterlockedDecrement(&live_objects);
        delete this;
        return 0;
    }
    STDMETHODIMP GetRecorderDriveLetter(LPWSTR drive, UINT size) override
    {
        logf("GetRecorderDriveLetter %u", size);
        char text[8] = "";
        GetEnvironmentVariableA("VARN_COM_DRIVE", text, sizeof text);
        // Fills the whole buffer and pads with zeros: "D:" with size 4 gives 'D', ':', 0, 0. This
        // happens before answer(), so the buffer is written even when the method is told to fail.
        for (UINT i = 0; i < size; i++)
            drive[i] = i < strlen(text) ? (WCHAR)text[i] : 0;
        return answer("GetRecorderDriveLetter");
    }
    STDMETHODIMP Burn(HWND owner) override
    {
        logf("Burn %08lx", (unsigned long)(ULONG_PTR)owner);
        return answer("Burn");
    }
    STDMETHODIMP HasRecordableDrive(WINBOOL* has) override
    {
        logf("HasRecordableDrive");
        // Only the returned length matters here: "D:" gives 2 and so TRUE, an unset variable gives
        // 0 and so FALSE.
        char text[8] = "";
        *has = GetEnvironmentVariableA("VARN_COM_DRIVE", text, sizeof text) > 0;
        return answer("HasRecordableDrive");
    }

private:
    ULONG refs = 1;
};

class Factory : public IClassFactory {
public:
    explicit Factory(bool desktop) : desktop(desktop) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            // No AddRef is needed, since the factories are static objects that no Release
            // destroys.
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    // Fixed counts, never zero, as the lifetime of a factory does not depend on its references.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        *out = NULL;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The casts give both branches of the conditional the same type.
        IUnknown* object = desktop ? static_cast<IUnknown*>(new Desktop)
                                   : static_cast<IUnknown*>(new Burner);
        // Raised before the Release below, which lowers it again if that destroys the object.
        InterlockedIncrement(&live_objects);
        HRESULT hr = object->QueryInterface(iid, out);
        // Drops the creator's reference. On success the count goes 1, 2, 1 and the client holds
        // the object; for an unknown interface it goes 1, 0, so the object is deleted here and its
        // "Release" line is logged.
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    bool desktop;
};

static Factory desktop_factory(true), burner_factory(false);

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID cls, REFIID iid,
                                                                   void** out)
{
    if (cls == desktop_class)
        return desktop_factory.QueryInterface(iid, out);
    if (cls == burner_class)
        return burner_factory.QueryInterface(iid, out);
    *out = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow()
{
    // S_FALSE keeps COM from unloading the DLL while an object whose code lies in it is still
    // alive.
    return live_objects ? S_FALSE : S_OK;
}
