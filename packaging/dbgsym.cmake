# SPDX-License-Identifier: MIT
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS): puts
# the -dbgsym package right, as Debian's own are made. CPack's (CMake 3.25)
# lists its files in md5sums by their full names in the build folder, keeps
# the debug file executable and leaves out the doc directory; here md5sums
# gets the names within the package, the debug files are 0644, and
# usr/share/doc/NAME-dbgsym links to the main package's, which holds the
# copyright file and the changelog (the package depends on that one).
cmake_minimum_required(VERSION 3.25)

find_program(QUORVANE_DPKG_DEB dpkg-deb)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    if(NOT QUORVANE_DPKG_DEB)
        message(WARNING "dpkg-deb not found: ${package} is left as CPack made it")
        continue()
    endif()
    set(root "${package}.tree")
    file(REMOVE_RECURSE "${root}")
    execute_process(COMMAND "${QUORVANE_DPKG_DEB}" --raw-extract "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/usr/*")
    list(SORT files)
    set(sums "")
    foreach(name IN LISTS files)
        file(MD5 "${root}/${name}" sum)
        string(APPEND sums "${sum}  ${name}\n")
        file(CHMOD "${root}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    file(WRITE "${root}/DEBIAN/md5sums" "${sums}")

    file(MAKE_DIRECTORY "${root}/usr/share/doc")
    file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${root}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
    file(GLOB_RECURSE directories LIST_DIRECTORIES true "${root}/*")
    foreach(directory IN LISTS root directories)
        if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
            file(CHMOD "${directory}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endforeach()
    file(CHMOD "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums"
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    execute_process(COMMAND "${QUORVANE_DPKG_DEB}" --root-owner-group --build "${root}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${root}")
    message(STATUS "Package ${package}: md5sums, permissions and doc directory put right")
endforeach()
