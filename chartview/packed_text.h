// A long text of the page's data packed small: compressed with deflate (RFC
// 1951, raw, without a zlib or gzip header) and written in base64 (RFC
// 4648, with padding), so that it stands in a JSON string as it is. The
// page unpacks it with the browser's own DecompressionStream
// ("deflate-raw"), nothing of it fetched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace viewer {

// The packed text; nullopt where the compressor fails (out of memory), for
// the caller to put the text in as it is.
std::optional<std::string> packed_text(std::string_view text);

}  // namespace viewer
