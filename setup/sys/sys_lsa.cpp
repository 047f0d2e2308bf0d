// LSA functions bound at run time; SIDs of the Users group; the priority right.
#include "setup/sys/sys_lsa.h"

#include "setup/sys/sys_bind.h"

#include <wchar.h>

namespace {

// Grants or removes account rights through LSA functions that are bound by name on first use and
// kept in one shared set. The entry points that need the set bind it themselves, so callers need
// no set-up call. Granting the priority right opens the local policy, finds a SID, adds the right
// and then frees both. SIDs handed out live on the process heap, and the caller frees them with
// HeapFree.
typedef NTSTATUS(NTAPI* AddRightsFn)(LSA_HANDLE, PSID, PLSA_UNICODE_STRING, ULONG);
typedef NTSTATUS(NTAPI* RemoveRightsFn)(LSA_HANDLE, PSID, BOOLEAN, PLSA_UNICODE_STRING, ULONG);
typedef NTSTATUS(NTAPI* OpenPolicyFn)(PLSA_UNICODE_STRING, PLSA_OBJECT_ATTRIBUTES, ACCESS_MASK,
                                      PLSA_HANDLE);
typedef NTSTATUS(NTAPI* CloseFn)(LSA_HANDLE);
typedef BOOL(WINAPI* LookupNameFn)(LPCWSTR, LPCWSTR, PSID, LPDWORD, LPWSTR, LPDWORD,
                                   PSID_NAME_USE);
typedef BOOL(WINAPI* WellKnownSidFn)(WELL_KNOWN_SID_TYPE, PSID, PSID, DWORD*);

struct LsaSet {
    AddRightsFn add_rights;
    RemoveRightsFn remove_rights;
    OpenPolicyFn open_policy;
    CloseFn close;
    LookupNameFn lookup_name;
    WellKnownSidFn well_known_sid;  // may be missing
};

// Valid only while lsa_bound is true.
LsaSet lsa;
bool lsa_bound;

// Holds the largest SID: 8 bytes and 15 sub-authorities of 4 bytes each.
const DWORD users_sid_size = 68;

// The answer of the LSA calls when the set cannot be bound.
const NTSTATUS unbound_status = static_cast<NTSTATUS>(0xC000007A);  // procedure not found

// An LSA text over text (no copy): lengths in bytes, the maximum with the terminator.
LSA_UNICODE_STRING lsa_Text(const wchar_t* text)
{
    LSA_UNICODE_STRING s;
    // "Users" gives a Length of 10 and a MaximumLength of 12. Both are 16-bit, so text may have at
    // most 32766 characters.
    size_t bytes = wcslen(text) * sizeof(wchar_t);
    s.Buffer = const_cast<wchar_t*>(text);
    s.Length = static_cast<USHORT>(bytes);
    s.MaximumLength = static_cast<USHORT>(bytes + sizeof(wchar_t));
    return s;
}

}  // namespace

bool lsa_Bind()
{
    if (lsa_bound)
        return true;
    HMODULE advapi = LoadLibraryW(L"advapi32");
    if (!advapi)
        return false;
    // Filled locally and copied only when complete, so a failed binding leaves the shared set
    // alone and the next call tries again.
    LsaSet set;
    set.add_rights = sys_BindAs<AddRightsFn>(advapi, "LsaAddAccountRights");
    set.remove_rights = sys_BindAs<RemoveRightsFn>(advapi, "LsaRemoveAccountRights");
    set.open_policy = sys_BindAs<OpenPolicyFn>(advapi, "LsaOpenPolicy");
    set.close = sys_BindAs<CloseFn>(advapi, "LsaClose");
    set.lookup_name = sys_BindAs<LookupNameFn>(advapi, "LookupAccountNameW");
    set.well_known_sid = sys_BindAs<WellKnownSidFn>(advapi, "CreateWellKnownSid");
    if (!set.add_rights || !set.remove_rights || !set.open_policy || !set.close ||
        !set.lookup_name)
        return false;
    // The library stays loaded for the bound set.
    lsa = set;
    lsa_bound = true;
    return true;
}

