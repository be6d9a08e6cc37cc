# SPDX-License-Identifier: MIT
# Reads the DLL's headers with the cross objdump: its format (FORMAT: pei-i386 or pei-x86-64),
# exactly one export, EXPORT, undecorated; exactly the imports a call can reach,
# no math function among them; no TLS callbacks, an entry point that only
# returns TRUE, and no aligned move of a 32- or 64-byte vector to or from memory, which the
# Windows stack's 16-byte alignment would break (GCC bug 54412).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" RESULT_VARIABLE status OUTPUT_VARIABLE dump)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
string(REPLACE "\n" ";" lines "${dump}")

set(exports "")
set(import_dlls "")
set(imported_functions "")
set(section "")
foreach(line IN LISTS lines)
    if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
        set(section exports)
    elseif(line MATCHES "DLL Name: (.+)$")
        set(section imports)
        list(APPEND import_dlls "${CMAKE_MATCH_1}")
    elseif(NOT line MATCHES "^\t")
        set(section "")
    elseif(section STREQUAL "exports" AND line MATCHES "^\t\\[ *[0-9]+\\] ([^ \t]+)$")
        list(APPEND exports "${CMAKE_MATCH_1}")
    elseif(section STREQUAL "imports" AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([^ \t]+)$")
        list(GET import_dlls -1 dll)
        string(TOLOWER "${dll}" dll)
        list(APPEND imported_functions "${dll}!${CMAKE_MATCH_1}")
    endif()
endforeach()

set(failures "")
if(NOT dump MATCHES "file format ${FORMAT}\n")
    string(APPEND failures "is not of the format ${FORMAT}\n")
endif()
if(NOT exports STREQUAL EXPORT)
    string(APPEND failures "exports are '${exports}', expected only ${EXPORT}\n")
endif()
# IsProcessorFeaturePresent tells which vector width a call may use. Nothing else: the pow is
# the library's own, and no C runtime function is linked in.
set(expected_imports "kernel32.dll!IsProcessorFeaturePresent")
if(NOT imported_functions STREQUAL expected_imports)
    string(APPEND failures "imports '${imported_functions}', expected exactly '${expected_imports}'\n")
endif()
if(NOT dump MATCHES "Entry 9 0+ 0+ Thread Storage Directory")
    string(APPEND failures "has a TLS directory: something runs at load\n")
endif()

# The entry point disassembled: the library's own, returning TRUE and nothing else.
string(REGEX MATCH "\nImageBase[ \t]+([0-9a-fA-F]+)" _ "${dump}")
set(image_base "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nAddressOfEntryPoint[ \t]+([0-9a-fA-F]+)" _ "${dump}")
set(entry_rva "${CMAKE_MATCH_1}")
math(EXPR entry "0x${image_base} + 0x${entry_rva}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR entry_end "${entry} + 8" OUTPUT_FORMAT HEXADECIMAL)
execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "--start-address=${entry}"
                        "--stop-address=${entry_end}" "${DLL}"
                RESULT_VARIABLE status OUTPUT_VARIABLE entry_code)
if(NOT status EQUAL 0 OR NOT entry_code MATCHES
   "<_?tevorlinDllEntry(@12)?>:\n[^\n]*mov +[$]0x1,%eax\n[^\n]*ret")
    string(APPEND failures "entry point is not the library's own 'return TRUE':\n${entry_code}\n")
endif()

execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${DLL}"
                RESULT_VARIABLE status OUTPUT_VARIABLE code)
string(REGEX MATCHALL "\n[^\n]*(vmovap[sd]|vmovdqa(32|64)?)[ \t]+[^\n]*%[yz]mm[^\n]*" aligned "${code}")
list(FILTER aligned INCLUDE REGEX "\\(")  # with a memory operand
if(NOT status EQUAL 0 OR aligned)
    string(APPEND failures "aligned moves of wide vectors:${aligned}\n")
endif()

if(failures)
    message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "exports: ${exports}; imports ${imported_functions}; entry point returns TRUE; no aligned wide moves")
