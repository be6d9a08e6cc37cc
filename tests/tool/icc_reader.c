/* SPDX-License-Identifier: MIT */
/* Reads a profile of tevorlin-curve's with Little CMS, from its file and from memory: checks
 * that it is a display profile of version 2.4 with a vcgt tag of 3 x 256 entries and tone
 * curves of 256, and that Little CMS logs no error, then prints the profile ID it reads (in
 * hex), the vcgt tag's three channels, a line of 256 values each, each tone curve evaluated at
 * the 256 input codes (16-bit, a line each), and whether Little CMS finds each tone curve
 * monotone ("monotone 1 1 0").
 *   icc_reader PROFILE.icc */
#include <lcms2.h>
#include <stdio.h>
#include <stdlib.h>

static int logged = 0;

static void logError(cmsContext context, cmsUInt32Number code, const char* text) {
    (void)context;
    fprintf(stderr, "icc_reader: Little CMS error %u: %s\n", (unsigned)code, text);
    logged = 1;
}

static int fail(const char* what, const char* how) {
    fprintf(stderr, "icc_reader: %s: %s\n", what, how);
    return 1;
}

/* Prints each tone curve at the input codes i x 257 (i / 255), then which are monotone. */
static int printToneCurves(cmsHPROFILE profile, const char* what, int print) {
    static const cmsTagSignature SIGNATURES[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag,
                                                  cmsSigBlueTRCTag};
    int monotone[3];
    int channel;
    for (channel = 0; channel < 3; ++channel) {
        const cmsToneCurve* curve = (const cmsToneCurve*)cmsReadTag(profile, SIGNATURES[channel]);
        unsigned i;
        if (curve == NULL || cmsGetToneCurveEstimatedTableEntries(curve) != 256) {
            return fail(what, "a tone curve missing or without 256 entries");
        }
        for (i = 0; print && i < 256; ++i) {
            printf(i == 0 ? "%u" : " %u",
                   (unsigned)cmsEvalToneCurve16(curve, (cmsUInt16Number)(i * 257)));
        }
        if (print) {
            printf("\n");
        }
        monotone[channel] = cmsIsToneCurveMonotonic(curve) ? 1 : 0;
    }
    if (print) {
        printf("monotone %d %d %d\n", monotone[0], monotone[1], monotone[2]);
    }
    return 0;
}

/* Checks one open profile; prints what it reads when print is set. */
static int check(cmsHPROFILE profile, const char* what, int print) {
    cmsUInt8Number id[16];
    const cmsToneCurve** ramps;
    int channel;
    if (profile == NULL) {
        return fail(what, "Little CMS cannot open it");
    }
    if (cmsGetDeviceClass(profile) != cmsSigDisplayClass) {
        return fail(what, "not a display profile");
    }
    if (cmsGetEncodedICCversion(profile) != 0x02400000) {
        return fail(what, "not version 2.4");
    }
    cmsGetHeaderProfileID(profile, id);
    for (channel = 0; print && channel < 16; ++channel) {
        printf(channel == 0 ? "id %02x" : "%02x", (unsigned)id[channel]);
    }
    if (print) {
        printf("\n");
    }
    ramps = (const cmsToneCurve**)cmsReadTag(profile, cmsSigVcgtTag);
    if (ramps == NULL) {
        return fail(what, "no vcgt tag");
    }
    for (channel = 0; channel < 3; ++channel) {
        const cmsUInt16Number* values = cmsGetToneCurveEstimatedTable(ramps[channel]);
        cmsUInt32Number i;
        if (cmsGetToneCurveEstimatedTableEntries(ramps[channel]) != 256) {
            return fail(what, "a vcgt channel without 256 entries");
        }
        for (i = 0; print && i < 256; ++i) {
            printf(i == 0 ? "%u" : " %u", (unsigned)values[i]);
        }
        if (print) {
            printf("\n");
        }
    }
    return printToneCurves(profile, what, print);
}

int main(int argc, char** argv) {
    FILE* file;
    static char bytes[1 << 20];
    size_t size;
    cmsHPROFILE fromFile;
    cmsHPROFILE fromMemory;
    int failed;
    if (argc != 2) {
        fprintf(stderr, "usage: icc_reader PROFILE.icc\n");
        return 2;
    }
    cmsSetLogErrorHandler(logError);
    file = fopen(argv[1], "rb");
    if (file == NULL) {
        return fail(argv[1], "cannot be opened");
    }
    size = fread(bytes, 1, sizeof bytes, file);
    fclose(file);

    fromFile = cmsOpenProfileFromFile(argv[1], "r");
    failed = check(fromFile, "the profile read from its file", 1);
    fromMemory = cmsOpenProfileFromMem(bytes, (cmsUInt32Number)size);
    failed |= check(fromMemory, "the profile read from memory", 0);
    if (fromFile != NULL) {
        cmsCloseProfile(fromFile);
    }
    if (fromMemory != NULL) {
        cmsCloseProfile(fromMemory);
    }
    return failed || logged;
}
