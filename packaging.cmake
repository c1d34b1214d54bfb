# The Debian package: "cpack -G DEB" in a build directory (the release build)
# packs what "cmake --install" installs, under /usr. Its dependencies are
# computed from the binaries by dpkg-shlibdeps (from dpkg-dev). Before the
# package is made, cmake/debian-package.cmake strips every program, compresses
# every man page and writes the Debian changelog, whatever files the install
# rules give.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${COMPANIONS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Who maintains the package: the setting when given, else the DEBFULLNAME and
# DEBEMAIL of the environment (as Debian's own tools take them), else the git
# identity of the source tree's user. A package without one is refused.
set(COMPANIONS_PACKAGE_MAINTAINER "" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")
set(COMPANIONS_PACKAGE_HOMEPAGE "" CACHE STRING "The Debian package's Homepage field (a URL)")
set(companions_maintainer "${COMPANIONS_PACKAGE_MAINTAINER}")
if(companions_maintainer STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if("$ENV{DEBEMAIL}" MATCHES "<")
    set(companions_maintainer "$ENV{DEBEMAIL}")
  elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(companions_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  endif()
endif()
if(companions_maintainer STREQUAL "")
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT git_name STREQUAL "" AND NOT git_email STREQUAL "")
      set(companions_maintainer "${git_name} <${git_email}>")
    endif()
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${companions_maintainer}")
if(NOT COMPANIONS_PACKAGE_HOMEPAGE STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${COMPANIONS_PACKAGE_HOMEPAGE}")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The first line is the synopsis; CPack indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "companion programs of the nuclide-chart viewer TABULON
These programs prepare and show the files that TABULON, a 16-colour
nuclide-chart viewer, reads, byte for byte as it expects them:
 - OKAPIX checks a personal text file about nuclides and writes its index,
   with which TABULON jumps to the entries of any mass number; it also
   compiles a colour-chart source against TABULON's reference tables of
   nuclide states into a chart file;
 - curedit paints TABULON's 15 x 15 cursor images in a window and adds them
   to its cursor file;
 - chartview draws a chart file as a PNG picture, as an SVG drawing or as a
   self-contained HTML page to explore in a browser, and the cursor file as
   a PNG picture;
 - okapix-make-chart writes chart sources from the nuclide table, coloured by
   half-life, decay mode, discovery year, spin or abundance, or from a table
   of the user's own;
 - okapix-make-refdata builds reference tables and an example chart source
   from a table of nuclide states.
The table of nuclide properties and an example data directory, both made from
the NUBASE2020 evaluation, are included.")

# What the staging step needs: the tools, the package's name and version, and
# the changelog to convert.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-package.cmake)
set(CPACK_COMPANIONS_STRIP "${CMAKE_STRIP}")
find_program(COMPANIONS_GZIP gzip)
set(CPACK_COMPANIONS_GZIP "${COMPANIONS_GZIP}")
set(CPACK_COMPANIONS_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_COMPANIONS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_COMPANIONS_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_COMPANIONS_MANDIR ${CMAKE_INSTALL_MANDIR})

include(CPack)
