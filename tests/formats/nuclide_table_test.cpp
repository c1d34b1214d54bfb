// The nuclide table's text layout: comma-separated records with quoted
// fields, the header and every column's rule, written out by hand.
#include "formats/nuclide_table.h"

#include <gtest/gtest.h>

#include "formats/csv.h"

namespace formats {
namespace {

// Tests the comma-separated text from the bottom up: the reader that splits it into fields, the
// writer that quotes them, then the nuclide table. Two sample records cover the rare forms, and
// the table tests join them to the header with line ends of their own, since none of these strings
// has one. A reader gives one record at each call of next; false means the end or a fault, told
// apart by error. The table decoder reports a fault with its line, counted from 1, and its column,
// left empty when the fault lies in the whole record.
const std::string kHeader =
    "A,Z,N,state,symbol,half_life_s,decay,half_life,half_life_unit,half_life_unc,"
    "half_life_estimated,mass_excess_keV,mass_excess_unc_keV,mass_excess_estimated,"
    "excitation_keV,excitation_unc_keV,excitation_estimated,jpi,discovery,abundance,"
    "abundance_unc,decay_modes";
// 180mTa: stable, an isomer, an abundance; 11Be: a Jpi with a comma, an
// intensity note with one, systematics.
const std::string kTantalum =
    "180,73,107,1,Ta,inf,stable,stbl,,>45 Py,0,-48858.3,1.6,0,75.3,1.4,0,9-,1940,0.01201,32,B- ?";
// Read back, the last field is IT=100[gs=0,m=100];B-="?": the outer quotes go and each doubled one
// becomes one.
const std::string kOddOne =
    "11,4,7,1,Be,1e-05,IT,10,us,,1,10000,500,1,300,20,0,\"(1/2,3/2)+\",,,,"
    "\"IT=100[gs=0,m=100];B-=\"\"?\"\"\"";

TEST(CsvReaderTest, QuotedFieldsLineEndsAndEmptyLines) {
  // The byte order mark is dropped, and the comma before the first line end makes a fourth, empty
  // field.
  CsvReader reader(
      "\xEF\xBB\xBF"
      "a,\"b,c\",\"say \"\"hi\"\"\",\r\n\n,x\n\"\"\n");
  std::vector<std::string> fields;
  ASSERT_TRUE(reader.next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"a", "b,c", "say \"hi\"", ""}));
  EXPECT_EQ(reader.line_number(), 1u);
  ASSERT_TRUE(reader.next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"", "x"}));
  EXPECT_EQ(reader.line_number(), 3u);
  ASSERT_TRUE(reader.next(fields));
  // Quotes with nothing between them make a record of one empty field, unlike an empty line.
  EXPECT_EQ(fields, (std::vector<std::string>{""}));
  EXPECT_FALSE(reader.next(fields));
  EXPECT_EQ(reader.error(), "");
}

