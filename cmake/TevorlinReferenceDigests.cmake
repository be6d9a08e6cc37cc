# SPDX-License-Identifier: MIT
# Turns a digest file of the reference sweep into a C++ source defining REFERENCE_DIGESTS, so
# tevorlin-curve --check compares against the committed record itself, never a copy by hand.
function(tevorlin_reference_digests digest_file output)
    # One line per range of the sweep, as many as its settings give (support/).
    get_property(ranges GLOBAL PROPERTY TEVORLIN_REFERENCE_SWEEP_RANGES)
    file(STRINGS "${digest_file}" lines)
    list(LENGTH lines count)
    if(NOT count EQUAL ranges)
        message(FATAL_ERROR "${digest_file} holds ${count} digest lines, not ${ranges}")
    endif()
    set(TEVORLIN_DIGEST_SOURCE "${digest_file}")
    set(TEVORLIN_DIGEST_LINES "")
    foreach(line IN LISTS lines)
        string(APPEND TEVORLIN_DIGEST_LINES "    \"${line}\",\n")
    endforeach()
    configure_file("${PROJECT_SOURCE_DIR}/cmake/reference_digests.cpp.in" "${output}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${digest_file}")
endfunction()
