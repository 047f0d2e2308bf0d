// The user right through recorders of the LSA functions (Wine's are stubs),
// with the process heap counted around each grant. Two more runs of this
// program take the disabled suites: one without CreateWellKnownSid, one with
// the system's own functions checked against direct calls.
#include "setup/sys/sys_bind.h"
#include "setup/sys/sys_lsa.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>

namespace {

// Runs the granting of a user right against fakes: recorders hands them out by function name, and
// each notes its arguments in rec and answers as the switches below say. The fixture zeroes rec
// and the failure switches and sets the hook before each test; some tests zero rec again midway,
// to count a second grant from nothing. The grant helper counts heap blocks around the call, so
// memory left behind on a failing path shows up too. The last test uses no fixture and compares
// with the system's real functions. This handle is made up and only ever compared.
const LSA_HANDLE policy_handle = reinterpret_cast<LSA_HANDLE>(0x5150);

// What the recorders saw; fixed storage, so that recording allocates nothing.
struct Record {
    // The counters go on past four calls, while the arrays below keep only the first four.
    int opens, closes, adds, removes, lookups, well_known;
    bool open_null_system;
    int open_length, open_max;
    wchar_t open_system[32];
    bool attributes_zero;
    unsigned long access;
    LSA_HANDLE closed[4];
    char sids[4][64];
    wchar_t accounts[4][32];
    ULONG right_counts[4];
    wchar_t rights[4][64];
    int right_length, right_max;
    BOOLEAN all_rights;
    DWORD lookup_sid_sizes[4], lookup_domain_sizes[4];
    int well_known_type;
    bool well_known_domain_null;
    DWORD well_known_size;
} rec;

// Answers of the recorders.
NTSTATUS open_status;
int add_failures;        // so many adds fail first
bool well_known_fails;
bool lookup_needs_more;  // the first look-up asks for bigger buffers
bool lookup_fails;

// Prints only the last of the six authority bytes, which is enough for an authority below 256. The
// users group has revision 1, authority 5 and sub-authorities 32 and 545, giving "S-1-5-32-545".
void sid_text(PSID sid, char* out, size_t size)
{
    PSID_IDENTIFIER_AUTHORITY auth = GetSidIdentifierAuthority(sid);
    int n = snprintf(out, size, "S-%u-%u", static_cast<SID*>(sid)->Revision, auth->Value[5]);
    for (UCHAR i = 0; i < *GetSidSubAuthorityCount(sid); i++)
        n += snprintf(out + n, size - n, "-%lu", *GetSidSubAuthority(sid, i));
}

// The caller's buffer needs room for two sub-authorities, 8 + 2 * 4 = 16 bytes. InitializeSid sets
// their count but not their values, so both are filled in afterwards.
void make_users_sid(PSID sid)
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    InitializeSid(sid, &nt, 2);
    *GetSidSubAuthority(sid, 0) = SECURITY_BUILTIN_DOMAIN_RID;
    *GetSidSubAuthority(sid, 1) = DOMAIN_ALIAS_RID_USERS;
}

NTSTATUS NTAPI rec_open(PLSA_UNICODE_STRING system, PLSA_OBJECT_ATTRIBUTES attributes,
                        ACCESS_MASK access, PLSA_HANDLE out)
{
    rec.opens++;
    rec.open_null_system = system == NULL;
    if (system) {
        rec.open_length = system->Length;
        rec.open_max = system->MaximumLength;
        // At most 31 characters go into an array of 32; wcsncpy adds no terminator to a longer
        // name, so the zeroed rec supplies it.
        wcsncpy(rec.open_system, system->Buffer ? system->Buffer : L"(null)", 31);
    }
    static const LSA_OBJECT_ATTRIBUTES zero = {};
    // A byte comparison of the whole structure: the caller must clear all of it, Length included.
    rec.attributes_zero = memcmp(attributes, &zero, sizeof zero) == 0;
    rec.access = access;
    *out = open_status ? NULL : policy_handle;
    return open_status;
}

NTSTATUS NTAPI rec_close(LSA_HANDLE h)
{
    if (rec.closes < 4)
        rec.closed[rec.closes] = h;
    rec.closes++;
    return 0;
}

// Adds and removes share these slots, each counting from 0, so a test that did both would see the
// later call's data in slot 0. The two lengths are kept for the latest recorded call only.
void record_right(PSID sid, PLSA_UNICODE_STRING rights, ULONG count, int i)
{
    if (i >= 4)
        return;
    sid_text(sid, rec.sids[i], sizeof rec.sids[i]);
    rec.right_counts[i] = count;
    wcsncpy(rec.rights[i], rights[0].Buffer, 63);
    rec.right_length = rights[0].Length;
    rec.right_max = rights[0].MaximumLength;
}