NTSTATUS lsa_OpenPolicy(const wchar_t* system, unsigned access, LSA_HANDLE* out)
{
    if (!lsa_Bind())
        return unbound_status;
    LSA_OBJECT_ATTRIBUTES attributes;
    ZeroMemory(&attributes, sizeof attributes);
    // Declared outside the test because the call below receives its address.
    LSA_UNICODE_STRING name;
    if (system)
        name = lsa_Text(system);
    return lsa.open_policy(system ? &name : NULL, &attributes, access, out);
}

NTSTATUS lsa_SetRight(LSA_HANDLE policy, SID* sid, const wchar_t* right, bool add)
{
    if (!lsa_Bind())
        return unbound_status;
    LSA_UNICODE_STRING text = lsa_Text(right);
    if (add)
        return lsa.add_rights(policy, sid, &text, 1);
    // FALSE limits the removal to the named right instead of taking all the account's rights.
    return lsa.remove_rights(policy, sid, FALSE, &text, 1);
}

bool lsa_LookupAccount(const wchar_t* system, const wchar_t* account, SID** out)
{
    if (!lsa_Bind())
        return false;
    HANDLE heap = GetProcessHeap();
    // First guesses, in bytes for the SID and in characters for the domain. When they are too
    // small, the call replaces them with the sizes it needs.
    DWORD sid_size = 128, domain_size = 16;
    void* sid = HeapAlloc(heap, 0, sid_size);
    void* domain = HeapAlloc(heap, 0, domain_size * sizeof(wchar_t));
    bool ok = false;
    if (sid && domain) {
        SID_NAME_USE use;
        ok = lsa.lookup_name(system, account, sid, &sid_size, static_cast<wchar_t*>(domain),
                             &domain_size, &use) != FALSE;
        if (!ok && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            // A failed HeapReAlloc leaves the old block in place, so the pointer changes only on
            // success and the frees below stay correct.
            void* bigger_sid = HeapReAlloc(heap, 0, sid, sid_size);
            if (bigger_sid)
                sid = bigger_sid;
            void* bigger_domain = HeapReAlloc(heap, 0, domain, domain_size * sizeof(wchar_t));
            if (bigger_domain)
                domain = bigger_domain;
            if (bigger_sid && bigger_domain)
                ok = lsa.lookup_name(system, account, sid, &sid_size,
                                     static_cast<wchar_t*>(domain), &domain_size, &use) != FALSE;
        }
    }
    // The lookup insists on returning the domain name, but nobody here uses it.
    if (domain)
        HeapFree(heap, 0, domain);
    if (!ok) {
        if (sid)
            HeapFree(heap, 0, sid);
        return false;
    }
    *out = static_cast<SID*>(sid);
    return true;
}

// Needs no account name, so it works whatever the system's language; false when CreateWellKnownSid
// is missing.
bool lsa_GetUsersSid(SID** out)
{
    if (!lsa_Bind() || !lsa.well_known_sid)
        return false;
    HANDLE heap = GetProcessHeap();
    void* sid = HeapAlloc(heap, 0, users_sid_size);
    if (!sid)
        return false;
    DWORD size = users_sid_size;
    if (!lsa.well_known_sid(WinBuiltinUsersSid, NULL, sid, &size)) {
        HeapFree(heap, 0, sid);
        return false;
    }
    *out = static_cast<SID*>(sid);
    return true;
}

bool lsa_GrantPriorityRight(const wchar_t* account)
{
    if (!lsa_Bind())
        return false;
    LSA_HANDLE policy = NULL;
    if (lsa_OpenPolicy(L"", POLICY_CREATE_ACCOUNT | POLICY_LOOKUP_NAMES, &policy) != 0)
        return false;
    SID* sid = NULL;
    bool ok = false;
    // The built-in group's SID comes first; account is looked up only when that fails.
    if (lsa_GetUsersSid(&sid) || lsa_LookupAccount(NULL, account, &sid))
        ok = lsa_SetRight(policy, sid, L"SeIncreaseBasePriorityPrivilege", true) == 0;
    lsa.close(policy);
    // sid is still null when both look-ups failed.
    if (sid)
        HeapFree(GetProcessHeap(), 0, sid);
    return ok;
}

// Tries the English and then the Spanish group name. The name matters only where the SID cannot be
// had without it.
bool lsa_GrantUsersPriorityRight()
{
    return lsa_GrantPriorityRight(L"Users") || lsa_GrantPriorityRight(L"Usuarios");
}
