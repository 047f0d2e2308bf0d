// Administrator test by token membership of BUILTIN\Administrators.
#include "setup/sys/sys_admin.h"

#include "setup/sys/sys_bind.h"

#include <windows.h>

typedef BOOL(WINAPI* MembershipFn)(HANDLE, PSID, PBOOL);

// Bound on first use and kept; a failed binding is tried again next time.
static MembershipFn check_membership;

int sys_IsNotAdmin()
{
    if (!check_membership) {
        HMODULE advapi = LoadLibraryA("advapi32");
        check_membership = sys_BindAs<MembershipFn>(advapi, "CheckTokenMembership");
        if (!check_membership) {
            if (advapi)
                FreeLibrary(advapi);
            return 2;
        }
    }
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = NULL;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &admins))
        return 1;
    BOOL member = FALSE;
    if (!check_membership(NULL, admins, &member))
        member = FALSE;
    FreeSid(admins);
    return member ? 0 : 1;
}
