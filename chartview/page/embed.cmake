# Writes the page's style and scripts into a C++ file as byte arrays, so
# that chartview carries them:
#
#   cmake -DOUTPUT=page_assets.cpp -DSTYLE=page.css -DLOGIC=logic.js
#         "-DSCRIPTS=parts.js;chart.js;...;page.js" -P embed.cmake
#
# The files of SCRIPTS are joined in their order into one script. Each file
# goes inside an HTML element (<style>, <script>), so none may hold the text
# that would end that element early.
function(embed variable closing)
  set(hex "")
  set(names "")
  foreach(path IN LISTS ARGN)
    file(READ "${path}" text)
    string(TOLOWER "${text}" lower)
    string(FIND "${lower}" "${closing}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${path} holds \"${closing}\", which would end the page's element")
    endif()
    file(READ "${path}" file_hex HEX)
    string(APPEND hex "${file_hex}")
    get_filename_component(name "${path}" NAME)
    list(APPEND names "${name}")
  endforeach()
  # "\x2f\x2a..." in lines of 32 bytes.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
  string(REGEX REPLACE "((\\\\x..)(\\\\x..)(\\\\x..)(\\\\x..)(\\\\x..)(\\\\x..)(\\\\x..)(\\\\x..))"
         "\\1@" bytes "${bytes}")
  string(REGEX REPLACE "(([^@]*@)([^@]*@)([^@]*@)([^@]*@))" "\\1\"\n    \"" bytes "${bytes}")
  string(REPLACE "@" "" bytes "${bytes}")
  list(JOIN names ", " names)
  set(definitions "${definitions}
// ${names}
constexpr char k${variable}Bytes[] =
    \"${bytes}\";
" PARENT_SCOPE)
  set(views "${views}const std::string_view k${variable}(k${variable}Bytes, sizeof k${variable}Bytes - 1);
" PARENT_SCOPE)
endfunction()

set(definitions "")
set(views "")
embed(Style "</style" "${STYLE}")
embed(Logic "</script" "${LOGIC}")
embed(Script "</script" ${SCRIPTS})
set(content "// Made from chartview/page/ by chartview/page/embed.cmake when chartview is
// built; edit the files there, not this one.
#include \"chartview/page_assets.h\"

namespace viewer::page_assets {
namespace {
${definitions}
}  // namespace

${views}
}  // namespace viewer::page_assets
")
file(WRITE "${OUTPUT}" "${content}")
