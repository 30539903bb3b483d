# SPDX-License-Identifier: MIT
# Runs a test program from a copy of it in FOLDER, with the code table that
# lies beside the program (if any) copied too, from the working directory
# WORKDIR, through EMULATOR if one is given, with the arguments ARGS.
#   cmake -DPROGRAM=... -DFOLDER=... -DWORKDIR=... [-DEMULATOR=...] [-DARGS=...] -P RunElsewhere.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(source_dir "${PROGRAM}" DIRECTORY)
get_filename_component(name "${PROGRAM}" NAME)
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}" "${WORKDIR}")
file(COPY "${PROGRAM}" DESTINATION "${FOLDER}")
if(EXISTS "${source_dir}/MB.ini")
    file(COPY "${source_dir}/MB.ini" DESTINATION "${FOLDER}")
endif()

message(STATUS "running ${FOLDER}/${name} from ${WORKDIR}")
execute_process(COMMAND ${EMULATOR} "${FOLDER}/${name}" ${ARGS}
                WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE result
                TIMEOUT 540)
file(REMOVE_RECURSE "${FOLDER}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} in ${FOLDER}: ${result}")
endif()
