# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The score service a build names is baked into its settings and written into its page's policy, so
# it must be an origin and nothing more: each case writes a build's settings with one value, which
# must pass into them or stop the build with its message.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P score_server_setting_test.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${WORK_DIR}")
set(check "${WORK_DIR}/check.cmake")
file(WRITE "${check}" "include(\"${SOURCE_DIR}/cmake/PhoneSettings.cmake\")\nset(CASE_SCORE_SERVER \"\${VALUE}\")\n"
     "borin_write_built_settings(\"\${HEADER}\" kCase CASE_)\n")

# name, value, whether it passes
set(cases
  "none||PASS"
  "http with a port|http://127.0.0.1:8643|PASS"
  "https with no port|https://scores.example.org|PASS"
  "a path|http://127.0.0.1:8643/runs|FAIL"
  "a trailing slash|https://scores.example.org/|FAIL"
  "a second source for the policy|https://scores.example.org 'unsafe-inline'|FAIL"
  "a query|https://scores.example.org?x=1|FAIL"
  "a user|http://player@scores.example.org|FAIL"
  "no scheme|scores.example.org:8643|FAIL"
  "another scheme|ftp://scores.example.org|FAIL")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 value)
  list(GET fields 2 expected)
  string(MAKE_C_IDENTIFIER "${name}" file)
  set(header "${WORK_DIR}/${file}.h")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DVALUE=${value}" "-DHEADER=${header}" -P "${check}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(expected STREQUAL "PASS")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: refused: ${said}")
      continue()
    endif()
    file(READ "${header}" text)
    string(FIND "${text}" "SCORE_SERVER" named)
    if(value STREQUAL "" AND NOT named EQUAL -1)
      message(SEND_ERROR "${name}: the settings name a score service: ${text}")
    elseif(NOT value STREQUAL "" AND NOT text MATCHES "SCORE_SERVER\\\\\": \\\\\"${value}\\\\\"")
      message(SEND_ERROR "${name}: the settings lack the service: ${text}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${name}: accepted")
  elseif(NOT said MATCHES "CASE_SCORE_SERVER must be http://host:port or https://host:port")
    message(SEND_ERROR "${name}: the message does not say what the setting must be: ${said}")
  endif()
endforeach()
