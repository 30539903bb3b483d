# SPDX-License-Identifier: MIT
# Run by CPack on the installed files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every directory 0755, every file 0644, or 0755
# where its owner may execute it, whatever the umask of the build was
# (install() creates directories through the umask).
cmake_minimum_required(VERSION 3.25)

set(rwx OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(rw OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${entry}")
        continue()
    elseif(IS_DIRECTORY "${entry}")
        file(CHMOD "${entry}" PERMISSIONS ${rwx})
    else()
        execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_executable)
        if(not_executable)
            file(CHMOD "${entry}" PERMISSIONS ${rw})
        else()
            file(CHMOD "${entry}" PERMISSIONS ${rwx})
        endif()
    endif()
endforeach()
