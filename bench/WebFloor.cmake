# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The web's floor (bench/web_floor.cpp) beside the game in a web build, when BORIN_WEB_FLOOR_FRAMES
# names the frames `borin_floor record DIR` saved on the desktop: floor.js, floor.wasm, floor.data
# and floor.html; beside it the independent floor (bench/web_own_floor.cpp): own.js, own.wasm,
# own.data and own.html. bench/web_bench.mjs measures them.
set(BORIN_WEB_FLOOR_FRAMES "" CACHE PATH "Recorded play frames for the web's floor (empty: no floor)")
if(BORIN_WEB_FLOOR_FRAMES)
  add_executable(borin_web_floor bench/web_floor.cpp bench/FloorFrame.cpp)
  target_include_directories(borin_web_floor PRIVATE bench)
  target_link_libraries(borin_web_floor PRIVATE borin_engine PkgConfig::SDL2)
  set_target_properties(borin_web_floor PROPERTIES OUTPUT_NAME floor SUFFIX ".js")
  borin_target_defaults(borin_web_floor)
  target_link_options(borin_web_floor PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    "SHELL:--preload-file ${BORIN_WEB_FLOOR_FRAMES}@/floor")
  set(FLOOR_TITLE "Borin's floor")
  set(FLOOR_SCRIPT floor.js)
  configure_file(bench/floor-page.html.in "${PROJECT_BINARY_DIR}/floor.html" @ONLY)

  add_executable(borin_web_own_floor bench/web_own_floor.cpp bench/ContentFloor.cpp bench/PlayContent.cpp)
  target_include_directories(borin_web_own_floor PRIVATE bench)
  target_link_libraries(borin_web_own_floor PRIVATE PkgConfig::SDL2)
  set_target_properties(borin_web_own_floor PROPERTIES OUTPUT_NAME own SUFFIX ".js")
  borin_target_defaults(borin_web_own_floor)
  # The game's own pictures of what it draws, and the face its labels are set in.
  set(own_res "")
  foreach(picture triangle01.png triangle02.png bbb.png)
    list(APPEND own_res "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/res/${picture}@/res/${picture}")
  endforeach()
  target_link_options(borin_web_own_floor PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web ${own_res}
    "SHELL:--preload-file /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf@/font.ttf")
  set(FLOOR_TITLE "Borin's own floor")
  set(FLOOR_SCRIPT own.js)
  configure_file(bench/floor-page.html.in "${PROJECT_BINARY_DIR}/own.html" @ONLY)
endif()
