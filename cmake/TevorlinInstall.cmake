# SPDX-License-Identifier: MIT
# Installs the library, its header, CMake package (Tevorlin::tevorlin) and tevorlin.pc, the man
# pages and the licence, in components that the packages split as Debian splits a library:
#   runtime      the shared library and its SONAME link
#   development  header, .so link or import libraries, CMake package, pkg-config file, man(3)
#   tools        tevorlin-curve and its man(1) page (tools/CMakeLists.txt)
#   docs         README, its docs/ pages, LICENSE, CHANGELOG and the host examples (archives only)
include(CMakePackageConfigHelpers)

set(TEVORLIN_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Tevorlin")

install(TARGETS tevorlin EXPORT TevorlinTargets
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime
            NAMELINK_COMPONENT development
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development)
install(FILES "${PROJECT_SOURCE_DIR}/include/tevorlin.h"
              "${PROJECT_BINARY_DIR}/include/tevorlin_version.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
if(WIN32 AND TEVORLIN_SHARED)
    install(FILES "${PROJECT_SOURCE_DIR}/src/export/tevorlin.def" DESTINATION "${CMAKE_INSTALL_LIBDIR}"
            COMPONENT development)
endif()

install(EXPORT TevorlinTargets NAMESPACE Tevorlin:: DESTINATION "${TEVORLIN_CMAKE_DIR}"
        COMPONENT development)
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/TevorlinConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/TevorlinConfig.cmake" INSTALL_DESTINATION "${TEVORLIN_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/TevorlinConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/TevorlinConfig.cmake"
              "${PROJECT_BINARY_DIR}/TevorlinConfigVersion.cmake"
        DESTINATION "${TEVORLIN_CMAKE_DIR}" COMPONENT development)

# tevorlin.pc finds its prefix from its own folder, so the install can move; a system install
# names it, so that pkg-config sees /usr/include and the multiarch folder as the system's own
# and leaves them out of the flags.
set(TEVORLIN_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(TEVORLIN_DEBIAN_LAYOUT)
    set(TEVORLIN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH relative_prefix "/prefix/${TEVORLIN_PKGCONFIG_DIR}" "/prefix")
    string(REGEX REPLACE "/$" "" relative_prefix "${relative_prefix}")
    set(TEVORLIN_PC_PREFIX "\${pcfiledir}/${relative_prefix}")
endif()
if(TEVORLIN_SHARED)
    set(TEVORLIN_PC_CFLAGS "")
else()
    set(TEVORLIN_PC_CFLAGS " -DTEVORLIN_STATIC")
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/tevorlin.pc.in" "${PROJECT_BINARY_DIR}/tevorlin.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/tevorlin.pc" DESTINATION "${TEVORLIN_PKGCONFIG_DIR}"
        COMPONENT development)

# Man pages, where there is man (debhelper compresses them for the Debian packages).
function(tevorlin_install_man_page page section component)
    install(FILES "${PROJECT_SOURCE_DIR}/docs/man/${page}"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}" COMPONENT ${component})
endfunction()
if(NOT WIN32)
    tevorlin_install_man_page(GeneratedGammaCurve.3 3 development)
endif()

# The licence: in every Debian package as its copyright file; otherwise with the documents.
set(TEVORLIN_DOCUMENTS "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
                       "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
# The README's pages beside it (docs/*.md and their pictures; the man pages go to man/).
set(tevorlin_document_pages FILES_MATCHING PATTERN "*.md" PATTERN "*.svg" PATTERN "*.png"
                            PATTERN man EXCLUDE)
if(TEVORLIN_DEBIAN_LAYOUT)
    # debhelper installs each package's copyright (debian/copyright) and changelog.
elseif(WIN32)
    install(FILES ${TEVORLIN_DOCUMENTS} DESTINATION . COMPONENT docs)
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION docs COMPONENT docs
            ${tevorlin_document_pages})
    if(TEVORLIN_EXPLORER_PAGE)
        install(FILES "${TEVORLIN_EXPLORER_PAGE}" DESTINATION . COMPONENT docs)
    endif()
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION examples COMPONENT docs)
else()
    install(FILES ${TEVORLIN_DOCUMENTS} DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tevorlin"
            COMPONENT docs)
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tevorlin/docs" COMPONENT docs
            ${tevorlin_document_pages})
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tevorlin/examples" COMPONENT docs)
endif()
