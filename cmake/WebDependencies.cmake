# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The libraries of the web build. SDL2 with SDL2_image, SDL2_mixer and SDL2_ttf, FreeType and libmd
# are built for Emscripten from Debian's sources into one prefix (scripts/web.sh does it), which
# CMAKE_FIND_ROOT_PATH names; the engine links them under the names the desktop's pkg-config gives.
# nlohmann-json and CLI11 are header-only: Debian's packaged headers serve, seen through a folder
# that holds nothing else, so no header of the build machine's C library can slip in.
if(NOT CMAKE_FIND_ROOT_PATH)
  message(FATAL_ERROR "The web build needs CMAKE_FIND_ROOT_PATH naming the prefix of its libraries: run scripts/web.sh")
endif()
list(GET CMAKE_FIND_ROOT_PATH 0 BORIN_WEB_PREFIX)
# The static libraries by name: the CMake packages of SDL2_image and SDL2_mixer ask for the system
# codec libraries they were built without (their bundled stb and dr_mp3 serve instead).
set(borin_web_libraries)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype)
  find_library(BORIN_WEB_${lib} ${lib} PATHS "${BORIN_WEB_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
  list(APPEND borin_web_libraries "${BORIN_WEB_${lib}}")
endforeach()
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${borin_web_libraries})
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${BORIN_WEB_PREFIX}/include/SDL2")
# Where <SDL.h> lies, for the stand-ins that keep it from the game.
set(SDL2_INCLUDE_DIRS "${BORIN_WEB_PREFIX}/include/SDL2")

find_library(BORIN_LIBMD md PATHS "${BORIN_WEB_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
find_path(BORIN_LIBMD_HEADERS md5.h PATHS "${BORIN_WEB_PREFIX}/include" NO_DEFAULT_PATH REQUIRED)
add_library(PkgConfig::LIBMD INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBMD INTERFACE "${BORIN_LIBMD}")
target_include_directories(PkgConfig::LIBMD SYSTEM INTERFACE "${BORIN_LIBMD_HEADERS}")

set(borin_host_headers "${PROJECT_BINARY_DIR}/host-headers")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "No /usr/include/${dir}: run scripts/install-deps.sh (nlohmann-json3-dev, libcli11-dev)")
  endif()
  file(MAKE_DIRECTORY "${borin_host_headers}")
  file(CREATE_LINK "/usr/include/${dir}" "${borin_host_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${borin_host_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${borin_host_headers}")

# Exceptions carry the game's errors to the error report, as on every other target.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page downloads the whole game before it starts: optimised across the whole program at the
# link (the system libraries' LTO builds included), and the code and the link's own passes for size
# (the last -O given wins).
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Os> -flto)
add_link_options($<$<NOT:$<CONFIG:Debug>>:-Oz> -flto)