// Line ends as the programs that write tables end them, the separator of
// spreadsheets that write decimal commas, and whether the text ends with a
// line end (one that does not may have been cut in its last record).
TEST(CsvReaderTest, LineEndsSeparatorsAndTheLastLineEnd) {
  const struct {
    std::string text;
    char separator;
    std::vector<std::vector<std::string>> records;
    bool unended;
  } cases[] = {
      {"a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}, false},
      {"a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}, false},
      {"a,b\rc,d\r", ',', {{"a", "b"}, {"c", "d"}}, false},  // no LF at all: CR ends lines
      {"a,b\rc,d\n", ',', {{"a", "b\rc", "d"}}, false},      // an LF: a lone CR is text
      {"a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}, true},
      {"a,b\rc,d", ',', {{"a", "b"}, {"c", "d"}}, true},
      {"a;\"b;c\";1,5\n", ';', {{"a", "b;c", "1,5"}}, false},
      {"", ',', {}, false},
  };
  for (const auto& c : cases) {
    CsvReader reader(c.text, c.separator);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    while (reader.next(fields)) records.push_back(fields);
    // next also returns false on a fault, so the empty error shows that the loop stopped at the
    // end.
    EXPECT_EQ(reader.error(), "") << c.text;
    EXPECT_EQ(records, c.records) << c.text;
    EXPECT_TRUE(reader.at_end()) << c.text;
    EXPECT_EQ(reader.last_line_unended(), c.unended) << c.text;
  }
}

TEST(CsvReaderTest, RefusesMalformedQuotes) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"a,\"open", "field 2: the quote is not closed"},
      {"\"a\"b,c", "field 1: text after the closing quote"},
      {"a,b\"c", "field 2: a quote inside a field"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("x\n") + c.line + "\n";
    CsvReader reader(text);
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_FALSE(reader.next(fields)) << c.line;
    EXPECT_EQ(reader.error(), c.error) << c.line;
    EXPECT_EQ(reader.line_number(), 2u) << c.line;
  }
}

TEST(CsvRecordTest, QuotesOnlyWhereNeeded) {
  // Only the comma and the quote call for quoting here; the last, empty field leaves just the
  // comma before it.
  EXPECT_EQ(csv_record({"1/2+", "(1,2)+", "a\"b", ""}), "1/2+,\"(1,2)+\",\"a\"\"b\",");
}

TEST(CsvRecordTest, ACarriageReturnAtTheEndOfALineIsReadBackAsWritten) {
  // Unquoted, the last field's CR would be taken for the line end's.
  const std::vector<std::string> written = {"a\r", "b\r\r"};
  const std::string text = csv_record(written) + "\r\n";
  CsvReader reader(text);
  std::vector<std::string> read;
  ASSERT_TRUE(reader.next(read)) << reader.error();
  EXPECT_EQ(read, written);
}

TEST(NuclideTableTest, DecodesEveryColumnAndRoundTrips) {
  const std::string text = kHeader + "\n" + kTantalum + "\n" + kOddOne + "\n";
  DecodedNuclideTable table = decode_nuclide_table(text);
  ASSERT_FALSE(table.error) << table.error->what;
  ASSERT_EQ(table.states.size(), 2u);
  const NuclideProperties& ta = table.states[0];
  EXPECT_EQ(ta.a, 180);
  EXPECT_EQ(ta.z, 73);
  EXPECT_EQ(ta.n, 107);
  EXPECT_EQ(ta.state, 1);
  EXPECT_EQ(ta.symbol, "Ta");
  // Quantities stay text, so that inf and the digits as written survive the round trip.
  EXPECT_EQ(ta.half_life_s, "inf");
  EXPECT_EQ(ta.decay, "stable");
  EXPECT_EQ(ta.half_life, "stbl");
  EXPECT_EQ(ta.half_life_unc, ">45 Py");
  EXPECT_EQ(ta.mass_excess_kev, "-48858.3");
  EXPECT_EQ(ta.excitation_kev, "75.3");
  EXPECT_EQ(ta.jpi, "9-");
  EXPECT_EQ(ta.discovery, 1940);
  EXPECT_EQ(ta.abundance, "0.01201");
  EXPECT_EQ(ta.abundance_unc, "32");
  EXPECT_EQ(ta.decay_modes, "B- ?");
  const NuclideProperties& be = table.states[1];
  EXPECT_TRUE(be.half_life_estimated);
  EXPECT_TRUE(be.mass_excess_estimated);
  EXPECT_FALSE(be.excitation_estimated);
  EXPECT_EQ(be.jpi, "(1/2,3/2)+");
  EXPECT_EQ(be.discovery, std::nullopt);
  EXPECT_EQ(be.decay_modes, "IT=100[gs=0,m=100];B-=\"?\"");
  // Holds only because the samples are in the encoder's own form: LF line ends, and quotes just
  // where they are needed.
  EXPECT_EQ(encode_nuclide_table(table.states), text);
}

TEST(NuclideTableTest, NamesTheLineAndColumnOfWhatIsWrong) {
  auto with = [](std::size_t column, const std::string& value) {
    std::vector<std::string> fields;
    CsvReader reader(kTantalum);
    EXPECT_TRUE(reader.next(fields));
    fields[column] = value;
    return kHeader + "\n" + kTantalum + "\n" + csv_record(fields) + "\n";
  };
  // The record cut by two characters still has 22 fields, and only the lack of a line end gives it
  // away. An open quote likewise counts as a cut when the text ends without a line end, but as a
  // quote fault when one follows.
  const struct {
    std::string text;
    std::size_t line;
    const char* column;
    const char* what;
  } cases[] = {
      {"", 1, "", "the first line is not the header"},
      {"A,Z,N,state,symbol,half_life_s,decay\n1,0,1,0,n,609.8,B-\n", 1, "",
       "the first line is not the header"},
      {kHeader + "\n" + kTantalum + ",extra\n", 2, "", "23 fields, not 22"},
      {kHeader + "\n\n" + kTantalum + "\n\"x\n", 4, "", "field 1: the quote is not closed"},
      {with(0, "18O"), 3, "A", "'18O' is not a whole number"},
      {with(1, "-1"), 3, "Z", "'-1' is not a whole number"},
      {with(2, "108"), 3, "A", "A 180 is not Z + N (73 + 108)"},
      {with(4, "T4"), 3, "symbol", "'T4' is no element symbol"},
      {with(5, "-1"), 3, "half_life_s", "'-1' is no number of seconds"},
      {with(5, "soon"), 3, "half_life_s", "'soon' is no number of seconds"},
      {with(10, "yes"), 3, "half_life_estimated", "'yes' is neither 0 nor 1"},
      {with(11, "1e400"), 3, "mass_excess_keV", "'1e400' is no number"},
      {with(19, "1%"), 3, "abundance", "'1%' is no number"},
      {with(18, "194"), 3, "discovery", "'194' is no year"},
      // A leading zero would not come back from the encoder as written.
      {with(18, "0391"), 3, "discovery", "'0391' is no year"},
      {with(3, "1"), 3, "", "Z 73, N 107, state 1 again (line 2)"},
      // Cut short: inside the last field, between fields, after the header.
      {kHeader + "\n" + kTantalum + "\n" + kTantalum.substr(0, kTantalum.size() - 2), 3, "",
       "the table ends inside this line, which has no line end: the file was cut short"},
      {kHeader + "\n" + kTantalum.substr(0, 40), 2, "", "the table ends inside this line"},
      {kHeader, 1, "", "the table ends inside this line"},
      {kHeader + "\n" + kTantalum + "\n\"x", 3, "", "the table ends inside this line"},
  };
  for (const auto& c : cases) {
    DecodedNuclideTable table = decode_nuclide_table(c.text);
    ASSERT_TRUE(table.error) << c.what;
    EXPECT_EQ(table.error->line, c.line) << c.what;
    EXPECT_EQ(table.error->column, c.column) << c.what;
    // The offending text, where there is one, goes in quotes before the reason; comparing only the
    // start lets a case leave out the rest of a long message.
    const std::string message =
        (table.error->field ? "'" + *table.error->field + "' " : "") + table.error->what;
    EXPECT_TRUE(message.starts_with(c.what)) << message;
  }
}

TEST(NuclideTableTest, AcceptsCrLfLineEnds) {
  DecodedNuclideTable table = decode_nuclide_table(kHeader + "\r\n" + kTantalum + "\r\n");
  ASSERT_FALSE(table.error);
  ASSERT_EQ(table.states.size(), 1u);
  // The CR belongs to the line end and must not stay in the last field.
  EXPECT_EQ(table.states[0].decay_modes, "B- ?");
}

}  // namespace
}  // namespace formats
