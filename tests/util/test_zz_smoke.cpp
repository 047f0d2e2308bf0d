/*
 * Prints the Windows version and fails when its major number is below 6.
 */
#include <gtest/gtest.h>
#include <windows.h>
TEST(Smoke, Runs) { OSVERSIONINFOA v{}; v.dwOSVersionInfoSize = sizeof v; GetVersionExA(&v); printf("ver %lu.%lu\n", v.dwMajorVersion, v.dwMinorVersion); EXPECT_GE(v.dwMajorVersion, 6u); }
