/* SPDX-License-Identifier: MIT */
/* The DLL's entry point, in place of the C runtime's DLL start-up: the library has nothing to
 * set up or tear down, so loading and unloading it run this return and nothing else. */
#include <windows.h>

BOOL WINAPI tevorlinDllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
