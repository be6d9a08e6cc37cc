# SPDX-License-Identifier: MIT
# The compiler flags that give up IEEE arithmetic, refused at configure time wherever the
# project can see them: the tables are defined by IEEE double operations rounded one by one in
# the order written, and the pow's exact sums and products rely on it. The project's own
# -ffp-contract=off -fno-fast-math come after the host's flags, but a link with -ffast-math
# still puts crtfastmath.o into the library, and flags appended after the project's (a compiler
# launcher, a wrapper script) pass unseen here: exact_arithmetic.h stops those at compile time
# where the compiler says so (__FAST_MATH__ and its kin).

# Each refused flag and why, in step.
set(TEVORLIN_UNSAFE_FLAGS
    -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -ffinite-math-only)
set(TEVORLIN_UNSAFE_FLAG_REASONS
    "it lets the compiler reorder, fuse and flush to zero IEEE operations, and its link adds crtfastmath.o, which turns on flush-to-zero and denormals-are-zero in every program that loads the library"
    "it implies -ffast-math, which lets the compiler reorder, fuse and flush to zero IEEE operations, and its link adds crtfastmath.o, which turns on flush-to-zero in every program that loads the library"
    "it lets the compiler reorder and rewrite IEEE operations, and GCC's link adds crtfastmath.o, which turns on flush-to-zero in every program that loads the library"
    "it lets the compiler reorder sums, which undoes the pow's exact two-sums"
    "it lets the compiler assume no NaN or infinity, which the pow takes and returns")
# clang's -ffp-contract=fast fuses across every pragma (GCC's honours exact_arithmetic.h's).
set(TEVORLIN_CLANG_UNSAFE_FLAGS -ffp-contract=fast)
set(TEVORLIN_CLANG_UNSAFE_FLAG_REASONS
    "clang then fuses multiplies and adds in spite of the sources' pragmas, so that the tables depend on the target processor")

# The first refused flag in VALUE, or "" (clang's too where CLANG is true). A flag counts as a
# whole word, so -fno-fast-math and -ffp-contract=fast-honor-pragmas pass.
function(tevorlin_unsafe_flag_in value clang out_flag out_reason)
    set(flags ${TEVORLIN_UNSAFE_FLAGS})
    set(reasons ${TEVORLIN_UNSAFE_FLAG_REASONS})
    if(clang)
        list(APPEND flags ${TEVORLIN_CLANG_UNSAFE_FLAGS})
        list(APPEND reasons ${TEVORLIN_CLANG_UNSAFE_FLAG_REASONS})
    endif()
    foreach(flag reason IN ZIP_LISTS flags reasons)
        string(REGEX MATCH "(^|[^A-Za-z0-9_=+-])${flag}($|[^A-Za-z0-9_=+-])" found "${value}")
        if(found)
            set(${out_flag} "${flag}" PARENT_SCOPE)
            set(${out_reason} "${reason}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out_flag} "" PARENT_SCOPE)
endfunction()

# Stops the configure step, naming the variable and the flag, if any refused flag reaches the
# library's compile or link lines: the C and C++ flags of every configuration, the linkers'
# flags, the compilers' own arguments (CXX="g++ -ffast-math"), and the compile and link
# options of the directories above (a host that builds the library inside its own).
function(tevorlin_refuse_unsafe_flags)
    set(configurations DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    foreach(configuration IN LISTS CMAKE_CONFIGURATION_TYPES CMAKE_BUILD_TYPE)
        string(TOUPPER "${configuration}" configuration)
        list(APPEND configurations "${configuration}")
    endforeach()
    list(REMOVE_DUPLICATES configurations)

    set(any_clang OFF)
    foreach(language IN ITEMS C CXX)
        set(clang OFF)
        if(CMAKE_${language}_COMPILER_ID MATCHES "Clang")
            set(clang ON)
            set(any_clang ON)
        endif()
        set(variables CMAKE_${language}_FLAGS CMAKE_${language}_COMPILER_ARG1)
        foreach(configuration IN LISTS configurations)
            list(APPEND variables CMAKE_${language}_FLAGS_${configuration})
        endforeach()
        tevorlin_refuse_unsafe_flags_in(${clang} ${variables})
    endforeach()

    set(variables "")
    foreach(kind IN ITEMS EXE SHARED MODULE)
        list(APPEND variables CMAKE_${kind}_LINKER_FLAGS)
        foreach(configuration IN LISTS configurations)
            list(APPEND variables CMAKE_${kind}_LINKER_FLAGS_${configuration})
        endforeach()
    endforeach()
    tevorlin_refuse_unsafe_flags_in(${any_clang} ${variables})
    foreach(property IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
        get_directory_property(options ${property})
        tevorlin_unsafe_flag_in("${options}" ${any_clang} flag reason)
        if(flag)
            string(TOLOWER "add_${property}" command)
            tevorlin_unsafe_flag_refused("The ${property} of the directories above (${command})"
                                         "${flag}" "${reason}")
        endif()
    endforeach()
endfunction()

# Stops the configure step if one of the VARIABLES holds a refused flag (clang's too where
# CLANG is true).
function(tevorlin_refuse_unsafe_flags_in clang)
    foreach(variable IN LISTS ARGN)
        tevorlin_unsafe_flag_in("${${variable}}" ${clang} flag reason)
        if(flag)
            tevorlin_unsafe_flag_refused("${variable}" "${flag}" "${reason}")
        endif()
    endforeach()
endfunction()

function(tevorlin_unsafe_flag_refused where flag reason)
    message(FATAL_ERROR "${where} holds ${flag}, which Tevorlin refuses: ${reason}. Remove it "
                        "(a project that builds Tevorlin inside its own can keep it on its own "
                        "targets, with target_compile_options).")
endfunction()
