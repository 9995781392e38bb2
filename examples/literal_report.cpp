// Prints what the library makes of literal texts: the narrowest type it classifies
// each one as, the typed value it converts it into (type, printed value and TRG type
// code), and whether it is an in-range literal of each numeric type.
//
//   literal_report [literal ...]
//
// Without arguments a built-in list of literals is reported. Each argument is taken
// as it is, not trimmed: quote it for the shell to pass blanks or double quotes.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Version.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::DataType;

const char* const kDefaultLiterals[] = {
    "0",
    "127",
    "128",
    "-129",
    "40000",
    "2147483648",
    "-2147483649",
    "9223372036854775807",
    "9223372036854775808",
    "0x7f",
    "0xFF",
    "0xFFFFFFFF",
    "0xFFFFFFFFFFFFFFFF",
    "1.5",
    "0.1",
    "3.14",
    "1234567890123456789012345678901234567890.5",
    "TRUE",
    "false",
    "\"hello\"",
    "null",
    "abc",
    "1e5",
    " 7",
    "",
};

const DataType kNumericTypes[] = {DataType::Int8,  DataType::Int16, DataType::Int32,
                                  DataType::Int64, DataType::Float, DataType::Double};

// Long texts are cut for the table so one literal cannot push every column aside.
constexpr size_t kMaxCell = 40;

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
size_t SequenceLength(const std::string& text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead < 0x80                    ? 1
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

// Display width: UTF-8 continuation bytes take no column.
size_t Width(const std::string& text) {
  size_t width = 0;
  for (unsigned char c : text) width += (c & 0xC0) != 0x80;
  return width;
}

// A table cell: control bytes and bytes that are no UTF-8 are escaped so each cell
// stays on its line and in its column, long texts are cut, and the empty text is
// named so it does not read as a missing cell.
std::string Cell(const std::string& text) {
  if (text.empty()) return "(empty)";
  std::string cell;
  std::vector<size_t> starts;  // where each column's characters begin in `cell`
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = SequenceLength(text, i);
    if (length == 0 || c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      for (size_t k = 0; k < 4; ++k) starts.push_back(cell.size() + k);
      cell += escaped;
      i += 1;
    } else {
      starts.push_back(cell.size());
      cell.append(text, i, length);
      i += length;
    }
  }
  if (starts.size() > kMaxCell) cell = cell.substr(0, starts[kMaxCell - 3]) + "...";
  return cell;
}

using Row = std::vector<std::string>;

Row Report(const std::string& literal) {
  Row row;
  row.push_back(Cell(literal));
  row.push_back(CCommonMethod::dataTypeToString(CCommonMethod::dataRangeToType(literal)));
  DataType type = DataType::Unknow;
  const std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(literal, &type));
  row.push_back(CCommonMethod::dataTypeToString(type));
  row.push_back(value->IsVaild() ? Cell(value->ToString()) : "-");
  row.push_back(std::to_string(CCommonMethod::DataTypeToTRGDataType(type)));
  for (DataType numeric : kNumericTypes) {
    std::string text = literal;
    row.push_back(CCommonMethod::isDataRange(numeric, text) ? "yes" : "-");
  }
  return row;
}

void Print(const std::vector<Row>& rows) {
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - Width(row[i]) + 2, ' ');
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> literals;
  for (int i = 1; i < argc; ++i) literals.emplace_back(argv[i]);
  if (literals.empty()) literals.assign(std::begin(kDefaultLiterals), std::end(kDefaultLiterals));

  std::vector<Row> rows;
  Row header = {"literal", "classified", "converted", "value", "TRG"};
  for (DataType numeric : kNumericTypes)
    header.push_back("in " + CCommonMethod::dataTypeToString(numeric));
  rows.push_back(header);
  for (const std::string& literal : literals) rows.push_back(Report(literal));

  std::printf("Literal report, liblanguage %s\n", LanugageV4::GetSdkVersion().c_str());
  std::printf(
      "classified: narrowest type of the literal; converted: type and printed value of the\n"
      "converted literal, with its TRG type code; in <type>: an in-range literal of that type.\n"
      "\n");
  Print(rows);
  return 0;
}
