# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The phone build's check of its prefix, on small prefixes of empty files: one of static archives
# passes, one with any shared library in lib/ stops the configure and names it.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P static_prefix_test.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${WORK_DIR}")
set(check "${WORK_DIR}/check.cmake")
file(WRITE "${check}" "include(\"${SOURCE_DIR}/cmake/StaticPrefix.cmake\")\nborin_require_static_prefix(\"\${PREFIX}\")\n")

set(static lib/libcurl.a lib/libssl.a lib/libcrypto.a lib/libmd.a lib/pkgconfig/libcurl.pc include/curl/curl.h)
# name | files beside the static ones (comma-separated) | the message's pattern, empty where it must pass
set(cases
  "static only||"
  "shared curl|lib/libcurl.so|holds shared libraries \\(libcurl.so\\): a phone build links static ones only"
  "versioned OpenSSL|lib/libssl.so.3,lib/libcrypto.so.3|\\(libcrypto.so.3, libssl.so.3\\)"
  "Apple's shared|lib/libmd.dylib|\\(libmd.dylib\\)"
  "shared modules below lib are not linked|lib/engines-3/afalg.so,lib/ossl-modules/legacy.so|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 extra)
  list(GET fields 2 pattern)
  string(REPLACE "," ";" extra "${extra}")
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(prefix "${WORK_DIR}/${folder}")
  foreach(file IN LISTS static extra)
    file(WRITE "${prefix}/${file}" "")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DPREFIX=${prefix}" -P "${check}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(pattern STREQUAL "" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: refused: ${said}")
  elseif(NOT pattern STREQUAL "" AND result EQUAL 0)
    message(SEND_ERROR "${name}: accepted")
  elseif(NOT pattern STREQUAL "" AND NOT said MATCHES "${pattern}")
    message(SEND_ERROR "${name}: the message lacks \"${pattern}\": ${said}")
  endif()
endforeach()
