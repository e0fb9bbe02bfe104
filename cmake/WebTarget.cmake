# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The game for the page: game.js, game.wasm and game.data (res/ and the fonts, in the file system
# the game sees) beside the page in site/ of the build folder, which holds the site and nothing else.
# The page's own files come from web/; the settings the game starts from come from the build's cache
# variables, as a phone's do (cmake/PhoneSettings.cmake).
# The game's own faces, cut to what it shows (web/bundle_fonts.py), as the phones have them.
set(BORIN_WEB_FONTS "${PROJECT_SOURCE_DIR}/fonts")

add_executable(borin src/main.cpp)
target_link_libraries(borin PRIVATE borin_app borin_phone_settings CLI11::CLI11)
target_compile_definitions(borin PRIVATE BORIN_VERSION="${PROJECT_VERSION}")
set_target_properties(borin PROPERTIES OUTPUT_NAME game SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/site")
borin_target_defaults(borin)
set(borin_pre_js "${PROJECT_SOURCE_DIR}/src/engine/web/engine.js" "${PROJECT_SOURCE_DIR}/web/arguments.js")
target_link_options(borin PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  # SDL's renderer asks WebGL for no extension; switching on every one the browser has costs the
  # first frame about 17 ms.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/res@/res"
  "SHELL:--preload-file ${BORIN_WEB_FONTS}@/fonts")
foreach(script IN LISTS borin_pre_js)
  target_link_options(borin PRIVATE "SHELL:--pre-js ${script}")
endforeach()
set_property(TARGET borin APPEND PROPERTY LINK_DEPENDS ${borin_pre_js})
# Binaryen's size passes once more over what the link wrote find about 8 KB (gzip) emcc's own leave;
# before the page is stamped with the build's digest.
find_program(BORIN_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET borin POST_BUILD
  COMMAND "${BORIN_WASM_OPT}" -Oz "$<TARGET_FILE_DIR:borin>/game.wasm" -o "$<TARGET_FILE_DIR:borin>/game.wasm"
  VERBATIM)
include("${PROJECT_SOURCE_DIR}/web/Page.cmake")
include("${PROJECT_SOURCE_DIR}/bench/WebFloor.cmake")

# Recorded runs replayed under node, where the browser's build must reach the desktop's scores.
add_executable(borin-replay "${PROJECT_SOURCE_DIR}/tools/replay/main.cpp")
target_link_libraries(borin-replay PRIVATE borin_app_replay)
set_target_properties(borin-replay PROPERTIES OUTPUT_NAME replay SUFFIX ".js")
borin_target_defaults(borin-replay)
target_link_options(borin-replay PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # Old Emscripten fetches the WebAssembly when fetch exists, which node's cannot for a file: read it.
  -sWASM_ASYNC_COMPILATION=0)
