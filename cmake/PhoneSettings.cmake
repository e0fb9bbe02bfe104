# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The settings a phone or web build bakes in, since neither reads a settings file of the player's: the
# promotion service, its signing string, the package name, the store links and the score service, as
# cache variables (docs/phones.md, the README's web section). Empty keeps the game's own value; with
# no BORIN_PROMO_HOST_IP the build has no promotion, with no BORIN_SCORE_SERVER it sends no scores.
set(BORIN_PHONE_SETTING_NAMES PROMO_HOST_IP PROMO_HOST_DOMAIN HTTP_SIG PACKAGE_NAME
    STORE_URL_BORIN STORE_URL_PENDA STORE_URL_MARLO STORE_URL_RUBIN STORE_URL_VELTA STORE_URL_DACOR
    STORE_URL_RATING STORE_URL_MAKER SCORE_SERVER)
set(BORIN_PROMO_HOST_IP "" CACHE STRING "Phone and web builds: host:port of the promotion service (a numeric IPv4 address); empty: no promotion")
set(BORIN_PROMO_HOST_DOMAIN "" CACHE STRING "Phone and web builds: host:port of the promotion service's fallback (a domain name); empty: the same as BORIN_PROMO_HOST_IP")
set(BORIN_HTTP_SIG "" CACHE STRING "Phone and web builds: the promotion service's signing string, 41 printable ASCII characters")
set(BORIN_PACKAGE_NAME "" CACHE STRING "Phone and web builds: the package name the promotion service knows the game by (Android)")
foreach(link BORIN PENDA MARLO RUBIN VELTA DACOR RATING MAKER)
  set(BORIN_STORE_URL_${link} "" CACHE STRING "Phone and web builds: the store link STORE_URL_${link}; empty: the game's own")
endforeach()
set(BORIN_SCORE_SERVER "" CACHE STRING "Web build: the score service's origin, http(s)://host[:port] and nothing more; empty: no scores are sent. The phones keep their hosts' leaderboards and ignore it")

# A score service is named by its origin alone: a path, a query or a space after it would change the
# page's policy or the addresses the game asks, not name a service. Empty passes: no service.
function(borin_check_score_server variable)
  set(value "${${variable}}")
  if(NOT value STREQUAL "" AND NOT value MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${variable} must be http://host:port or https://host:port, not \"${value}\"")
  endif()
endfunction()

# borin_write_built_settings(HEADER NAME PREFIX): a C++ header defining the text constant NAME, a
# settings file's JSON object with the values of the variables PREFIX<setting>.
function(borin_write_built_settings header name prefix)
  set(ip "${${prefix}PROMO_HOST_IP}")
  set(domain "${${prefix}PROMO_HOST_DOMAIN}")
  set(sig "${${prefix}HTTP_SIG}")
  borin_check_score_server(${prefix}SCORE_SERVER)
  if(ip STREQUAL "")
    set(json "{\"PROMOTION\": false")
  else()
    string(LENGTH "${sig}" sig_length)
    if(NOT sig_length EQUAL 41)
      message(FATAL_ERROR "${prefix}HTTP_SIG must be the promotion service's 41-character signing string (it has ${sig_length})")
    endif()
    if(domain STREQUAL "")
      set(${prefix}PROMO_HOST_DOMAIN "${ip}")
    endif()
    set(json "{\"PROMOTION\": true")
  endif()
  foreach(setting IN LISTS BORIN_PHONE_SETTING_NAMES)
    set(value "${${prefix}${setting}}")
    if(value STREQUAL "")
      continue()
    endif()
    if(NOT value MATCHES "^[ -~]+$")
      message(FATAL_ERROR "${prefix}${setting} must be printable ASCII")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND json ", \"${setting}\": \"${value}\"")
  endforeach()
  string(APPEND json "}")
  # The same two escapes again, for the C++ string literal.
  string(REPLACE "\\" "\\\\" literal "${json}")
  string(REPLACE "\"" "\\\"" literal "${literal}")
  # Written as it stands (no @ or ${} substitution), and replaced only when it changed.
  file(WRITE "${header}.new"
       "// Made by CMake from the build's settings (cmake/PhoneSettings.cmake).\n#pragma once\n\ninline constexpr const char* ${name} = \"${literal}\";\n")
  file(COPY_FILE "${header}.new" "${header}" ONLY_IF_DIFFERENT)
  file(REMOVE "${header}.new")
endfunction()