NTSTATUS NTAPI rec_add(LSA_HANDLE, PSID sid, PLSA_UNICODE_STRING rights, ULONG count)
{
    // Recorded before the failure is decided, so refused adds count in rec.adds as well.
    record_right(sid, rights, count, rec.adds);
    rec.adds++;
    if (add_failures > 0) {
        add_failures--;
        return static_cast<NTSTATUS>(0xC0000022);
    }
    return 0;
}

NTSTATUS NTAPI rec_remove(LSA_HANDLE, PSID sid, BOOLEAN all, PLSA_UNICODE_STRING rights,
                          ULONG count)
{
    record_right(sid, rights, count, rec.removes);
    rec.all_rights = all;
    rec.removes++;
    return 0;
}

BOOL WINAPI rec_lookup(LPCWSTR, LPCWSTR account, PSID sid, LPDWORD sid_size, LPWSTR,
                       LPDWORD domain_size, PSID_NAME_USE use)
{
    int i = rec.lookups++;
    if (i < 4) {
        wcsncpy(rec.accounts[i], account, 31);
        // The sizes are noted on entry, before the code below overwrites them with its answers.
        rec.lookup_sid_sizes[i] = *sid_size;
        rec.lookup_domain_sizes[i] = *domain_size;
    }
    if (lookup_fails) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    // Only the first look-up since rec was zeroed asks for more room; the retry then succeeds.
    // lookup_fails is tested earlier and wins if both are set.
    if (lookup_needs_more && i == 0) {
        *sid_size = 200;
        *domain_size = 40;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    make_users_sid(sid);
    *sid_size = GetLengthSid(sid);
    *domain_size = 7;
    *use = SidTypeAlias;
    return TRUE;
}

BOOL WINAPI rec_well_known(WELL_KNOWN_SID_TYPE type, PSID domain, PSID sid, DWORD* size)
{
    rec.well_known++;
    rec.well_known_type = type;
    rec.well_known_domain_null = domain == NULL;
    rec.well_known_size = *size;
    if (well_known_fails)
        return FALSE;
    make_users_sid(sid);
    *size = GetLengthSid(sid);
    return TRUE;
}

// Going through void* keeps the compiler from warning about a cast between unlike function types;
// the template lets one helper take every recorder's signature.
template <class F>
FARPROC as_proc(F f)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f));
}

// Each makes recorders answer NULL, as if the system lacked that function. SetUp does not clear
// them: the first test resets drop_close itself, and drop_well_known stays set for the rest of the
// process, which is why its test runs alone.
bool drop_close, drop_well_known;

FARPROC recorders(const char* name, FARPROC real)
{
    if (!strcmp(name, "LsaOpenPolicy"))
        return as_proc(rec_open);
    if (!strcmp(name, "LsaClose"))
        return drop_close ? NULL : as_proc(rec_close);
    if (!strcmp(name, "LsaAddAccountRights"))
        return as_proc(rec_add);
    if (!strcmp(name, "LsaRemoveAccountRights"))
        return as_proc(rec_remove);
    if (!strcmp(name, "LookupAccountNameW"))
        return as_proc(rec_lookup);
    if (!strcmp(name, "CreateWellKnownSid"))
        return drop_well_known ? NULL : as_proc(rec_well_known);
    return real;
}

// Blocks in use in the process heap.
int heap_blocks()
{
    HANDLE heap = GetProcessHeap();
    // HeapWalk starts at the beginning only when the entry's lpData is NULL, so the entry has to
    // be zeroed.
    PROCESS_HEAP_ENTRY entry = {};
    int busy = 0;
    // The lock keeps other threads from changing the heap while it is walked.
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            busy++;
    HeapUnlock(heap);
    return busy;
}

// One grant with the heap counted around it.
bool grant(int* leaked)
{
    // Anything allocated between the two counts and still held is taken for a leak, so nothing but
    // the grant belongs between them.
    int before = heap_blocks();
    bool ok = lsa_GrantUsersPriorityRight();
    *leaked = heap_blocks() - before;
    return ok;
}

class Lsa : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(&rec, 0, sizeof rec);
        open_status = 0;
        add_failures = 0;
        well_known_fails = lookup_needs_more = lookup_fails = false;
        sys_SetBindHook(recorders);
    }
    void TearDown() override { sys_SetBindHook(NULL); }
};

