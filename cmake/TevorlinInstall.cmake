# Installs the header, the library, its CMake package (Tevorlin::tevorlin) and tevorlin.pc.
include(CMakePackageConfigHelpers)

set(TEVORLIN_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Tevorlin")

install(TARGETS tevorlin EXPORT TevorlinTargets
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/include/tevorlin.h"
              "${PROJECT_BINARY_DIR}/include/tevorlin_version.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
if(WIN32 AND TEVORLIN_SHARED)
    install(FILES "${PROJECT_SOURCE_DIR}/src/tevorlin.def" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()

install(EXPORT TevorlinTargets NAMESPACE Tevorlin:: DESTINATION "${TEVORLIN_CMAKE_DIR}")
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/TevorlinConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/TevorlinConfig.cmake" INSTALL_DESTINATION "${TEVORLIN_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/TevorlinConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/TevorlinConfig.cmake"
              "${PROJECT_BINARY_DIR}/TevorlinConfigVersion.cmake"
        DESTINATION "${TEVORLIN_CMAKE_DIR}")

# tevorlin.pc finds its prefix from its own folder, so the install can move.
set(TEVORLIN_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH TEVORLIN_PC_PREFIX "/prefix/${TEVORLIN_PKGCONFIG_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" TEVORLIN_PC_PREFIX "${TEVORLIN_PC_PREFIX}")
if(TEVORLIN_SHARED)
    set(TEVORLIN_PC_CFLAGS "")
else()
    set(TEVORLIN_PC_CFLAGS " -DTEVORLIN_STATIC")
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/tevorlin.pc.in" "${PROJECT_BINARY_DIR}/tevorlin.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/tevorlin.pc" DESTINATION "${TEVORLIN_PKGCONFIG_DIR}")
