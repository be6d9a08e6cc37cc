# SPDX-License-Identifier: MIT
# Release archives and Debian packages with CPack, every name and version taken from the
# project: a zip per Windows DLL, a tarball of the Linux install tree, and three .debs split
# as Debian splits a library (libtevorlin0, libtevorlin-dev, tevorlin-tools).
set(CPACK_PACKAGE_NAME tevorlin)
set(CPACK_PACKAGE_VENDOR "The Tevorlin authors")
set(TEVORLIN_MAINTAINER "The Tevorlin authors <maintainers@tevorlin.invalid>" CACHE STRING
    "Maintainer of the Debian packages, as their control field takes it")
set(CPACK_PACKAGE_CONTACT "${TEVORLIN_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)  # the build tree keeps the debug sections
set(CPACK_SOURCE_IGNORE_FILES "/build/;/dist/;/\\\\.git/")
set(CPACK_OUTPUT_FILE_PREFIX "${PROJECT_SOURCE_DIR}/dist")

if(WIN32)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_PACKAGE_FILE_NAME "tevorlin-${PROJECT_VERSION}-win64")
    else()
        set(CPACK_PACKAGE_FILE_NAME "tevorlin-${PROJECT_VERSION}-win32")
    endif()
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_PACKAGE_FILE_NAME "tevorlin-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
    set(CPACK_GENERATOR TGZ)
endif()

# The Debian packages: one per component, their dependencies from the shared libraries used.
# Each description follows the project's one-line summary.
set(libtevorlin "libtevorlin${PROJECT_VERSION_MAJOR}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool's own library is in its sibling package: dpkg-shlibdeps finds it in the build tree,
# and the tools package depends on it by name below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/src")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "${libtevorlin}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtevorlin-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME tevorlin-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
if(TEVORLIN_DEBIAN_LAYOUT)
    set(CPACK_COMPONENTS_ALL runtime development tools)
else()
    set(CPACK_COMPONENTS_ALL runtime development tools docs)
endif()
# Both need the library of exactly their own version; shlibdeps adds what the binaries use.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${libtevorlin} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${libtevorlin} (= ${PROJECT_VERSION})")
string(CONCAT CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Tevorlin fills gamma lookup tables for host programs: 256 signed 32-bit output codes,\n"
    "one for each 8-bit input code, from five settings, the same bit for bit on every\n"
    "platform. This package holds the shared library.")
string(CONCAT CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Tevorlin fills gamma lookup tables for host programs. This package holds the header,\n"
    "the CMake package, the pkg-config file and the GeneratedGammaCurve(3) man page.")
string(CONCAT CPACK_DEBIAN_TOOLS_DESCRIPTION
    "tevorlin-curve prints the tables of the Tevorlin library as text, CSV, JSON or C, plots\n"
    "them as SVG, and checks the library against its reference sweep.")

include(CPack)
