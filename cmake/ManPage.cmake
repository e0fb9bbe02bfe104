# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Manual pages made at build time by help2man from a program's own --help and --version, so the two
# never disagree, with what --help cannot carry written by hand beside them.
option(BORIN_MAN_PAGES "Make and install the manual pages (needs help2man)" ON)
if(BORIN_MAN_PAGES)
  find_program(HELP2MAN help2man)
  find_program(GZIP gzip)
  if(NOT HELP2MAN OR NOT GZIP)
    message(FATAL_ERROR "The manual pages need help2man and gzip (apt-get install help2man gzip), "
                        "or configure with -DBORIN_MAN_PAGES=OFF")
  endif()
endif()

# borin_man_page(TARGET SECTION NAME_LINE [INCLUDE FILE]): TARGET.SECTION.gz, installed in the
# manual's SECTION; FILE holds the sections written by hand (help2man's include format).
function(borin_man_page target section name_line)
  if(NOT BORIN_MAN_PAGES)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 3 page "" "INCLUDE" "")
  set(include_args)
  set(include_depends)
  if(page_INCLUDE)
    get_filename_component(include_file "${page_INCLUDE}" ABSOLUTE)
    set(include_args "--include=${include_file}")
    set(include_depends "${include_file}")
  endif()
  set(page "${CMAKE_CURRENT_BINARY_DIR}/${target}.${section}")
  # gzip -n leaves out the time stamp, and help2man dates the page by SOURCE_DATE_EPOCH when set,
  # so the same sources give the same page.
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND "${HELP2MAN}" --no-info "--section=${section}" "--name=${name_line}" ${include_args} "--output=${page}" "$<TARGET_FILE:${target}>"
    COMMAND "${GZIP}" -n -9 -f "${page}"
    DEPENDS ${target} ${include_depends}
    COMMENT "Manual page ${target}(${section}) from ${target} --help"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS "${page}.gz")
  install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()
