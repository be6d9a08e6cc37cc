# SPDX-License-Identifier: MIT
# The reference sweep's settings as C (support/reference_sweep.json, which the JavaScript and
# Python tests read as it is): every mode pair, multiplier and peak scale, and the gammas
# g / 100 for g up to "hundredths", then "moreGammas".
#   tevorlin_reference_sweep_header(JSON HEADER)
function(tevorlin_reference_sweep_header json header)
    file(READ "${json}" settings)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json}")
    # A JSON array of numbers (or of arrays of them) as C's initialiser.
    function(initialiser out key)
        string(JSON count LENGTH "${settings}" ${key})
        set(items "")
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON type TYPE "${settings}" ${key} ${index})
            if(type STREQUAL "ARRAY")
                string(JSON first GET "${settings}" ${key} ${index} 0)
                string(JSON second GET "${settings}" ${key} ${index} 1)
                list(APPEND items "{${first}, ${second}}")
            else()
                string(JSON item GET "${settings}" ${key} ${index})
                list(APPEND items "${item}")
            endif()
        endforeach()
        list(JOIN items ", " items)
        set(${out} "${items}" PARENT_SCOPE)
        set(${out}_COUNT ${count} PARENT_SCOPE)
    endfunction()
    initialiser(modes modes)
    initialiser(multipliers multipliers)
    initialiser(peak_scales peakScales)
    initialiser(more_gammas moreGammas)
    string(JSON hundredths GET "${settings}" hundredths)
    math(EXPR ranges "${modes_COUNT} * ${multipliers_COUNT} * ${peak_scales_COUNT}")
    math(EXPR gammas "${hundredths} + 1 + ${more_gammas_COUNT}")
    set_property(GLOBAL PROPERTY TEVORLIN_REFERENCE_SWEEP_RANGES ${ranges})
    file(CONFIGURE OUTPUT "${header}" @ONLY CONTENT [[
/* Made by cmake/TevorlinReferenceSweep.cmake from support/reference_sweep.json. */
#ifndef TEVORLIN_REFERENCE_SWEEP_SETTINGS_H
#define TEVORLIN_REFERENCE_SWEEP_SETTINGS_H

#define REFERENCE_SWEEP_RANGES @ranges@
#define REFERENCE_SWEEP_GAMMAS @gammas@
#define REFERENCE_SWEEP_HUNDREDTHS @hundredths@
#define REFERENCE_SWEEP_MODES {@modes@}
#define REFERENCE_SWEEP_MULTIPLIERS {@multipliers@}
#define REFERENCE_SWEEP_PEAK_SCALES {@peak_scales@}
#define REFERENCE_SWEEP_MORE_GAMMAS {@more_gammas@}

#endif
]])
endfunction()
