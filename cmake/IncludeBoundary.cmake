# Proves at configure time that a library's include roots keep it below what it must not reach: a
# source that includes one of the forbidden headers does not compile with those roots, and one that
# includes the library's own header does.
include_guard(GLOBAL)

function(quorvel_include_probe result name roots source)
    set(file ${CMAKE_BINARY_DIR}/${name}-boundary/probe.cpp)
    file(WRITE ${file} "${source}\nint quorvelBoundaryProbe() { return 0; }\n")
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    try_compile(compiled ${CMAKE_BINARY_DIR}/${name}-boundary SOURCES ${file}
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${roots}"
        COMPILE_DEFINITIONS -DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 CXX_STANDARD 17)
    set(${result} ${compiled} PARENT_SCOPE)
endfunction()

# quorvel_check_include_boundary(<name> ROOTS <dirs...> ALLOWED <header> FORBIDDEN <headers...>);
# a header in angle brackets is included as such, any other in quotes.
function(quorvel_check_include_boundary name)
    cmake_parse_arguments(ARG "" "ALLOWED" "ROOTS;FORBIDDEN" ${ARGN})
    quorvel_include_probe(allowed ${name} "${ARG_ROOTS}" "#include \"${ARG_ALLOWED}\"")
    if(NOT allowed)
        message(FATAL_ERROR "The ${name} boundary probe cannot compile ${ARG_ALLOWED}: the probe itself is broken.")
    endif()
    foreach(forbidden IN LISTS ARG_FORBIDDEN)
        if(forbidden MATCHES "^<")
            quorvel_include_probe(reached ${name} "${ARG_ROOTS}" "#include ${forbidden}")
        else()
            quorvel_include_probe(reached ${name} "${ARG_ROOTS}" "#include \"${forbidden}\"")
        endif()
        if(reached)
            message(FATAL_ERROR "A ${name} source can include ${forbidden}: its include roots let it through.")
        endif()
    endforeach()
endfunction()
