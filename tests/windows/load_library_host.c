/* SPDX-License-Identifier: MIT */
/*
 * A Windows host as most load the library: LoadLibrary, GetProcAddress, and a call through
 * a cdecl function pointer. Checks, on 32-bit x86, that the caller's stack pointer is the same
 * after the call (the callee leaves the 28 bytes of arguments to its caller; x64 has one
 * calling convention only), that the reference tables come out exactly, that a rejected gamma
 * leaves the table untouched, and the version resource.
 */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "stack_delta.h"
#include "tevorlin.h"

// Loads the DLL by name, resolves its export into a cdecl pointer and makes every call through
// that pointer, so no import library is needed. A missing library or export ends the run at once;
// other failures are printed and counted, so one run can report several. One table is reused
// throughout: the typical call fills it, the reference rows overwrite it, then a marker value
// shows whether rejected calls write to it. The version resource is read last, while the DLL is
// still loaded.
typedef int32_t(__cdecl* GammaCurveFunction)(int32_t*, double, int32_t, int32_t, int32_t, int32_t);

static int failures = 0;

// Records a failure and carries on, so a caller that depends on the condition must test it again,
// as main does for a null generate.
static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// One call's arguments with the entries expected from it. Only the first headCount values of head
// are compared; the rest are zero filler from the initializer. With headStart 70 and head {70, 71,
// 73}, entries 70, 71 and 72 are checked.
struct Example {
    const char* name;
    double gamma;
    int32_t levelMultiplier, peakScale, mode, subMode;
    int headStart; /* index of head[0] */
    int32_t head[12];
    int headCount;
    int32_t tail[4]; /* entries 252 to 255 */
};

// clang-format off
static const struct Example examples[] = {
    {"linear 4095",     1.0,  16,  255, 1, 0, 0,  {0, 16, 32, 48, 64, 80, 96, 112, 128, 145, 161, 177}, 12,
     {4047, 4063, 4079, 4095}},
    {"gamma 1.9, 4095", 1.9,  16,  255, 1, 0, 0,  {0, 1, 2, 3, 4, 5}, 6, {4004, 4034, 4065, 4095}},
    {"gamma 1.9, 127",  1.9,  1,   255, 0, 0, 0,  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12,
     {468, 470, 472, 474}},
    {"typical 4095",    2.2,  16,  255, 1, 0, 9,  {9, 10, 11, 12, 14, 15, 16, 17}, 8,
     {3956, 3991, 4026, 4060}},
    {"no toe, 131071",  2.2,  256, 255, 3, 3, 0,  {0, 1, 3, 7, 14, 23, 34, 48, 64, 83, 104, 129}, 12,
     {126608, 127716, 128829, 129948}},
    {"gamma 5, 8191",   5.0,  32,  255, 3, 2, 70, {70, 71, 73}, 3, {7576, 7726, 7879, 8034}},
    {"gamma 1.95, 127", 1.95, 1,   255, 0, 0, 0,  {0, 1, 2}, 3, {252, 253, 254, 127}},
};
// clang-format on

static void checkVersionResource(const char* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    // VerQueryValueA returns pointers into this block, so value can be read only while data keeps
    // its contents.
    static char data[8192];
    char* value = NULL;
    UINT length = 0;
    check(size > 0 && size <= sizeof data, "the DLL has a version resource");
    if (size == 0 || size > sizeof data || !GetFileVersionInfoA(path, 0, size, data))
        return;
    check(
        VerQueryValueA(data, "\\StringFileInfo\\040904B0\\ProductName", (void**)&value, &length) &&
            strcmp(value, "Tevorlin") == 0,
        "ProductName is Tevorlin");
    check(
        VerQueryValueA(data, "\\StringFileInfo\\040904B0\\FileVersion", (void**)&value, &length) &&
            strcmp(value, TEVORLIN_VERSION_STRING) == 0,
        "FileVersion is the project's version");
    check(VerQueryValueA(data, "\\StringFileInfo\\040904B0\\OriginalFilename", (void**)&value,
                         &length) &&
              strcmp(value, "tevorlin.dll") == 0,
          "OriginalFilename is tevorlin.dll");
}

int main(void) {
    HMODULE library = LoadLibraryA("tevorlin.dll");
    GammaCurveFunction generate;
    int32_t table[TEVORLIN_TABLE_SIZE];
    int32_t status = 99;
    size_t e;
    int i;

    if (library == NULL) {
        fprintf(stderr, "FAILED: LoadLibrary(tevorlin.dll): error %lu\n", GetLastError());
        return 1;
    }
    // The step through void (*)(void) keeps compilers from warning about a cast between unlike
    // function types.
    generate = (GammaCurveFunction)(void (*)(void))GetProcAddress(library, "GeneratedGammaCurve");
    check(generate != NULL, "GeneratedGammaCurve is exported under its plain name");
    check(GetProcAddress(library, "_GeneratedGammaCurve") == NULL,
          "no underscore-decorated export");
    // The pointer takes 4 bytes, the double 8 and the four int32_t 16, which make the 28 of a
    // stdcall name.
    check(GetProcAddress(library, "GeneratedGammaCurve@28") == NULL, "no stdcall-decorated export");
    if (generate == NULL)
        return 1;

#if defined(__i386__)
    uint32_t arguments[7];
    typicalCallWords(table, arguments);
    // The words hold table's address, so this call also fills table and sets status, which the
    // next check reads.
    check(stackDeltaOfCall((void (*)(void))generate, arguments, &status) == 0,
          "the caller's stack pointer is unchanged by the call (cdecl)");
    check(status == TEVORLIN_OK && table[12] == 12 && table[13] == 14 && table[255] == 4060,
          "the raw cdecl call fills the typical table");
#else
    status = generate(table, 2.2, 16, 255, 1, 0);
    check(status == TEVORLIN_OK && table[12] == 12 && table[13] == 14 && table[255] == 4060,
          "the call through the pointer fills the typical table");
#endif

    for (e = 0; e < sizeof examples / sizeof examples[0]; ++e) {
        const struct Example* x = &examples[e];
        int ok = generate(table, x->gamma, x->levelMultiplier, x->peakScale, x->mode, x->subMode) ==
                 TEVORLIN_OK;
        // ok starts from the call's status and stays false after a mismatch, since && then skips
        // the remaining comparisons.
        for (i = 0; i < x->headCount; ++i)
            ok = ok && table[x->headStart + i] == x->head[i];
        for (i = 0; i < 4; ++i)
            ok = ok && table[252 + i] == x->tail[i];
        if (!ok)
            fprintf(stderr, "example: %s\n", x->name);
        check(ok, "reference table");
    }

    // No reference row expects a negative entry, so -7 cannot be mistaken for a generated value.
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i)
        table[i] = -7;
    // The reference rows accept gamma 5.0 itself, so this value just above it pins the limit as
    // inclusive.
    check(generate(table, 5.000001, 16, 255, 1, 0) == TEVORLIN_REJECTED, "gamma above 5 rejected");
    check(generate(table, -0.5, 16, 255, 1, 0) == TEVORLIN_REJECTED, "negative gamma rejected");
    for (i = 0; i < TEVORLIN_TABLE_SIZE; ++i)
        check(table[i] == -7, "rejected call leaves table");

    {
        // The DLL was loaded by bare name, so the module itself is asked where it came from; the
        // resource then belongs to the file just tested.
        char path[MAX_PATH];
        check(GetModuleFileNameA(library, path, sizeof path) > 0, "the DLL's path");
        checkVersionResource(path);
    }

    FreeLibrary(library);
    if (failures == 0)
        printf("LoadLibrary host: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
