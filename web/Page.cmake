# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The page around the web build's game.js, game.wasm and game.data: index.html, page.js, the web app
# manifest, the service worker and the icons, written beside them in the build folder and stamped
# with a digest of the build's files, so a new build replaces what a browser keeps.
set(borin_page_sources index.html page.js upright.js upright.css sw.js borin.webmanifest)
list(TRANSFORM borin_page_sources PREPEND "${PROJECT_SOURCE_DIR}/web/")
add_custom_command(TARGET borin POST_BUILD
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DPAGE_DIR=$<TARGET_FILE_DIR:borin>"
          -P "${PROJECT_SOURCE_DIR}/web/StampPage.cmake"
  COMMENT "Writing the page for this build"
  VERBATIM)
# game.data packs res/ and the fonts: a change to any of them, or to the page, links afresh.
file(GLOB_RECURSE borin_packed CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/res/*" "${BORIN_WEB_FONTS}/*")
set_property(TARGET borin APPEND PROPERTY LINK_DEPENDS
  ${borin_packed} ${borin_page_sources} "${PROJECT_SOURCE_DIR}/web/StampPage.cmake")
