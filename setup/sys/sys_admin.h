// Whether the installer runs with administrator rights.
#ifndef VARN_SETUP_SYS_ADMIN_H
#define VARN_SETUP_SYS_ADMIN_H

// 0 when the process token is in BUILTIN\Administrators, 1 when it is not
// or the test failed, 2 when the system has no membership test (older
// Windows; the caller lets it pass).
int sys_IsNotAdmin();

#endif
