# A static library that compiles the given JUCE modules once and hands their include paths and
# definitions on to whatever links it, so that no other target compiles the framework again.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
if(NOT WIN32)
    # Debian's JUCE has its bundled codecs and image libraries removed: use the system's.
    pkg_check_modules(QUORVEL_SYSTEM_LIBS REQUIRED IMPORTED_TARGET flac libpng libjpeg zlib)
    set(QUORVEL_FRAMEWORK_SYSTEM_LIBS PkgConfig::QUORVEL_SYSTEM_LIBS)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsCodecs.cmake)
    set(QUORVEL_FRAMEWORK_SYSTEM_LIBS quorvel_windows_codecs)
endif()

if(WIN32)
    # Windows reaches the web through the system's own client.
    set(QUORVEL_WEB_CLIENT_OPTIONS JUCE_USE_CURL=0)
else()
    # The framework's own HTTP client speaks no TLS. libcurl is opened at run time, not linked, so the
    # library needs it only to check for updates; only its headers are needed to build.
    pkg_check_modules(QUORVEL_CURL REQUIRED libcurl)
    set(QUORVEL_WEB_CLIENT_OPTIONS JUCE_USE_CURL=1 JUCE_LOAD_CURL_SYMBOLS_LAZILY=1)
endif()

# The framework's options, the same for every library that compiles a part of it.
set(QUORVEL_JUCE_OPTIONS
    JUCE_WEB_BROWSER=0
    ${QUORVEL_WEB_CLIENT_OPTIONS}
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=1)

function(quorvel_keep_framework_shifts target)
    if(QUORVEL_SANITIZE MATCHES "undefined")
        # The framework's FLAC reader shifts negative samples left, which C++17 leaves undefined but every
        # compiler we build with does as intended; and its GIF decoder indexes two bytes before its
        # buffer's start inside its own object when it begins (the built-in drag cursor). Our own
        # sources keep both checks.
        target_compile_options(${target} PRIVATE -fno-sanitize=shift-base,bounds)
    endif()
endfunction()

function(quorvel_add_juce_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE ${ARG_MODULES}
        PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${target} PUBLIC ${QUORVEL_JUCE_OPTIONS} ${ARG_DEFINITIONS})
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PUBLIC ${QUORVEL_FRAMEWORK_SYSTEM_LIBS})
    target_include_directories(${target} PRIVATE ${QUORVEL_CURL_INCLUDE_DIRS})
    quorvel_keep_framework_shifts(${target})
endfunction()

# The folder that holds the framework's modules, to tell a module dependency from anything else.
get_target_property(QUORVEL_JUCE_MODULES_DIR juce::juce_core INTERFACE_INCLUDE_DIRECTORIES)

# An include root holding only the given modules (links into the framework's folder), so that a source
# compiled against it cannot reach any other module.
function(quorvel_make_module_root root)
    file(MAKE_DIRECTORY "${root}")
    foreach(module IN LISTS ARGN)
        if(NOT EXISTS "${root}/${module}")
            file(CREATE_LINK "${QUORVEL_JUCE_MODULES_DIR}/${module}" "${root}/${module}" SYMBOLIC)
        endif()
    endforeach()
endfunction()

# One part of the framework, compiled once: the given modules' own sources, without the modules they
# depend on (another part compiles those and is linked through LINK). Every part is compiled with the
# definitions of every module in ALL_MODULES, so that the parts agree on what is available.
function(quorvel_add_juce_part target)
    cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "MODULES;ALL_MODULES;LINK" ${ARGN})
    add_library(${target} STATIC)

    foreach(module IN LISTS ARG_MODULES)
        get_target_property(sources juce::${module} INTERFACE_SOURCES)
        target_sources(${target} PRIVATE ${sources})

        # Header folders and system libraries the module needs; its module dependencies are left out.
        get_target_property(links juce::${module} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^juce::" "" name "${link}")
            if(IS_DIRECTORY "${QUORVEL_JUCE_MODULES_DIR}/${name}")
                continue()
            elseif(TARGET juce::${name})
                target_link_libraries(${target} PUBLIC juce::${name})
            else()
                target_link_libraries(${target} PUBLIC ${link})
            endif()
        endforeach()
    endforeach()

    foreach(module IN LISTS ARG_ALL_MODULES)
        get_target_property(definitions juce::${module} INTERFACE_COMPILE_DEFINITIONS)
        target_compile_definitions(${target} PUBLIC ${definitions})
    endforeach()
    target_compile_definitions(${target} PUBLIC ${QUORVEL_JUCE_OPTIONS})
    target_include_directories(${target} PUBLIC "${ARG_INCLUDE_ROOT}")
    target_include_directories(${target} PRIVATE ${QUORVEL_CURL_INCLUDE_DIRS})
    target_link_libraries(${target} PUBLIC juce::juce_recommended_config_flags ${ARG_LINK})
    quorvel_keep_framework_shifts(${target})
endfunction()
