// A DirectShow filter module of the demo product: an in-process COM server
// whose object answers IUnknown and IPersist. Registration writes the class
// key (InprocServer32 = this file) and the filter's entry in the DirectShow
// filter category; unregistration removes both. Built once per filter with
// FILTER_CLSID ("{...}") and FILTER_NAME.
#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <new>

// Serves one COM class from a DLL and writes or removes its registry entries. A client reaches the
// object through DllGetClassObject, which hands out the static factory, whose CreateInstance makes
// a DemoFilter. Objects and server locks share the counter filter_locks, and DllCanUnloadNow
// allows unloading only at zero. DllMain stores the module handle that DllRegisterServer later
// needs to find the file's path.
static HMODULE filter_module;
static LONG filter_locks;   // live objects and LockServer calls

// FILTER_CLSID is joined in by the compiler, so it must be a string literal, braces included.
static const char CLASS_KEY[] = "SOFTWARE\\Classes\\CLSID\\" FILTER_CLSID;
static const char SERVER_KEY[] = "SOFTWARE\\Classes\\CLSID\\" FILTER_CLSID "\\InprocServer32";
// The DirectShow filter category.
static const char INSTANCE_KEY[] =
    "SOFTWARE\\Classes\\CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" FILTER_CLSID;

static bool filter_Clsid(CLSID* out)
{
    wchar_t text[64];
    // The length -1 converts the terminator as well, which CLSIDFromString needs.
    MultiByteToWideChar(CP_ACP, 0, FILTER_CLSID, -1, text, 64);
    return SUCCEEDED(CLSIDFromString(text, out));
}

class DemoFilter : public IPersist {
public:
    DemoFilter() { InterlockedIncrement(&filter_locks); }
    virtual ~DemoFilter() { InterlockedDecrement(&filter_locks); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist)) {
            *out = static_cast<IPersist*>(this);
            // The pointer handed out carries its own reference, which the caller releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because refs is gone once the object has deleted
        // itself.
        LONG n = InterlockedDecrement(&refs);
        if (n == 0) delete this;
        return (ULONG)n;
    }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override
    {
        if (!out) return E_POINTER;
        return filter_Clsid(out) ? S_OK : E_FAIL;
    }

private:
    // Starts at one, the creator's reference, which CreateInstance gives up.
    LONG refs = 1;
};

class DemoFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            // No AddRef is needed: the factory is static and its counts are constants, so it is
            // never deleted.
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // One static factory: no counting.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The object cannot be part of an outer one, so aggregation is refused.
        if (outer) return CLASS_E_NOAGGREGATION;
        DemoFilter* filter = new (std::nothrow) DemoFilter;
        if (!filter) return E_OUTOFMEMORY;
        HRESULT hr = filter->QueryInterface(iid, out);
        // After a successful query the count goes from 2 to 1 and the caller owns the object.
        // After a failed one it goes from 1 to 0, which deletes it.
        filter->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock) InterlockedIncrement(&filter_locks);
        else InterlockedDecrement(&filter_locks);
        return S_OK;
    }
};

static DemoFactory filter_factory;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        filter_module = instance;
        // Only process attach is handled, so thread notifications are switched off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    CLSID own;
    // One class is served; any other id is refused before the factory is asked.
    if (!filter_Clsid(&own) || !IsEqualCLSID(clsid, own)) return CLASS_E_CLASSNOTAVAILABLE;
    return filter_factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return filter_locks == 0 ? S_OK : S_FALSE; }

// Creates key and sets its string value name (null: the default value).
static bool filter_SetString(const char* key, const char* name, const char* value)
{
    HKEY h;
    // Opens the key if it exists, so registering again overwrites the values. Writing under
    // HKEY_LOCAL_MACHINE normally needs administrator rights.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes its terminator.
    LONG r = RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

// Removes key; a key that is not there counts as removed.
static bool filter_DeleteKey(const char* key)
{
    // RegDeleteKeyA does not remove a key that still has subkeys.
    LONG r = RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllUnregisterServer()
{
    bool ok = filter_DeleteKey(INSTANCE_KEY);
    // SERVER_KEY lies under CLASS_KEY and must go first. The call stands before `&& ok` so that it
    // runs even after an earlier failure.
    ok = filter_DeleteKey(SERVER_KEY) && ok;
    ok = filter_DeleteKey(CLASS_KEY) && ok;
    return ok ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllRegisterServer()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(filter_module, path, sizeof path);
    // A result that fills the buffer means the path was cut off, and a cut path must not be
    // registered.
    if (n == 0 || n >= sizeof path) return E_FAIL;
    // Stops at the first failed write; the cleanup below copes with the keys not yet made, since a
    // missing key counts as removed.
    bool ok = filter_SetString(CLASS_KEY, nullptr, FILTER_NAME) && filter_SetString(SERVER_KEY, nullptr, path) &&
              filter_SetString(SERVER_KEY, "ThreadingModel", "Both") &&
              filter_SetString(INSTANCE_KEY, "FriendlyName", FILTER_NAME) &&
              filter_SetString(INSTANCE_KEY, "CLSID", FILTER_CLSID);
    if (ok) return S_OK;
    // Half a registration is none.
    DllUnregisterServer();
    return E_FAIL;
}
