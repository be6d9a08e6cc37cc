# SPDX-License-Identifier: MIT
# What the test folders share: the labels that say what each test costs and needs, and the
# arithmetic tests' programs.
#
# What each test costs and needs, as CTest labels (ctest -L LABEL selects them):
#   quick    a few seconds or less: the edit-test loop (ctest --preset quick)
#   slow     ten seconds or more of one core
#   rebuild  builds the project again
#   mpfr     compares with MPFR (libmpfr-dev)
#   proofs   certifies an error bound with Sollya or Gappa
#   wine, qemu  runs under that emulator: every test of a cross build
#   arithmetic  its result hangs on the build's arithmetic alone: the project built again with
#            contraction forced on (tests/contraction/) builds arithmetic_tests and runs these
#   threads  starts threads of its own: the only tests in which ThreadSanitizer can find a
#            race, so its build (scripts/sanitize.sh) builds threads_tests and runs these
# A test given neither slow nor rebuild where it is added is quick.

if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "qemu")
    set(TEVORLIN_EMULATOR_LABEL qemu)
elseif(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
    set(TEVORLIN_EMULATOR_LABEL wine)
else()
    set(TEVORLIN_EMULATOR_LABEL "")
endif()

# The programs that the tests of a group label run, for the builds that run one group alone.
set(TEVORLIN_TEST_GROUPS arithmetic threads)
foreach(group IN LISTS TEVORLIN_TEST_GROUPS)
    add_custom_target(${group}_tests)
endforeach()

# LABELS with quick added unless slow or rebuild is among them, and the emulator's.
function(tevorlin_complete_labels out_var)
    set(labels ${ARGN})
    if(NOT "slow" IN_LIST labels AND NOT "rebuild" IN_LIST labels)
        list(APPEND labels quick)
    endif()
    list(APPEND labels ${TEVORLIN_EMULATOR_LABEL})
    list(REMOVE_DUPLICATES labels)
    set(${out_var} ${labels} PARENT_SCOPE)
endfunction()

# Completes the labels of every test that add_test adds in the calling folder, once the folder
# is read (GoogleTest's discovered tests get theirs from tevorlin_unit_test).
macro(tevorlin_label_tests_of_this_folder)
    cmake_language(DEFER CALL tevorlin_label_tests)
endmacro()

function(tevorlin_label_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_property(labels TEST ${test} PROPERTY LABELS)
        tevorlin_complete_labels(labels ${labels})
        set_property(TEST ${test} PROPERTY LABELS ${labels})
    endforeach()
endfunction()

# Gives TESTS the group label GROUP, and makes GROUP_tests build their programs, TARGETS.
#   tevorlin_group_tests(GROUP TESTS name... TARGETS target...)
function(tevorlin_group_tests group)
    cmake_parse_arguments(PARSE_ARGV 1 GROUP "" "" "TESTS;TARGETS")
    set_property(TEST ${GROUP_TESTS} APPEND PROPERTY LABELS ${group})
    add_dependencies(${group}_tests ${GROUP_TARGETS})
endfunction()

# Makes a test program's GROUP_tests target build it, for each group among its labels.
function(tevorlin_group_program target)
    foreach(group IN LISTS TEVORLIN_TEST_GROUPS)
        if(group IN_LIST ARGN)
            add_dependencies(${group}_tests ${target})
        endif()
    endforeach()
endfunction()

# Marks TESTS as arithmetic tests, whose programs are TARGETS.
#   tevorlin_arithmetic_tests(TESTS name... TARGETS target...)
function(tevorlin_arithmetic_tests)
    tevorlin_group_tests(arithmetic ${ARGN})
endfunction()
