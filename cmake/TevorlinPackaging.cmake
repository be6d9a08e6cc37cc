# SPDX-License-Identifier: MIT
# Release archives with CPack, every name and version taken from the project: a zip per
# Windows DLL and a tarball of the Linux install tree.
set(CPACK_PACKAGE_NAME tevorlin)
set(CPACK_PACKAGE_VENDOR "The Tevorlin authors")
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

# The Debian packages are built by debhelper from the same install components (debian/).
set(CPACK_COMPONENTS_ALL runtime development tools docs)

include(CPack)
