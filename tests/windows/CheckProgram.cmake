# SPDX-License-Identifier: MIT
# Checks the Windows programs as they are shipped:
#   cmake "-DPROGRAMS=quorvane.exe;quorvane-cli.exe" -DOBJDUMP=... -DBUILD=build folder -DCPACK=cpack
#         -P CheckProgram.cmake
# - they import no DLL but Windows' own (they are linked statically: no
#   compiler runtime, no C++ library, no threads library beside them);
# - the ZIP that CPack makes holds the programs, the code table, the README
#   and the licences, in one folder quorvane-VERSION-win64.
cmake_minimum_required(VERSION 3.25)

set(windows_own kernel32.dll user32.dll gdi32.dll comctl32.dll usp10.dll msvcrt.dll advapi32.dll shell32.dll)
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND "${OBJDUMP}" -p "${program}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} could not read ${program}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
    set(names "")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "DLL Name: *" "" dll "${import}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" dll)
        list(APPEND names "${dll}")
        if(NOT dll IN_LIST windows_own)
            message(FATAL_ERROR "${program} imports ${dll}, which is no part of Windows")
        endif()
    endforeach()
    if(NOT "kernel32.dll" IN_LIST names)
        message(FATAL_ERROR "no imports read from ${program}: ${headers}")
    endif()
    message(STATUS "${program} imports: ${names}")
endforeach()

set(scratch "${BUILD}/zip-check")
file(REMOVE_RECURSE "${scratch}")
execute_process(COMMAND "${CPACK}" -G ZIP -B "${scratch}" --config "${BUILD}/CPackConfig.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB zips "${scratch}/quorvane-*-win64.zip")
if(NOT result EQUAL 0 OR NOT zips)
    message(FATAL_ERROR "cpack made no ZIP: ${output}")
endif()
list(GET zips 0 zip)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${zip}" OUTPUT_VARIABLE listing)
get_filename_component(top "${zip}" NAME_WLE)
foreach(entry quorvane.exe quorvane-cli.exe MB.ini README.md LICENSE LICENSES/Unicode-3.0.txt)
    string(FIND "${listing}" "${top}/${entry}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${zip} lacks ${entry}:\n${listing}")
    endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
message(STATUS "${top}.zip:\n${listing}")
