# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# borin_require_static_prefix(PREFIX): stops the configure when PREFIX/lib holds a shared library.
# The phone builds link the prefix's libraries into the game: nothing would carry a shared one into
# the app (neither AppActivity.getLibraries nor Gradle's packaging on Android, nor the iOS bundle),
# and the app would fail to start on the device.
function(borin_require_static_prefix prefix)
  file(GLOB shared LIST_DIRECTORIES false "${prefix}/lib/*.so" "${prefix}/lib/*.so.*" "${prefix}/lib/*.dylib")
  if(shared)
    list(SORT shared)
    list(TRANSFORM shared REPLACE "^.*/" "")
    list(JOIN shared ", " names)
    message(FATAL_ERROR "${prefix}/lib holds shared libraries (${names}): a phone build links static ones only. "
                        "Build them static and install them again (docs/phones.md, Android step 2).")
  endif()
endfunction()
