// find_nuclide on hand-made tables: the edges of the lookup range that the
// end-to-end tests cannot tell apart, and the marking of used states; the
// finder held to it.
#include "okapix/chart/nuclide_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "chart_fixture.h"
#include "okapix/chart/nuclide_finder.h"

namespace okapix {
namespace {

using chart_testing::col2_of;
using chart_testing::col2_record;
using chart_testing::fat_of;

ReferenceTables make_tables(const std::string& col2, const std::string& fat) {
  return {decode_nuclide_table(col2), decode_mass_index_table(fat)};
}

TEST(FindNuclideTest, GivesEachStateOnceAndTellsStatesApart) {
  ReferenceTables tables =
      make_tables(col2_of(chart_testing::small_nuclides()), fat_of({0, 0, 2, 3, 5}));
  EXPECT_EQ(find_nuclide(tables, 2, 2, 1), 6u);
  EXPECT_EQ(find_nuclide(tables, 2, 2, 1), std::nullopt);
  EXPECT_EQ(find_nuclide(tables, 2, 2, 0), 5u);
  EXPECT_EQ(find_nuclide(tables, 2, 2, 0), std::nullopt);
  EXPECT_TRUE(tables.nuclides.entries[5].used());
  EXPECT_EQ(tables.nuclides.entries[5].state(), 0);
  EXPECT_FALSE(tables.nuclides.entries[7].used());
}

TEST(FindNuclideTest, MassNumbersOutsideTheIndexFindNothing) {
  // m = 3; A = 1 and A = 2 (m - 1) both cover the whole table.
  ReferenceTables tables =
      make_tables(col2_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), fat_of({0, 0, 3}));
  EXPECT_EQ(find_nuclide(tables, 0, 0, 0), std::nullopt);   // A = 0, though an entry is (0, 0)
  EXPECT_EQ(find_nuclide(tables, -1, 0, 0), std::nullopt);  // A < 0
  EXPECT_EQ(find_nuclide(tables, 1, -1, 0), std::nullopt);
  EXPECT_EQ(find_nuclide(tables, 256 + 1, -256, 0), std::nullopt);  // Z beyond a byte
  EXPECT_EQ(find_nuclide(tables, 0, 1, 0), 2u);
  EXPECT_EQ(find_nuclide(tables, 3, 1, 0), std::nullopt);  // A = 4 > m = 3
}

TEST(FindNuclideTest, RangesOutsideTheTableExamineNothingBeyondIt) {
  // Fat points past the table and back before it; a negative first index
  // starts at 0.
  std::string fat = fat_of({0, 0xFFFF, 7, 1, 0});
  ReferenceTables tables = make_tables(col2_of({{1, 0, 0}, {1, 1, 0}, {2, 1, 0}}), fat);
  EXPECT_EQ(find_nuclide(tables, 1, 0, 0), 0u);            // A = 1: from -1 to 7
  EXPECT_EQ(find_nuclide(tables, 1, 1, 0), std::nullopt);  // A = 2: from 7 to 1
  EXPECT_EQ(find_nuclide(tables, 2, 1, 0), std::nullopt);  // A = 3: from 1 to 0
}

std::size_t index_of(std::optional<std::size_t> found) {
  return found ? *found : NuclideFinder::kNotFound;
}

// The finder against find_nuclide on random tables with small numbers, so that
// states repeat, ranges overlap, run past the table or backwards, and entries
// lie in the range of a mass number that is not their own: find() alone,
// behind may_find_state_0_or_1() as the assignment pass asks, and through
// the place of the numbers as the pass over pieces asks (place_of(),
// entries_at(), find_at()).
TEST(NuclideFinderTest, FindsWhatFindNuclideFinds) {
  std::mt19937 random(20240611);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int table = 0; table < 300; ++table) {
    std::string col2;
    const int records = below(60);
    for (int i = 0; i < records; ++i) {
      col2 += col2_record(below(6), below(6), below(3));
    }
    std::vector<int> firsts;
    const int loaded = below(14);
    for (int a = 0; a < loaded; ++a) {
      firsts.push_back(below(8) == 0 ? 0xFFFF - below(3) : below(records + 4));
    }
    ReferenceTables model = make_tables(col2, fat_of(firsts));
    ReferenceTables tables = model;
    NuclideFinder finder(tables);
    for (int lookup = 0; lookup < 200; ++lookup) {
      const int z = below(9) - 1;
      const int n = below(9) - 1;
      const int state = below(4);
      if (lookup % 3 == 2) {
        const std::size_t place = finder.place_of(z, n, state);
        if (place == NuclideFinder::kNotFound) {
          if (state < 2) {
            ASSERT_EQ(find_nuclide(model, z, n, state), std::nullopt)
                << "table " << table << ", lookup " << lookup;
          }
          continue;
        }
        ASSERT_LT(state, 2);
        ASSERT_LT(place, finder.places());
        // As many as find_nuclide gives out, one after the other.
        const std::size_t left = finder.entries_at(place);
        ReferenceTables counted = model;
        std::size_t finds = 0;
        while (find_nuclide(counted, z, n, state)) ++finds;
        ASSERT_EQ(left, finds) << "table " << table << ", lookup " << lookup;
        const std::vector<std::uint64_t> once = finder.places_given_out_once();
        ASSERT_EQ((once[place / 64] >> (place % 64) & 1) != 0, left == 1);
        ASSERT_EQ(finder.find_at(place), index_of(find_nuclide(model, z, n, state)))
            << "table " << table << ", lookup " << lookup;
      } else if (lookup % 3 == 0) {
        ASSERT_EQ(finder.find(z, n, state), index_of(find_nuclide(model, z, n, state)))
            << "table " << table << ", lookup " << lookup;
      } else if (!finder.may_find_state_0_or_1(z, n, state)) {
        // Nothing to find then; states above 1 are never looked for.
        if (state < 2) {
          ASSERT_EQ(find_nuclide(model, z, n, state), std::nullopt)
              << "table " << table << ", lookup " << lookup;
        }
      } else {
        ASSERT_LT(state, 2);
        ASSERT_EQ(finder.find(z, n, state), index_of(find_nuclide(model, z, n, state)))
            << "table " << table << ", lookup " << lookup;
      }
    }
    for (std::size_t i = 0; i < model.nuclides.entries.size(); ++i) {
      ASSERT_EQ(tables.nuclides.entries[i].used(), model.nuclides.entries[i].used());
    }
  }
}

