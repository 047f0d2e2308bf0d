// The administrator test against the shell's IsUserAnAdmin, with and
// without a requireAdministrator manifest (the same source is built twice).
#include "setup/sys/sys_admin.h"
#include "setup/sys/sys_bind.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <string.h>

#include <string>

namespace {

FARPROC no_membership(const char* name, FARPROC real)
{
    return strcmp(name, "CheckTokenMembership") == 0 ? NULL : real;
}

// Runs first: a binding once made is kept for the process.
TEST(Admin, MissingMembershipTestGivesTwo)
{
    sys_SetBindHook(no_membership);
    EXPECT_EQ(sys_IsNotAdmin(), 2);
    EXPECT_EQ(sys_IsNotAdmin(), 2);
    sys_SetBindHook(NULL);
    EXPECT_NE(sys_IsNotAdmin(), 2);
}

// The manifest this program carries, "" when none.
std::string manifest()
{
    HRSRC res = FindResourceA(NULL, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (!res)
        return "";
    HGLOBAL data = LoadResource(NULL, res);
    return std::string(static_cast<const char*>(LockResource(data)), SizeofResource(NULL, res));
}

TEST(Admin, AgreesWithTheShell)
{
    int not_admin = sys_IsNotAdmin();
    ASSERT_TRUE(not_admin == 0 || not_admin == 1);
    EXPECT_EQ(not_admin == 0, IsUserAnAdmin() != FALSE);
#ifdef ADMIN_MANIFEST
    ASSERT_NE(manifest().find("requireAdministrator"), std::string::npos);
    EXPECT_EQ(not_admin, 0) << "the installer is started elevated";
#else
    EXPECT_EQ(manifest().find("requireAdministrator"), std::string::npos);
#endif
}

}  // namespace
