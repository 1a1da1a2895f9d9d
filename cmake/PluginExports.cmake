# The Linux bundle exports its three entry points and nothing else, and a library that the link
# forgot fails the build instead of the host's load. (JUCE's VST3 client marks the Windows entry points
# dllexport, which keeps everything else out of the DLL's export table.)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(Quorvel_VST3 PRIVATE
        "-Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/cmake/vst3-exports.map"
        "-Wl,--no-undefined")
    set_property(TARGET Quorvel_VST3 APPEND PROPERTY LINK_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/cmake/vst3-exports.map")
endif()
