# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The page around the web build's game.js, game.wasm and game.data: index.html, page.js, its style,
# the web app manifest, the service worker and the icons, written beside them in the site folder and
# stamped with a digest of the build's files, so a new build replaces what a browser keeps.
set(borin_page_sources index.html page.js page.css upright.js upright.css sw.js borin.webmanifest
    icons/borin-192.png icons/borin-maskable-192.png icons/borin-maskable-512.png)
list(TRANSFORM borin_page_sources PREPEND "${PROJECT_SOURCE_DIR}/web/")

# The origins the page may connect to besides its own, the services this build names: the
# promotion's endpoint and its fallback, and the score service.
set(borin_web_services)
if(NOT BORIN_PROMO_HOST_IP STREQUAL "")
  list(APPEND borin_web_services "${BORIN_PROMO_HOST_IP}")
  if(NOT BORIN_PROMO_HOST_DOMAIN STREQUAL "")
    list(APPEND borin_web_services "${BORIN_PROMO_HOST_DOMAIN}")
  endif()
endif()
set(borin_connect_src)
foreach(host IN LISTS borin_web_services)
  # A host:port and nothing else: anything more would change the page's policy, not name a service.
  if(NOT host MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "A service of the web build must be host:port, not \"${host}\"")
  endif()
  list(APPEND borin_connect_src "http://${host}")
endforeach()
# The score service names its own scheme (a site on https needs one on https).
borin_check_score_server(BORIN_SCORE_SERVER)
if(NOT BORIN_SCORE_SERVER STREQUAL "")
  list(APPEND borin_connect_src "${BORIN_SCORE_SERVER}")
endif()
list(REMOVE_DUPLICATES borin_connect_src)
list(JOIN borin_connect_src " " borin_connect_src)

add_custom_command(TARGET borin POST_BUILD
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DPAGE_DIR=$<TARGET_FILE_DIR:borin>"
          "-DCONNECT_SRC=${borin_connect_src}"
          -P "${PROJECT_SOURCE_DIR}/web/StampPage.cmake"
  COMMENT "Writing the page for this build"
  VERBATIM)
# game.data packs res/ and the fonts: a change to any of them, or to the page, links afresh.
file(GLOB_RECURSE borin_packed CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/res/*" "${BORIN_WEB_FONTS}/*")
set_property(TARGET borin APPEND PROPERTY LINK_DEPENDS
  ${borin_packed} ${borin_page_sources} "${PROJECT_SOURCE_DIR}/web/StampPage.cmake")
