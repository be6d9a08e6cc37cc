// SPDX-License-Identifier: MIT
// The host's own library: it is built without NDEBUG, as the host's build type asks.
int hostHelperChecksAsserts() {
#ifdef NDEBUG
    return 0;
#else
    return 1;
#endif
}
