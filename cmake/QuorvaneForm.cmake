# SPDX-License-Identifier: MIT
# Forms from their form descriptions (.ui files), through tools/make_form.py.
# The script runs on the machine that builds, under its Python 3, in a cross
# build too.

set(QUORVANE_MAKE_FORM "${CMAKE_CURRENT_LIST_DIR}/../tools/make_form.py")
cmake_path(NORMAL_PATH QUORVANE_MAKE_FORM)

# quorvane_make_form(TARGET UI_FILE): makes ui_<Name>.h from UI_FILE (relative
# to the current source folder) in the current binary folder, for the form
# classes' Win32 side, which has no uic: the header becomes one of TARGET's
# sources and its folder part of TARGET's include path. uic is turned off for
# TARGET where Qt would have it make the same header.
function(quorvane_make_form target ui_file)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    cmake_path(ABSOLUTE_PATH ui_file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE ui_path)
    cmake_path(GET ui_path STEM name)
    set(header "${CMAKE_CURRENT_BINARY_DIR}/ui_${name}.h")
    add_custom_command(OUTPUT "${header}"
        COMMAND "${Python3_EXECUTABLE}" "${QUORVANE_MAKE_FORM}" --header "${header}" "${ui_path}"
        DEPENDS "${ui_path}" "${QUORVANE_MAKE_FORM}"
        COMMENT "Making ui_${name}.h from ${name}.ui"
        VERBATIM)
    target_sources(${target} PRIVATE "${header}")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
    set_target_properties(${target} PROPERTIES AUTOUIC OFF)
endfunction()

# quorvane_form_facts(OUTPUT_VAR UI_FILE FACTS_PATH): has the build write the
# facts of the form UI_FILE (relative to the current source folder) to
# FACTS_PATH (relative to the current binary folder), the list that the tests
# compare a built form with; its format is described at the top of
# tools/make_form.py. OUTPUT_VAR is set to the facts file's full path: add it
# to the sources of the target that needs it, so that it is made first.
function(quorvane_form_facts out_var ui_file facts_path)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    cmake_path(ABSOLUTE_PATH ui_file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE ui_path)
    cmake_path(ABSOLUTE_PATH facts_path BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" OUTPUT_VARIABLE facts)
    cmake_path(GET facts FILENAME facts_name)
    cmake_path(GET ui_path FILENAME ui_name)
    add_custom_command(OUTPUT "${facts}"
        COMMAND "${Python3_EXECUTABLE}" "${QUORVANE_MAKE_FORM}" --facts "${facts}" "${ui_path}"
        DEPENDS "${ui_path}" "${QUORVANE_MAKE_FORM}"
        COMMENT "Writing the facts of ${ui_name} to ${facts_name}"
        VERBATIM)
    set(${out_var} "${facts}" PARENT_SCOPE)
endfunction()
