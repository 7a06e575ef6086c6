# SPDX-License-Identifier: MIT
# cmake -DGENERATOR=... -DPICTURES=ui/assets -DCOMMITTED=win/ui/assets
#       -DOUTPUT=scratch-folder -P check_windows_pictures.cmake
# Makes the Windows forms of PICTURES afresh in OUTPUT and fails unless each is
# byte for byte the committed file of the same name in COMMITTED.
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" --windows "${PICTURES}" "${OUTPUT}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gradix-picture-generator --windows failed: ${status}")
endif()
file(GLOB made RELATIVE "${OUTPUT}" "${OUTPUT}/*")
if(NOT made)
    message(FATAL_ERROR "gradix-picture-generator --windows wrote nothing")
endif()
set(stale "")
foreach(name IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        "${OUTPUT}/${name}" "${COMMITTED}/${name}" RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        list(APPEND stale "${name}")
    endif()
endforeach()
if(stale)
    message(FATAL_ERROR "Not what the pictures give: ${stale}; build the target "
        "gradix-regenerate-pictures and commit win/ui/assets")
endif()
