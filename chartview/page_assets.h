// The page's style and script, taken from chartview/page/ into the program
// when it is built (chartview/page/embed.cmake).
#pragma once

#include <string_view>

namespace viewer::page_assets {

extern const std::string_view kStyle;   // page.css
extern const std::string_view kLogic;   // logic.js, the parts without a document
extern const std::string_view kScript;  // the page's parts, page.js last, joined in one

}  // namespace viewer::page_assets
