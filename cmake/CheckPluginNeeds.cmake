# Fails when a Linux plug-in binary needs libcurl at load time: the framework's curl client opens it
# at run time, so that the plug-in loads where libcurl is not installed.
#   cmake -DBINARY=path -DTOOL=readelf -P CheckPluginNeeds.cmake

foreach(var BINARY TOOL)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

execute_process(COMMAND "${TOOL}" -d "${BINARY}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} -d ${BINARY} failed")
endif()

string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dump}")
list(TRANSFORM entries REPLACE "^.*\\[([^]]+)\\]$" "\\1")
message(STATUS "Needs: ${entries}")
foreach(library IN LISTS entries)
    if(library MATCHES "^libcurl")
        message(FATAL_ERROR "${BINARY} needs ${library} at load time")
    endif()
endforeach()