// Runs first, before anything has bound the set.
TEST_F(Lsa, BindingWithoutLsaCloseFailsAndBindsAgainNextTime)
{
    drop_close = true;
    EXPECT_FALSE(lsa_Bind());
    EXPECT_FALSE(lsa_GrantUsersPriorityRight());
    // The grant gives up before opening a policy, so no handle is opened that could not be closed.
    EXPECT_EQ(rec.opens, 0);
    drop_close = false;
    // No lsa_Bind call comes in between: the grant binds the set itself, and the failed attempt
    // has not been remembered.
    EXPECT_TRUE(lsa_GrantUsersPriorityRight());
    EXPECT_EQ(rec.opens, 1);
}

TEST_F(Lsa, GrantGoesToTheUsersGroup)
{
    int leaked = 0;
    // Binding first keeps memory that loading and look-up may hold on to out of the count taken by
    // grant.
    ASSERT_TRUE(lsa_Bind());
    EXPECT_TRUE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    EXPECT_EQ(rec.opens, 1);
    EXPECT_FALSE(rec.open_null_system);
    // The lengths count bytes: an empty name has 0, and 2 with its terminator. The system name is
    // thus an empty string and not a null pointer.
    EXPECT_EQ(rec.open_length, 0);
    EXPECT_EQ(rec.open_max, 2);
    EXPECT_STREQ(rec.open_system, L"");
    EXPECT_TRUE(rec.attributes_zero);
    EXPECT_EQ(rec.access, 0x810ul);
    EXPECT_EQ(rec.well_known, 1);
    EXPECT_EQ(rec.well_known_type, 27);
    EXPECT_TRUE(rec.well_known_domain_null);
    // The size offered is that of the largest SID, SECURITY_MAX_SID_SIZE: 8 + 15 * 4 = 68 bytes.
    EXPECT_EQ(rec.well_known_size, 68ul);
    EXPECT_EQ(rec.lookups, 0);
    ASSERT_EQ(rec.adds, 1);
    EXPECT_STREQ(rec.sids[0], "S-1-5-32-545");
    EXPECT_EQ(rec.right_counts[0], 1ul);
    EXPECT_STREQ(rec.rights[0], L"SeIncreaseBasePriorityPrivilege");
    // The name has 31 characters of two bytes each, so 62, and 64 with the terminator.
    EXPECT_EQ(rec.right_length, 62);
    EXPECT_EQ(rec.right_max, 64);
    EXPECT_EQ(rec.closes, 1);
    EXPECT_EQ(rec.closed[0], policy_handle);
}

TEST_F(Lsa, UsersFailingThenUsuariosWithTheSameSid)
{
    int leaked = 0;
    // The first add is refused, so the grant starts over for the second name, with an open and a
    // close of its own. The well-known SID does not depend on the name, so both attempts carry the
    // same SID and no account is looked up.
    add_failures = 1;
    EXPECT_TRUE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    EXPECT_EQ(rec.opens, 2);
    ASSERT_EQ(rec.adds, 2);
    EXPECT_STREQ(rec.sids[0], "S-1-5-32-545");
    EXPECT_STREQ(rec.sids[1], "S-1-5-32-545");
    EXPECT_EQ(rec.closes, 2);
    EXPECT_EQ(rec.lookups, 0);

    memset(&rec, 0, sizeof rec);
    // The earlier grant used up its one failure. Two now refuse both attempts; there is no third,
    // and both handles are still closed.
    add_failures = 2;
    EXPECT_FALSE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    EXPECT_EQ(rec.adds, 2);
    EXPECT_EQ(rec.closes, 2);
}

TEST_F(Lsa, FailedOpenOpensNothingElse)
{
    int leaked = 0;
    open_status = static_cast<NTSTATUS>(0xC0000022);
    EXPECT_FALSE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    // Each of the two names makes its own attempt at opening. With no handle obtained there is
    // nothing to close, and no SID is built.
    EXPECT_EQ(rec.opens, 2);
    EXPECT_EQ(rec.well_known, 0);
    EXPECT_EQ(rec.adds, 0);
    EXPECT_EQ(rec.closes, 0);
}

TEST_F(Lsa, FailingWellKnownSidFallsBackToTheAccountName)
{
    int leaked = 0;
    well_known_fails = true;
    EXPECT_TRUE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    ASSERT_EQ(rec.lookups, 1);
    EXPECT_STREQ(rec.accounts[0], L"Users");
    EXPECT_STREQ(rec.sids[0], "S-1-5-32-545");

    memset(&rec, 0, sizeof rec);
    // well_known_fails is still set, so now both ways to a SID fail and each name is looked up
    // once. The policies were opened before that, so two closes are due although nothing was
    // added.
    lookup_fails = true;
    EXPECT_FALSE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    ASSERT_EQ(rec.lookups, 2);
    EXPECT_STREQ(rec.accounts[1], L"Usuarios");
    EXPECT_EQ(rec.adds, 0);
    EXPECT_EQ(rec.closes, 2);
}

