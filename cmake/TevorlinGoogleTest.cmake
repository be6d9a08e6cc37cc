# SPDX-License-Identifier: MIT
# GoogleTest for the tests: the installed package natively, else built from Debian's source
# package: a cross build must, since no installed GoogleTest matches its target, and a
# sanitized build does, so that GoogleTest's own locks and allocations are instrumented too.
if(NOT CMAKE_CROSSCOMPILING AND NOT TEVORLIN_SANITIZE)
    find_package(GTest QUIET)
endif()
if(NOT TARGET GTest::gtest)
    set(TEVORLIN_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
    if(NOT EXISTS "${TEVORLIN_GOOGLETEST_SOURCE}/CMakeLists.txt")
        message(FATAL_ERROR "GoogleTest not found: install googletest, or set TEVORLIN_GOOGLETEST_SOURCE")
    endif()
    # Plain variables, seen only in the tests' folder: GoogleTest is linked in statically
    # and not installed.
    set(INSTALL_GTEST OFF)
    set(BUILD_SHARED_LIBS OFF)
    add_subdirectory("${TEVORLIN_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    unset(BUILD_SHARED_LIBS)
    if(TEVORLIN_SANITIZE)
        foreach(library IN ITEMS gtest gtest_main gmock gmock_main)
            target_compile_options(${library} PRIVATE -fsanitize=${TEVORLIN_SANITIZE})
        endforeach()
    endif()
endif()
