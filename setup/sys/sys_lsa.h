// Granting a user right through the local security authority.
#ifndef VARN_SETUP_SYS_LSA_H
#define VARN_SETUP_SYS_LSA_H

#include <windows.h>
#include <ntsecapi.h>

// Binds the LSA functions once per process; a failed binding is tried
// again on the next call.
bool lsa_Bind();

// LsaOpenPolicy on system (null: the local one); the LSA status.
NTSTATUS lsa_OpenPolicy(const wchar_t* system, unsigned access, LSA_HANDLE* out);

// Adds (add) or removes the one right of the account sid; the LSA status.
NTSTATUS lsa_SetRight(LSA_HANDLE policy, SID* sid, const wchar_t* right, bool add);

// The SID of account on system in a block of the process heap.
bool lsa_LookupAccount(const wchar_t* system, const wchar_t* account, SID** out);

// The SID of the built-in Users group in a block of the process heap.
bool lsa_GetUsersSid(SID** out);

// Grants the right to raise scheduling priority to the built-in Users
// group (or, where the system cannot name that group, to account).
bool lsa_GrantPriorityRight(const wchar_t* account);

// lsa_GrantPriorityRight with "Users", then with "Usuarios".
bool lsa_GrantUsersPriorityRight();

#endif
