# xsimd, header-only, from the build machine serves every target. A cross-build must not see the
# build machine's /usr/include, so every build reaches the headers through a folder of its own that
# holds only a link to them.
find_path(QUORVEL_XSIMD_DIR xsimd/xsimd.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT QUORVEL_XSIMD_DIR)
    message(FATAL_ERROR "xsimd is missing: scripts/install_packages.sh installs libxsimd-dev")
endif()

set(QUORVEL_XSIMD_INCLUDE ${CMAKE_BINARY_DIR}/xsimd-include)
file(MAKE_DIRECTORY ${QUORVEL_XSIMD_INCLUDE})
file(CREATE_LINK ${QUORVEL_XSIMD_DIR}/xsimd ${QUORVEL_XSIMD_INCLUDE}/xsimd SYMBOLIC)

add_library(quorvel_xsimd INTERFACE)
target_include_directories(quorvel_xsimd SYSTEM INTERFACE ${QUORVEL_XSIMD_INCLUDE})
