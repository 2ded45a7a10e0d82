# cmake -DPROGRAM=<file> -P CheckRunPath.cmake: fails when the program's run
# path has an entry that is empty or relative. The loader reads those against
# the current folder, so the program would load libraries from wherever it is
# started.
file(READ_ELF "${PROGRAM}" RUNPATH runpath RPATH rpath CAPTURE_ERROR error)
if(error)
    message(FATAL_ERROR "cannot read ${PROGRAM}: ${error}")
endif()
foreach(kind IN ITEMS runpath rpath)
    if("${${kind}}" STREQUAL "")
        continue()
    endif()
    string(REPLACE ":" ";" entries "${${kind}}")
    foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^(/|\\$ORIGIN)")
            message(FATAL_ERROR "${kind} of ${PROGRAM} has the entry \"${entry}\": ${${kind}}")
        endif()
    endforeach()
    message(STATUS "${kind}: ${${kind}}")
endforeach()
