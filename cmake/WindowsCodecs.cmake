# Debian's JUCE carries no codec sources; on Windows the framework links the static libraries that
# scripts/build_windows_deps.sh cross-builds (libpng, libjpeg-turbo, FLAC) and zlib from
# libz-mingw-w64-dev, all through the interface target quorvel_windows_codecs.
include_guard(GLOBAL)

# Static archives by file name: with an import library beside one, the DLL would need a codec DLL.
function(_quorvel_import_static target archive)
    find_library(_quorvel_${target}_path NAMES ${archive} REQUIRED NO_CACHE)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${_quorvel_${target}_path}")
endfunction()

_quorvel_import_static(quorvel_win_zlib libz.a)
_quorvel_import_static(quorvel_win_png libpng16.a)
_quorvel_import_static(quorvel_win_jpeg libjpeg.a)
_quorvel_import_static(quorvel_win_flac libFLAC.a)
set_target_properties(quorvel_win_png PROPERTIES INTERFACE_LINK_LIBRARIES quorvel_win_zlib)

find_path(QUORVEL_WIN_PNG_INCLUDE png.h PATH_SUFFIXES libpng16 REQUIRED NO_CACHE)
find_path(QUORVEL_WIN_CODEC_INCLUDE FLAC/all.h REQUIRED NO_CACHE)

add_library(quorvel_windows_codecs INTERFACE)
target_include_directories(quorvel_windows_codecs SYSTEM INTERFACE
    "${QUORVEL_WIN_PNG_INCLUDE}" "${QUORVEL_WIN_CODEC_INCLUDE}")
# Without FLAC__NO_DLL the FLAC headers declare every function dllimport.
target_compile_definitions(quorvel_windows_codecs INTERFACE FLAC__NO_DLL)
target_link_libraries(quorvel_windows_codecs INTERFACE quorvel_win_flac quorvel_win_png quorvel_win_jpeg)
