# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The iOS build's check of its SDL2 source tree, on small trees that hold only SDL_version.h:
# each case configures a script that asks for 2.30.11 and must pass or stop with its message.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P sdl_release_test.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${WORK_DIR}")
set(check "${WORK_DIR}/check.cmake")
file(WRITE "${check}" "include(\"${SOURCE_DIR}/cmake/SdlRelease.cmake\")\nborin_require_sdl_release(\"\${TREE}\" 2.30.11 \"the store links need it\")\n")

# name, header text ("-" for no header), whether it passes, what the message holds
set(cases
  "fixed|2 30 11|PASS|"
  "later|2 32 0|PASS|"
  "one before|2 30 10|FAIL|SDL 2.30.10 in .* will not do: the store links need it. Use an SDL2 release from 2.30.11 on"
  "older minor with a higher patch|2 28 20|FAIL|SDL 2.28.20 in"
  "SDL3|3 2 0|FAIL|SDL 3.2.0 in"
  "no header|-|FAIL|Cannot read SDL's release from .*SDL_version.h")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 version)
  list(GET fields 2 expected)
  list(LENGTH fields count)
  set(pattern "")
  if(count GREATER 3)
    list(GET fields 3 pattern)
  endif()
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(tree "${WORK_DIR}/${folder}")
  file(MAKE_DIRECTORY "${tree}/include")
  if(NOT version STREQUAL "-")
    string(REPLACE " " ";" parts "${version}")
    list(GET parts 0 major)
    list(GET parts 1 minor)
    list(GET parts 2 patch)
    file(WRITE "${tree}/include/SDL_version.h"
      "#ifndef SDL_version_h_\n#define SDL_version_h_\n#define SDL_MAJOR_VERSION   ${major}\n"
      "#define SDL_MINOR_VERSION   ${minor}\n#define SDL_PATCHLEVEL      ${patch}\n#endif\n")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DTREE=${tree}" -P "${check}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(expected STREQUAL "PASS" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: refused: ${said}")
  elseif(expected STREQUAL "FAIL" AND result EQUAL 0)
    message(SEND_ERROR "${name}: accepted")
  elseif(expected STREQUAL "FAIL" AND NOT said MATCHES "${pattern}")
    message(SEND_ERROR "${name}: the message lacks \"${pattern}\": ${said}")
  endif()
endforeach()
