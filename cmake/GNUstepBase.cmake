# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# GNUstep's Foundation as the target `GNUstep::Base`, from what gnustep-config says: its defines,
# runtime switches and headers for Objective-C sources, and its libraries for the link.
execute_process(COMMAND ${GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE objc_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --base-libs OUTPUT_VARIABLE base_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(objc_flags UNIX_COMMAND "${objc_flags}")
separate_arguments(base_libs UNIX_COMMAND "${base_libs}")

set(compile_flags)
set(include_dirs)
foreach(flag IN LISTS objc_flags)
  if(flag MATCHES "^-I(.+)$")
    if(IS_DIRECTORY "${CMAKE_MATCH_1}" AND NOT CMAKE_MATCH_1 STREQUAL ".")
      list(APPEND include_dirs "${CMAKE_MATCH_1}")
    endif()
  elseif(flag MATCHES "^-(D|f)" OR flag STREQUAL "-pthread")
    list(APPEND compile_flags "${flag}")
  endif()
  # Dependency files, warnings and optimisation stay ours.
endforeach()
set(link_flags)
set(link_libraries)
foreach(flag IN LISTS base_libs)
  if(flag MATCHES "^-l")
    list(APPEND link_libraries "${flag}")
  elseif(flag MATCHES "^-L" OR flag STREQUAL "-pthread")
    list(APPEND link_flags "${flag}")
  endif()
endforeach()

add_library(GNUstep::Base INTERFACE IMPORTED)
target_compile_options(GNUstep::Base INTERFACE "$<$<COMPILE_LANGUAGE:OBJC,OBJCXX>:${compile_flags}>")
target_include_directories(GNUstep::Base SYSTEM INTERFACE ${include_dirs})
target_link_options(GNUstep::Base INTERFACE ${link_flags})
target_link_libraries(GNUstep::Base INTERFACE ${link_libraries})

# The same switches and headers, for the sources that Clang compiles for GCC's runtime.
set(GNUSTEP_OBJC_FLAGS ${compile_flags})
set(GNUSTEP_INCLUDE_DIRS ${include_dirs})
