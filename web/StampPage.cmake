# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Run after the web build links: writes the page, its manifest, service worker and icons beside
# game.js, with the build named by a digest of the game's files and the page's own.
#   cmake -DSOURCE_DIR=... -DPAGE_DIR=... -P StampPage.cmake
set(web "${SOURCE_DIR}/web")
set(digests "")
foreach(file "${PAGE_DIR}/game.js" "${PAGE_DIR}/game.wasm" "${PAGE_DIR}/game.data"
             "${web}/index.html" "${web}/page.js" "${web}/upright.js" "${web}/upright.css" "${web}/sw.js" "${web}/borin.webmanifest")
  file(MD5 "${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(MD5 build "${digests}")
string(SUBSTRING "${build}" 0 12 BORIN_BUILD)

configure_file("${web}/index.html" "${PAGE_DIR}/index.html" @ONLY)
configure_file("${web}/sw.js" "${PAGE_DIR}/sw.js" @ONLY)
configure_file("${web}/page.js" "${PAGE_DIR}/page.js" COPYONLY)
foreach(file upright.js upright.css)
  configure_file("${web}/${file}" "${PAGE_DIR}/${file}" COPYONLY)
endforeach()
configure_file("${web}/borin.webmanifest" "${PAGE_DIR}/borin.webmanifest" COPYONLY)
foreach(size 256 512)
  configure_file("${SOURCE_DIR}/desktop/icons/hicolor/${size}x${size}/apps/com.borin.Borin.png"
                 "${PAGE_DIR}/icons/borin-${size}.png" COPYONLY)
endforeach()
file(WRITE "${PAGE_DIR}/build.txt" "${BORIN_BUILD}\n")
# Whose the bundled libraries and fonts are, and under which licences, goes with the page.
configure_file("${SOURCE_DIR}/copyright" "${PAGE_DIR}/copyright.txt" COPYONLY)
