# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The libraries of a phone build. SDL2 with SDL2_image, SDL2_mixer and SDL2_ttf are built from their
# source trees, as SDL's android-project does, with the codecs and FreeType they bring along; the
# engine links them under the names the desktop's pkg-config gives. libcurl (with OpenSSL), libmd and
# nlohmann-json come prebuilt for the target from BORIN_PHONE_PREFIX (docs/phones.md says how).
# Android keeps them where SDL's android-project does, iOS beside its project files.
if(ANDROID)
  set(default_sources "${PROJECT_SOURCE_DIR}/android/app/jni")
else()
  set(default_sources "${PROJECT_SOURCE_DIR}/ios/deps")
endif()
set(BORIN_SDL_SOURCES "${default_sources}" CACHE PATH
    "Folder holding the SDL, SDL_image, SDL_mixer and SDL_ttf source trees (SDL2 releases)")
if(ANDROID)
  set(default_prefix "${BORIN_SDL_SOURCES}/prefix/${ANDROID_ABI}")
else()
  set(default_prefix "${BORIN_SDL_SOURCES}/prefix")
endif()
set(BORIN_PHONE_PREFIX "${default_prefix}" CACHE PATH "Install prefix of libcurl, libmd and nlohmann-json built for this target")

foreach(tree SDL SDL_image SDL_mixer SDL_ttf)
  if(NOT EXISTS "${BORIN_SDL_SOURCES}/${tree}/CMakeLists.txt")
    message(FATAL_ERROR "No ${tree} source tree in ${BORIN_SDL_SOURCES}: see docs/phones.md")
  endif()
endforeach()

# SDL before 2.30.11 opens links on iOS with openURL:, which iOS refuses in apps built with its 18
# SDK: the store links would open nothing.
if(NOT ANDROID)
  include("${PROJECT_SOURCE_DIR}/cmake/SdlRelease.cmake")
  borin_require_sdl_release("${BORIN_SDL_SOURCES}/SDL" 2.30.11
    "its SDL_OpenURL calls openURL:, which iOS refuses in apps built with the iOS 18 SDK, so no store link would open")
endif()

# The codecs the game's files need: PNG and JPEG pictures, MP3 and WAV sounds.
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MIDI OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MOD OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_OPUS OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_FLAC OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VORBIS OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
# Shared libraries on Android, as SDL's activity loads them one by one (AppActivity.getLibraries);
# static ones on iOS, linked into the app.
if(ANDROID)
  set(BUILD_SHARED_LIBS ON)
  set(SDL_SHARED ON CACHE BOOL "" FORCE)
  set(SDL_STATIC OFF CACHE BOOL "" FORCE)
else()
  set(BUILD_SHARED_LIBS OFF)
  set(SDL_SHARED OFF CACHE BOOL "" FORCE)
  set(SDL_STATIC ON CACHE BOOL "" FORCE)
endif()
add_subdirectory("${BORIN_SDL_SOURCES}/SDL" SDL EXCLUDE_FROM_ALL)
add_subdirectory("${BORIN_SDL_SOURCES}/SDL_image" SDL_image EXCLUDE_FROM_ALL)
add_subdirectory("${BORIN_SDL_SOURCES}/SDL_mixer" SDL_mixer EXCLUDE_FROM_ALL)
add_subdirectory("${BORIN_SDL_SOURCES}/SDL_ttf" SDL_ttf EXCLUDE_FROM_ALL)
set(BUILD_SHARED_LIBS OFF)

# The source trees' own target names, which are the same shared or static but for SDL's.
if(ANDROID)
  set(sdl_target SDL2)
else()
  set(sdl_target SDL2-static)
endif()
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${sdl_target} SDL2_image SDL2_mixer SDL2_ttf)

if(BORIN_PHONE_PREFIX)
  include("${PROJECT_SOURCE_DIR}/cmake/StaticPrefix.cmake")
  borin_require_static_prefix("${BORIN_PHONE_PREFIX}")
  list(APPEND CMAKE_FIND_ROOT_PATH "${BORIN_PHONE_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${BORIN_PHONE_PREFIX}")
  set(ENV{PKG_CONFIG_LIBDIR} "${BORIN_PHONE_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
