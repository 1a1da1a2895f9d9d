# Embedded assets. Each binary-data target gets its own namespace, so that the named-resource lookup
# of BinaryData sees the factory presets and nothing else.
set(QUORVEL_ASSET_TARGETS "")

set(QUORVEL_FACTORY_PRESETS
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/presets/Clap - Grit.quorvelpreset"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/presets/Hi hat - Clean color.quorvelpreset"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/presets/Hi hat - Soft.quorvelpreset"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/presets/Open hat - Softened.quorvelpreset"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/presets/Perc - Different feeling.quorvelpreset"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/presets/Shaker - Darken.quorvelpreset")

set(QUORVEL_MEDIA_ASSETS
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Archivo-Regular.ttf"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Archivo-SemiExpandedMedium.ttf"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Archivo-ExpandedMedium.ttf"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/loops/cassette.flac"
    "${CMAKE_CURRENT_SOURCE_DIR}/assets/loops/old_cassette.flac")

function(quorvel_add_assets target namespace header)
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "The asset ${file} is missing: the plug-in would be built without it.")
        endif()
    endforeach()
    juce_add_binary_data(${target} NAMESPACE ${namespace} HEADER_NAME ${header} SOURCES ${ARGN})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(QUORVEL_ASSET_TARGETS ${QUORVEL_ASSET_TARGETS} ${target} PARENT_SCOPE)
endfunction()

quorvel_add_assets(quorvel_factory_presets BinaryData "BinaryData.h" ${QUORVEL_FACTORY_PRESETS})
quorvel_add_assets(quorvel_media_assets QuorvelMedia "QuorvelMedia.h" ${QUORVEL_MEDIA_ASSETS})
