// The nuclide table that comes with the programs (tools/data/nuclides.csv),
// loaded once for the tests that hold the library to all of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "nuclides/nuclide_table.h"

namespace nuclides {

inline const NuclideTable& bundled_table() {
  static const NuclideTable table = [] {
    dosfs::FileSystem fs(".");
    LoadedTable loaded =
        load_table(fs, std::filesystem::path(COMPANIONS_SOURCE_DIR) / "tools/data/nuclides.csv");
    EXPECT_EQ(loaded.error, "");
    return std::move(loaded.table);
  }();
  return table;
}

}  // namespace nuclides