TEST_F(Lsa, SetRightAddsOrRemovesOneRight)
{
    ASSERT_TRUE(lsa_Bind());
    unsigned char buffer[SECURITY_MAX_SID_SIZE];
    make_users_sid(buffer);
    SID* sid = reinterpret_cast<SID*>(buffer);
    // The last argument chooses between adding (true) and removing (false).
    EXPECT_EQ(lsa_SetRight(policy_handle, sid, L"SeBackupPrivilege", false), 0);
    ASSERT_EQ(rec.removes, 1);
    // TRUE here would make LsaRemoveAccountRights take away all of the account's rights and not
    // just the named one.
    EXPECT_EQ(rec.all_rights, FALSE);
    EXPECT_EQ(rec.right_counts[0], 1ul);
    EXPECT_STREQ(rec.rights[0], L"SeBackupPrivilege");
    EXPECT_EQ(rec.adds, 0);
    LSA_HANDLE h;
    // A NULL name stays a null system pointer, unlike the empty string in the grant test.
    EXPECT_EQ(lsa_OpenPolicy(NULL, 1, &h), 0);
    EXPECT_TRUE(rec.open_null_system);
    EXPECT_EQ(lsa_OpenPolicy(L"HOST", 1, &h), 0);
    // Four characters make 8 bytes, and 10 with the terminator.
    EXPECT_EQ(rec.open_length, 8);
    EXPECT_EQ(rec.open_max, 10);
}

// Run alone: the set bound where the system lacks CreateWellKnownSid.
TEST_F(Lsa, DISABLED_WithoutWellKnownSid)
{
    drop_well_known = true;
    lookup_needs_more = true;
    int leaked = 0;
    EXPECT_TRUE(grant(&leaked));
    EXPECT_EQ(leaked, 0);
    EXPECT_EQ(rec.well_known, 0);
    // Both look-ups are for the same name: the first offers 128 and 16, is told 200 and 40, and
    // the second must come with exactly those sizes.
    ASSERT_EQ(rec.lookups, 2);
    EXPECT_EQ(rec.lookup_sid_sizes[0], 128ul);
    EXPECT_EQ(rec.lookup_domain_sizes[0], 16ul);
    EXPECT_EQ(rec.lookup_sid_sizes[1], 200ul);
    EXPECT_EQ(rec.lookup_domain_sizes[1], 40ul);
    EXPECT_STREQ(rec.accounts[0], L"Users");
    EXPECT_STREQ(rec.accounts[1], L"Users");
    ASSERT_EQ(rec.adds, 1);
    EXPECT_STREQ(rec.sids[0], "S-1-5-32-545");
    EXPECT_EQ(rec.closes, 1);
}

// Run alone: the system's own functions, against direct calls.
TEST(LsaSystem, DISABLED_AnswersAsTheDirectCalls)
{
    LSA_OBJECT_ATTRIBUTES attributes = {};
    WCHAR empty[] = L"";
    LSA_UNICODE_STRING system = {0, 2, empty};
    LSA_HANDLE direct = NULL, ours = NULL;
    // The direct answer is the yardstick, whatever it is: an account without the needed access
    // gets a failure, and the wrapper must then give the same one.
    NTSTATUS direct_open = LsaOpenPolicy(&system, &attributes, 0x810, &direct);
    EXPECT_EQ(lsa_OpenPolicy(L"", 0x810, &ours), direct_open);

    unsigned char buffer[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof buffer;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinUsersSid, NULL, buffer, &size));
    WCHAR right[] = L"SeIncreaseBasePriorityPrivilege";
    LSA_UNICODE_STRING rights = {62, 64, right};
    // Where the account is allowed to, this really grants the right on the machine, and the test
    // does not take it back.
    NTSTATUS direct_add = LsaAddAccountRights(direct, buffer, &rights, 1);
    if (direct_open == 0)
        LsaClose(direct);
    if (ours)
        LsaClose(ours);
    EXPECT_EQ(lsa_GrantUsersPriorityRight(), direct_open == 0 && direct_add == 0);
    SID* users = NULL;
    ASSERT_TRUE(lsa_GetUsersSid(&users));
    EXPECT_TRUE(EqualSid(users, buffer));
    // The SID belongs to the caller and comes from the process heap, so it is released there.
    HeapFree(GetProcessHeap(), 0, users);
}

}  // namespace
