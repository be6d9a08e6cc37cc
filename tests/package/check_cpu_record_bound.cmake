# SPDX-License-Identifier: MIT
# The shared object's weak, unversioned reference to glibc's CPU-feature record binds where
# glibc has it (2.33 and up): without it the library would run its SSE2 kernels alone.
#   HOST  a program linked against the shared object
cmake_minimum_required(VERSION 3.25)
set(ENV{LD_DEBUG} bindings)
execute_process(COMMAND "${HOST}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE bindings)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HOST} failed (${status})")
endif()
if(NOT bindings MATCHES "libtevorlin\\.so\\.0 \\[0\\] to [^ ]*libc\\.so\\.6 \\[0\\]: normal symbol `__x86_get_cpuid_feature_leaf'")
    message(FATAL_ERROR "libtevorlin.so.0 does not bind glibc's __x86_get_cpuid_feature_leaf")
endif()
