// Text that comes from outside the program (a name typed on the command line,
// the path of the current directory, a field of a file) as a message shows
// it: the control characters in it, which a terminal would act on (an escape
// sequence can recolour, move or retitle it), are shown in the notation of
// "cat -v", all else as it is; and a long one is cut to a readable length
// with its size said.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace companions {

// bytes with every control character spelled out: the C0 controls and DEL
// as ^@ ... ^_ and ^? (ESC is ^[, a line feed ^J), the C1 controls (0x80 to
// 0x9F, as single bytes or UTF-8 encoded) as M-^@ ... M-^_ with their UTF-8
// lead byte C2 as M-B. Every other byte, UTF-8 text among them, stays.
std::string shown_text(std::string_view bytes);

// How much of a text from a file a message shows.
inline constexpr std::size_t kShownExcerptSize = 60;

// bytes as shown_text() shows them, where they are longer than
// kShownExcerptSize: their first kShownExcerptSize bytes (fewer where that
// would split a UTF-8 character), "..." and their size ("abc... (52428800
// bytes)").
std::string shown_excerpt(std::string_view bytes);

}  // namespace companions
