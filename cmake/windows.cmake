# The Windows build (cross-compiled with mingw-w64, see mingw-w64-x86_64.cmake):
# zlib, libpng and SDL2 built for the target from Debian's source packages,
# once, into the build tree; programs linked statically, so that each .exe
# runs on its own.
set(COMPANIONS_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/windows-deps)
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-windows-deps ${COMPANIONS_WINDOWS_DEPS}/work
          ${COMPANIONS_WINDOWS_DEPS}/prefix
  RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "Building the Windows libraries failed (scripts/build-windows-deps)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${COMPANIONS_WINDOWS_DEPS}/prefix)
list(PREPEND CMAKE_PREFIX_PATH ${COMPANIONS_WINDOWS_DEPS}/prefix)

# Only static libraries are built; the programs link the C and C++ runtimes
# and threads in too. Release programs are stripped.
add_link_options(-static $<$<CONFIG:Release>:-s>)

# Every program is a console program, curedit too: started from a command
# prompt, it prints its question and its help there, and the prompt waits
# for it to end.
add_link_options(-mconsole)

# SDL2 as the editor's front end expects it: the static library with its
# main(), which takes the place of the program's. SDL's package asks for a
# GUI program (-mwindows), which would have no console: that request is
# dropped (SDL's main serves console programs as well).
find_package(SDL2 CONFIG REQUIRED)
get_target_property(sdl2_static_libraries SDL2::SDL2-static INTERFACE_LINK_LIBRARIES)
list(REMOVE_ITEM sdl2_static_libraries -mwindows)
set_target_properties(SDL2::SDL2-static PROPERTIES
                      INTERFACE_LINK_LIBRARIES "${sdl2_static_libraries}")
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES
                                              "SDL2::SDL2main;SDL2::SDL2-static")
endif()
