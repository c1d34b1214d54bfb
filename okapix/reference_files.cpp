/*
 * Opens the reference files through a dosfs::FileSystem, reads a bounded number of bytes from them
 * and hands those to the decoders of the formats. Each failure found here leaves through
 * companions::end_run, so a caller that gets a result needs no error check of its own. The tables
 * are decoded once at the start, while the slot count and the trailer come from a fresh open at
 * each call and so show the files as they are then.
 */
#include "okapix/reference_files.h"

#include <new>
#include <optional>
#include <string>

#include "common/fill.h"
#include "common/run_end.h"
#include "formats/reference_tables.h"
#include "okapix/messages/messages.h"
#include "okapix/text/failure.h"

namespace okapix {
namespace {

[[noreturn]] void fail_to_read(std::string_view dos_path, int error_number) {
  companions::end_run(io_failure_message(messages::kCannotRead, dos_path, error_number));
}

// Opens dos_path for reading. A missing file ends the run with
// absent_message; any other failure with "ERROR: CANNOT READ THE FILE
// <dos_path> (<reason>)".
dosfs::File open_or_end(dosfs::FileSystem& fs, std::string_view dos_path,
                        std::string_view absent_message) {
  dosfs::File file = fs.open(dos_path, dosfs::OpenMode::kRead);
  if (file.is_open()) return file;
  const int error_number = file.status().error_number();
  if (is_absent(error_number)) companions::end_run(std::string(absent_message));
  fail_to_read(dos_path, error_number);
}

// Reads up to size bytes of file into out; a read error ends the run, the
// end of the file does not.
void read_up_to(dosfs::File& file, std::string_view dos_path, std::string& out, std::size_t size) {
  out.resize(size);
  std::size_t got = file.read(out.data(), size);
  // A short count alone may just be the end of the file, so the status decides whether it was an
  // error.
  if (got < size && !file.status().ok()) fail_to_read(dos_path, file.status().error_number());
  // Cuts off the zero bytes that resize() put beyond what was read, so the decoders see the true
  // length.
  out.resize(got);
}

}  // namespace

ReferenceTables load_reference_tables(dosfs::FileSystem& fs) {
  ReferenceTables tables;
  dosfs::File col2 = open_or_end(fs, kCol2Path, messages::kCol2NotFound);
  std::int64_t size = col2.size();
  // Must come before the cast: as an unsigned number, -1 would be 18446744073709551615 bytes.
  if (size < 0) fail_to_read(kCol2Path, col2.status().error_number());
  const std::size_t states = nuclide_state_count(static_cast<std::uint64_t>(size));
  std::string bytes;
  // The buffer grows with the file's size, so a large file can exhaust memory here.
  try {
    read_up_to(col2, kCol2Path, bytes, states * formats::kNuclideRecordSize);
    tables.nuclides = decode_nuclide_table(bytes);
  } catch (const std::bad_alloc&) {
    companions::end_run(std::string(messages::kTooFewMemory));
  }
  col2.close().ignore();  // fully read: a failing close loses nothing

  dosfs::File fat = open_or_end(fs, kFatPath, messages::kFatNotFound);
  // Reuses the buffer, which read_up_to() resizes. Bytes beyond the index's capacity stay unread.
  read_up_to(fat, kFatPath, bytes, formats::kMassIndexCapacity * formats::kMassIndexEntrySize);
  tables.mass_index = decode_mass_index_table(bytes);
  fat.close().ignore();
  return tables;
}

std::size_t read_slot_count(dosfs::FileSystem& fs) {
  dosfs::File col2 = open_or_end(fs, kCol2Path, messages::kCol2Gone);
  std::int64_t size = col2.size();
  if (size < 0) fail_to_read(kCol2Path, col2.status().error_number());
  return nuclide_state_count(static_cast<std::uint64_t>(size));
}

formats::ChartTrailer read_chart_trailer(dosfs::FileSystem& fs) {
  dosfs::File check = open_or_end(fs, kCheckPath, messages::kNoCheckFile);
  char bytes[formats::kCheckFileSize];
  std::size_t got = check.read(bytes, sizeof bytes);
  std::optional<formats::ChartTrailer> trailer =
      formats::decode_chart_trailer(std::string_view(bytes, got));
  // The status matters only when nothing could be decoded; a read error is then reported ahead of
  // a short file.
  if (!trailer) {
    if (!check.status().ok()) fail_to_read(kCheckPath, check.status().error_number());
    companions::end_run(
        companions::fill(messages::kCheckTooShort, {{"size", formats::kCheckFileSize}}));
  }
  return *trailer;
}

ChartReferences reference_files(dosfs::FileSystem& fs) {
  // Both callables hold fs by reference, so it must outlive them. No file is opened until one is
  // called.
  return {[&fs] { return read_slot_count(fs); }, [&fs] { return read_chart_trailer(fs); }};
}

}  // namespace okapix
