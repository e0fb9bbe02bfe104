# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The Debian package, built with `cpack` in the build tree: everything `cmake --install` lays out,
# under /usr, with the shared-library dependencies read off the binaries by dpkg-shlibdeps.
set(BORIN_MAINTAINER "The Borin developers <maintainers@borin.invalid>"
    CACHE STRING "The .deb's Maintainer field: a name and an address")

# Debian's changelog names the version being built first.
file(STRINGS "${PROJECT_SOURCE_DIR}/changelog" borin_changelog_top LIMIT_COUNT 1)
if(NOT borin_changelog_top MATCHES "^borin \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "changelog starts with '${borin_changelog_top}', the project's version is "
                      "${PROJECT_VERSION}: add an entry for it")
endif()
find_program(GZIP gzip REQUIRED)
# gzip -n leaves out the time stamp, so the same changelog gives the same file.
add_custom_command(OUTPUT changelog.gz
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/changelog" changelog
  COMMAND "${GZIP}" -n -9 -f changelog
  DEPENDS "${PROJECT_SOURCE_DIR}/changelog"
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  VERBATIM)
add_custom_target(borin_changelog ALL DEPENDS changelog.gz)
install(FILES "${PROJECT_BINARY_DIR}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME borin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME borin)
set(CPACK_PACKAGE_VENDOR "The Borin developers")
set(CPACK_PACKAGE_CONTACT "${BORIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch arcade game: hold to rise, let go to fall")
set(CPACK_PACKAGE_DESCRIPTION "\
Hold a finger, the mouse button or a key down and the ball rises; let go
and it falls. Steer it between the spikes on the floor and the ceiling of
a course that scrolls on and on. Plays with the mouse, the keyboard, a touch
screen or a game controller, in English and in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build tree; exported symbols keep the error report's call trace readable.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary names: the faces fontconfig finds for the labels, Latin and Chinese, libcurl,
# which the game opens only when it first sends something (under its newer name too), and SDL_mixer,
# opened after the first frame (2.0.4 has every function it calls).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-wqy-microhei, libcurl4 | libcurl4t64, libsdl2-mixer-2.0-0 (>= 2.0.4)")
# Store pages and links open through xdg-open; xdg-user-dir names the pictures folder the share
# button copies into (without it, the home folder).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xdg-user-dirs")
include(CPack)
