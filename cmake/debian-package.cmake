# The last touches of the Debian package, run by CPack on its staging tree
# after the install rules and before the package is made (see
# packaging.cmake), so that they hold for every file the install rules give,
# those added later included:
#   - every ELF file is stripped, as Debian's dh_strip does;
#   - every man page is compressed with gzip -9n, and a man page that is a
#     symbolic link points at the compressed page;
#   - CHANGELOG.md becomes the Debian changelog, changelog.gz beside the
#     package's other documentation: one entry a "## VERSION" heading, its
#     paragraphs and list items as the entry's items. A heading may give its
#     date as "## VERSION (YYYY-MM-DD)"; the newest entry without one is dated
#     by SOURCE_DATE_EPOCH, else by the last commit of the source tree, else
#     by the clock.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(maintainer "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
if(maintainer STREQUAL "")
  message(FATAL_ERROR
    "The Debian package needs a maintainer: configure with "
    "-DCOMPANIONS_PACKAGE_MAINTAINER=\"Name <address>\", or set DEBFULLNAME and DEBEMAIL "
    "(or git's user.name and user.email) before configuring.")
endif()

function(run_tool)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${error}")
  endif()
endfunction()

# ---- programs
file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    run_tool("${CPACK_COMPANIONS_STRIP}" --remove-section=.comment --remove-section=.note "${file}")
  endif()
endforeach()

# ---- man pages
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${root}/${CPACK_COMPANIONS_MANDIR}/*")
set(links "")
foreach(page IN LISTS pages)
  if(IS_SYMLINK "${page}")
    list(APPEND links "${page}")
  elseif(NOT page MATCHES "\\.gz$")
    run_tool("${CPACK_COMPANIONS_GZIP}" -9n "${page}")
  endif()
endforeach()
foreach(link IN LISTS links)
  file(READ_SYMLINK "${link}" target)
  if(NOT target MATCHES "\\.gz$")
    file(REMOVE "${link}")
    file(CREATE_LINK "${target}.gz" "${link}.gz" SYMBOLIC)
  endif()
endforeach()

# ---- the changelog
# wrap_item(TEXT OUT): TEXT as a changelog item, "  * " and then lines of at
# most 80 columns indented by four.
function(wrap_item text out)
  string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
  set(result "")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 80 AND NOT line MATCHES "^ +\\*?$")
      string(APPEND result "${line}\n")
      set(line "    ${word}")
    else()
      set(line "${line} ${word}")
    endif()
  endforeach()
  string(APPEND result "${line}\n")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# changelog_date(DATE OUT): a date the way date(1) reads it ("@SECONDS",
# "YYYY-MM-DD 12:00 UTC") in the changelog's form.
function(changelog_date date out)
  execute_process(COMMAND date -u -R -d "${date}" OUTPUT_VARIABLE text
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "CHANGELOG.md: ${date} is no date")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  find_program(git git)
  if(git)
    execute_process(COMMAND "${git}" log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_COMPANIONS_SOURCE_DIR}"
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    string(TIMESTAMP epoch "%s" UTC)
  endif()
endif()
changelog_date("@${epoch}" build_date)

# Lines as a CMake list: the list's own separator and brackets in the text are
# held as control characters until the changelog is written.
string(ASCII 1 semicolon)
string(ASCII 2 open)
string(ASCII 3 close)
file(READ "${CPACK_COMPANIONS_CHANGELOG}" text)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open}" text "${text}")
string(REPLACE "]" "${close}" text "${text}")
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(changelog "")
set(version "")
set(first_version "")
set(item "")
set(items "")
# Ends the item being read, and with end_entry the entry.
macro(end_item)
  if(NOT item STREQUAL "")
    string(REPLACE "`" "" item "${item}")
    wrap_item("${item}" wrapped)
    string(APPEND items "${wrapped}")
    set(item "")
  endif()
endmacro()
macro(end_entry)
  end_item()
  if(NOT version STREQUAL "")
    if(items STREQUAL "")
      message(FATAL_ERROR "CHANGELOG.md: the entry of ${version} says nothing")
    endif()
    if(date STREQUAL "")
      if(NOT changelog STREQUAL "")
        message(FATAL_ERROR "CHANGELOG.md: the entry of ${version} needs its date, \"## ${version} (YYYY-MM-DD)\"")
      endif()
      set(date "${build_date}")
    endif()
    string(APPEND changelog
      "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n${items}\n -- ${maintainer}  ${date}\n\n")
  endif()
  set(items "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^## +([^ ]+)( +\\(([0-9]+-[0-9]+-[0-9]+)\\))? *$")
    end_entry()
    set(version "${CMAKE_MATCH_1}")
    set(date "")
    if(NOT CMAKE_MATCH_2 STREQUAL "")
      changelog_date("${CMAKE_MATCH_3} 12:00 UTC" date)
    endif()
    if(first_version STREQUAL "")
      set(first_version "${version}")
    endif()
  elseif(version STREQUAL "")
    continue()  # the text before the first entry
  elseif(line MATCHES "^[-*] +(.*)$")
    end_item()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ \t]*$")
    end_item()
  else()
    string(STRIP "${item} ${line}" item)
  endif()
endforeach()
end_entry()
if(NOT first_version STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR
    "CHANGELOG.md: the newest entry is ${first_version}, the package is ${CPACK_PACKAGE_VERSION}")
endif()
string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}")
string(REPLACE "${semicolon}" ";" changelog "${changelog}")
string(REPLACE "${open}" "[" changelog "${changelog}")
string(REPLACE "${close}" "]" changelog "${changelog}")
set(debian_changelog "${root}/${CPACK_COMPANIONS_DOCDIR}/changelog")
file(WRITE "${debian_changelog}" "${changelog}")
run_tool("${CPACK_COMPANIONS_GZIP}" -9n "${debian_changelog}")