TEST(NuclideFinderTest, BigNumbersFindNothing) {
  ReferenceTables tables =
      make_tables(col2_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), fat_of({0, 0, 3}));
  NuclideFinder finder(tables);
  EXPECT_EQ(finder.find(0, 0, 0), NuclideFinder::kNotFound);
  EXPECT_EQ(finder.find(256 + 1, -256, 0), NuclideFinder::kNotFound);
  EXPECT_EQ(finder.find(1, 0, 8), NuclideFinder::kNotFound);
  EXPECT_FALSE(finder.may_find_state_0_or_1(256 + 1, -256, 0));
  EXPECT_TRUE(finder.may_find_state_0_or_1(0, 1, 0));
  EXPECT_EQ(finder.find(0, 1, 0), 2u);
  EXPECT_EQ(finder.find(0, 1, 0), NuclideFinder::kNotFound);
  EXPECT_FALSE(finder.may_find_state_0_or_1(0, 1, 0));
}

TEST(DecodeTest, PartialRecordsAndEntriesAreIgnored) {
  NuclideTable nuclides =
      decode_nuclide_table(col2_record(7, 8, 3, 0xA5, 0x0C) + col2_record(1, 2, 0) + "12345678");
  ASSERT_EQ(nuclides.entries.size(), 2u);
  EXPECT_EQ(nuclides.entries[0].z, 7);
  EXPECT_EQ(nuclides.entries[0].n, 8);
  EXPECT_EQ(nuclides.entries[0].packed, 0x35);  // state 3, low bits of byte 2
  EXPECT_EQ(decode_nuclide_table(col2_record(1, 1, 1, 0x0F, 0x80)).entries[0].packed,
            0x9F);  // and the flag, bit 7 of byte 6
  EXPECT_EQ(decode_nuclide_table("12345678").entries.size(), 0u);

  MassIndexTable index = decode_mass_index_table(std::string("\x01\x02\xFF\x7F\x05", 5));
  EXPECT_EQ(index.loaded, 2u);
  EXPECT_EQ(index.first[0], 0x0201);
  EXPECT_EQ(index.first[1], 0x7FFF);
  EXPECT_EQ(index.first[2], 0);
  EXPECT_EQ(decode_mass_index_table(std::string(1000, '\x01')).loaded, 300u);
}

}  // namespace
}  // namespace okapix
