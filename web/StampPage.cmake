# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Run after the web build links: writes the page, its style, manifest, service worker and icons
# beside game.js in the site folder, with the build named by a digest of the game's files and the
# page's own, the sizes of the downloads the loading bar counts, and the services the page's policy
# lets it connect to.
#   cmake -DSOURCE_DIR=... -DPAGE_DIR=... -DCONNECT_SRC="http://host:port ..." -P StampPage.cmake
set(web "${SOURCE_DIR}/web")
set(page_files index.html page.js page.css upright.js upright.css sw.js borin.webmanifest)
set(digests "${CONNECT_SRC}")
foreach(file "${PAGE_DIR}/game.js" "${PAGE_DIR}/game.wasm" "${PAGE_DIR}/game.data")
  file(MD5 "${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
foreach(file IN LISTS page_files)
  file(MD5 "${web}/${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(MD5 build "${digests}")
string(SUBSTRING "${build}" 0 12 BORIN_BUILD)
file(SIZE "${PAGE_DIR}/game.wasm" BORIN_WASM_BYTES)
file(SIZE "${PAGE_DIR}/game.data" BORIN_DATA_BYTES)
set(BORIN_CONNECT_SRC "")
if(NOT CONNECT_SRC STREQUAL "")
  set(BORIN_CONNECT_SRC " ${CONNECT_SRC}")
endif()

configure_file("${web}/index.html" "${PAGE_DIR}/index.html" @ONLY)
configure_file("${web}/sw.js" "${PAGE_DIR}/sw.js" @ONLY)
foreach(file page.js page.css upright.js upright.css borin.webmanifest)
  configure_file("${web}/${file}" "${PAGE_DIR}/${file}" COPYONLY)
endforeach()
foreach(size 256 512)
  configure_file("${SOURCE_DIR}/desktop/icons/hicolor/${size}x${size}/apps/com.borin.Borin.png"
                 "${PAGE_DIR}/icons/borin-${size}.png" COPYONLY)
endforeach()
foreach(icon borin-192 borin-maskable-192 borin-maskable-512)
  configure_file("${web}/icons/${icon}.png" "${PAGE_DIR}/icons/${icon}.png" COPYONLY)
endforeach()
file(WRITE "${PAGE_DIR}/build.txt" "${BORIN_BUILD}\n")
# Whose the bundled libraries and fonts are, and under which licences, goes with the page.
configure_file("${SOURCE_DIR}/copyright" "${PAGE_DIR}/copyright.txt" COPYONLY)
