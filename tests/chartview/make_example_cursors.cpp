// Writes the example cursor file of the data directory examples/data:
//   make_example_cursors PATH
// A handful of cursors drawn as curedit's user would, in its six paint
// colours; each is a picture of 15 rows of 15 characters below.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "formats/cursor_record.h"

namespace {

// '.' background (0), G light green (10), C light cyan (11), K black (12),
// R dull red (13), Y yellow (14), W white (15).
constexpr std::string_view kCursors[][formats::kCursorSize] = {
    {"......WWW......", "......WRW......", "......WRW......", "......WRW......", "......WRW......",
     "......WRW......", "WWWWWWKKKWWWWWW", "WRRRRRKYKRRRRRW", "WWWWWWKKKWWWWWW", "......WRW......",
     "......WRW......", "......WRW......", "......WRW......", "......WRW......", "......WWW......"},
    {"K..............", "KK.............", "KWK............", "KWWK...........", "KWWWK..........",
     "KWWWWK.........", "KWWWWWK........", "KWWWWWWK.......", "KWWWWWWWK......", "KWWWWKKKKK.....",
     "KWWKWWK........", "KWK.KWWK.......", "KK...KWWK......", "K.....KWWK.....", ".......KK......"},
    {".....YYYYY.....", "...YY.....YY...", "..Y.........Y..", ".Y...........Y.", ".Y.....R.....Y.",
     "Y......R......Y", "Y......R......Y", "Y..RRRRKRRRR..Y", "Y......R......Y", "Y......R......Y",
     ".Y.....R.....Y.", ".Y...........Y.", "..Y.........Y..", "...YY.....YY...", ".....YYYYY....."},
    {"CCCCCCCCCCCCCCC", "C.............C", "C.CCCCCCCCCCC.C", "C.C.........C.C", "C.C.GGGGGGG.C.C",
     "C.C.G.....G.C.C", "C.C.G.WWW.G.C.C", "C.C.G.WKW.G.C.C", "C.C.G.WWW.G.C.C", "C.C.G.....G.C.C",
     "C.C.GGGGGGG.C.C", "C.C.........C.C", "C.CCCCCCCCCCC.C", "C.............C", "CCCCCCCCCCCCCCC"},
    {"..............G", ".............GG", "............GGG", "...........GGG.", "..........GGG..",
     "G........GGG...", "GG......GGG....", "GGG....GGG.....", ".GGG..GGG......", "..GGGGGG.......",
     "...GGGG........", "....GG.........", "...............", "KKKKKKKKKKKKKKK", "..............."},
    {"RR...........RR", "RRR.........RRR", ".RRR.......RRR.", "..RRR.....RRR..", "...RRR...RRR...",
     "....RRR.RRR....", ".....RRRRR.....", "......RKR......", ".....RRRRR.....", "....RRR.RRR....",
     "...RRR...RRR...", "..RRR.....RRR..", ".RRR.......RRR.", "RRR.........RRR", "RR...........RR"},
};

// Anything but the six paint letters, the dot included, falls to 0, so a mistyped letter shows as
// background instead of stopping the run.
int code_of(char c) {
  switch (c) {
    case 'G':
      return 10;
    case 'C':
      return 11;
    case 'K':
      return 12;
    case 'R':
      return 13;
    case 'Y':
      return 14;
    case 'W':
      return 15;
    default:
      return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is taken. A wrong count ends with status 2 before any file is touched,
  // apart from the status 1 of a failed write.
  if (argc != 2) {
    std::fputs("usage: make_example_cursors PATH\n", stderr);
    return 2;
  }
  std::string file;
  for (const auto& rows : kCursors) {
    formats::CursorImage image;
    // The bounds come from the image, not from the strings, so every pixel is assigned. The rows
    // in kCursors must therefore be at least as long as the image is wide, since indexing a
    // string_view does no bounds check. Row 2 of the second cursor, KWK and then dots, becomes 12,
    // 15, 12 and then zeros.
    for (std::size_t r = 0; r < image.pixels.size(); ++r) {
      for (std::size_t c = 0; c < image.pixels[r].size(); ++c) {
        image.pixels[r][c] = static_cast<std::uint8_t>(code_of(rows[r][c]));
      }
    }
    const formats::CursorRecord record = formats::encode_cursor_record(image);
    // Records follow one another with no header, count or separator, so the order in kCursors is
    // the order of the cursors in the file.
    file.append(record.begin(), record.end());
  }
  // Binary mode keeps record bytes that happen to equal a newline from being translated; trunc
  // drops what an earlier file at the path held.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  // A path that cannot be opened leaves the stream failed, the write then does nothing, and the
  // status is 1.
  return out ? 0 : 1;
}
