# A static library that compiles the given JUCE modules once and hands their include paths and
# definitions on to whatever links it, so that no other target compiles the framework again.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
if(NOT WIN32)
    # Debian's JUCE has its bundled codecs and image libraries removed: use the system's.
    pkg_check_modules(QUORVEL_SYSTEM_LIBS REQUIRED IMPORTED_TARGET flac libpng libjpeg zlib)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsCodecs.cmake)
endif()

function(quorvel_add_juce_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE ${ARG_MODULES}
        PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${target} PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_FLAC=1
        ${ARG_DEFINITIONS})
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    if(NOT WIN32)
        target_link_libraries(${target} PUBLIC PkgConfig::QUORVEL_SYSTEM_LIBS)
    else()
        target_link_libraries(${target} PUBLIC quorvel_windows_codecs)
    endif()
    if(QUORVEL_SANITIZE MATCHES "undefined")
        # The framework's FLAC reader shifts negative samples left, which C++17 leaves undefined but every
        # compiler we build with does as intended; and its GIF decoder indexes two bytes before its
        # buffer's start inside its own object when it begins (the built-in drag cursor). Our own
        # sources keep both checks.
        target_compile_options(${target} PRIVATE -fno-sanitize=shift-base,bounds)
    endif()
endfunction()
