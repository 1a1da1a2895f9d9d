# The Linux bundle exports its three entry points and nothing else.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(Quorvel_VST3 PRIVATE
        "-Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/cmake/vst3-exports.map")
    set_property(TARGET Quorvel_VST3 APPEND PROPERTY LINK_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/cmake/vst3-exports.map")
endif()
