// Text that comes from outside the program (a name typed on the command line,
// the path of the current directory) as a message shows it: the control
// characters in it, which a terminal would act on (an escape sequence can
// recolour, move or retitle it), are shown in the notation of "cat -v", all
// else as it is.
#pragma once

#include <string>
#include <string_view>

namespace companions {

// bytes with every control character spelled out: the C0 controls and DEL
// as ^@ ... ^_ and ^? (ESC is ^[, a line feed ^J), the C1 controls (0x80 to
// 0x9F, as single bytes or UTF-8 encoded) as M-^@ ... M-^_ with their UTF-8
// lead byte C2 as M-B. Every other byte, UTF-8 text among them, stays.
std::string shown_text(std::string_view bytes);

}  // namespace companions
