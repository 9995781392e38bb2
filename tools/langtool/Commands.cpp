// The inspection commands: literal, valdes, funcdes, name, errors.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "FuncDesObject.h"
#include "Langtool.h"
#include "Log.h"
#include "StringUtil.h"
#include "ValueDesObject.h"
#include "Version.h"
#include "frontend/NumberRules.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"

namespace langtool {

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CCompileLogInfo;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CStringUtil;
using LanugageV4::CValueDesObject;
using LanugageV4::DataType;
using LanugageV4::ErrorCodeEntry;
namespace ErrorCode = LanugageV4::ErrorCode;

// ---- literal -------------------------------------------------------------------------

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

// The header in ReportLiterals and the cells in LiteralRow both walk this array, so its order is
// the column order and a type added here appears in both.
const DataType kNumericTypes[] = {DataType::Int8,  DataType::Int16, DataType::Int32,
                                  DataType::Int64, DataType::Float, DataType::Double};

// Long texts are cut for the table so one literal cannot push every column aside.
constexpr size_t kMaxCell = 40;

// A table cell: escaped so each cell stays on its line, cut when long, and the empty
// text named so it does not read as a missing cell.
std::string TableCell(const std::string& text) {
  if (text.empty()) return "(empty)";
  const std::string cell = Printable(text);
  if (CharacterCount(cell) <= kMaxCell) return cell;
  // The limit counts characters while substr counts bytes, hence the offset. Keeping 37 characters
  // and adding three dots makes a cut cell 40 wide, the same as the longest uncut one.
  return cell.substr(0, OffsetAfterCharacters(cell, kMaxCell - 3)) + "...";
}

using Row = std::vector<std::string>;

// The cells follow the header row of ReportLiterals: five fixed ones, then one for each entry of
// kNumericTypes. A cell added or moved here needs the same change there, or the titles stand over
// the wrong values.
Row LiteralRow(const std::string& literal) {
  Row row;
  row.push_back(TableCell(literal));
  row.push_back(CCommonMethod::dataTypeToString(CCommonMethod::dataRangeToType(literal)));
  DataType type = DataType::Unknow;
  // The unique_ptr takes over the converted object and deletes it when the row is done. The
  // literal's type comes back through the second argument, so the type and TRG cells have to be
  // filled after this call.
  const std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(literal, &type));
  row.push_back(CCommonMethod::dataTypeToString(type));
  // A failed conversion shows as "-", which keeps it apart from a valid value that prints as empty
  // text and shows as "(empty)".
  row.push_back(value->IsVaild() ? TableCell(value->ToString()) : "-");
  row.push_back(std::to_string(CCommonMethod::DataTypeToTRGDataType(type)));
  for (DataType numeric : kNumericTypes) {
    std::string text = literal;
    row.push_back(CCommonMethod::isDataRange(numeric, text) ? "yes" : "-");
  }
  return row;
}

// Works in two passes, since the padding of the first row depends on the widest cell of the last.
// There must be at least one row, and no row may have more cells than the first, which sets the
// number of columns.
std::string Table(const std::vector<Row>& rows) {
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], CharacterCount(row[i]));
  std::string out;
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      out += row[i];
      // Pads to the column's width plus two blanks: a cell of 4 characters in a column 10 wide
      // gets 8. The last cell gets none, so lines carry no trailing padding.
      if (i + 1 < row.size()) out += std::string(widths[i] - CharacterCount(row[i]) + 2, ' ');
    }
    out += "\n";
  }
  return out;
}

// ---- descriptions --------------------------------------------------------------------

const char* KindName(int kind) {
  switch (kind) {
    case 0:
      return "enumeration";
    case 1:
      return "aliased enumeration";
    case 2:
      return "range";
    default:
      return "no restriction";
  }
}

std::string Describe(CValueDesObject& description, const std::string& indent) {
  std::string out = indent + "kind: " + std::to_string(description.GetType()) + " (" +
                    KindName(description.GetType()) + ")\n";
  // Kind 255, which KindName calls "no restriction", gets only its kind line, without bounds or
  // items.
  if (description.GetType() == 255) return out;
  out += indent + "left inclusive: " + (description.GetInLeft() ? "yes" : "no") + "\n";
  out += indent + "right inclusive: " + (description.GetInRight() ? "yes" : "no") + "\n";
  size_t index = 0;
  for (const LanugageV4::CValue& item : description.GetData()) {
    out += indent + "item " + std::to_string(++index) + ": ";
    if (!item.alias.empty()) out += Printable(item.alias) + " = ";
    out += Printable(item.value) + "\n";
  }
  return out;
}

}  // namespace

int ReportLiterals(const std::vector<std::string>& arguments, std::string& out) {
  std::vector<std::string> literals = arguments;
  if (literals.empty()) literals.assign(std::begin(kDefaultLiterals), std::end(kDefaultLiterals));
  std::vector<Row> rows;
  Row header = {"literal", "classified", "converted", "value", "TRG"};
  for (DataType numeric : kNumericTypes)
    header.push_back("in " + CCommonMethod::dataTypeToString(numeric));
  rows.push_back(header);
  for (const std::string& literal : literals) rows.push_back(LiteralRow(literal));
  out += "Literal report, liblanguage " + LanugageV4::GetSdkVersion() + "\n";
  out +=
      "classified: narrowest type of the literal; converted: type and printed value of the\n"
      "converted literal, with its TRG type code; in <type>: an in-range literal of that type.\n"
      "\n";
  out += Table(rows);
  return 0;
}

int ReportNames(const std::vector<std::string>& names, std::string& out) {
  int status = 0;
  for (const std::string& name : names) {
    const std::string fault = FindNameFault(name);
    out += TableCell(name) + ": " + (fault.empty() ? "ok" : "refused (" + fault + ")") + "\n";
    // A refused name sets the status but does not end the loop, so each name gets its line and one
    // fault among many still makes the result 1.
    if (!fault.empty()) status = 1;
  }
  return status;
}

int AnalyseValueDescription(const std::string& typeName, const std::string& text,
                            std::string& out) {
  const DataType type = TypeFromName(typeName);
  if (type == DataType::Unknow) {
    out += "langtool valdes: unknown data type '" + Printable(typeName) + "'\n";
    return 2;
  }
  CheckReport report;
  // The logger is given the report's address and the description the logger's, so this order of
  // declaration matters: destruction runs backwards and each object outlives the one that was
  // handed its address.
  CLanguageLogger logger("valdes", CompileLogLevel::Debug, &CollectRecord, &report);
  CValueDesObject description(1, 1, &logger);
  bool ok = false;
  try {
    ok = AnalyseChecked(description, type, text, 1, 1, logger);
  } catch (const std::exception&) {
    out += "langtool valdes: the description is not UTF-8\n";
    return 1;
  }
  if (!ok) {
    out += FormatReport("valdes", report, Format::Text);
    return 1;
  }
  // Warnings of an accepted description come before what it holds.
  out += FormatReport("valdes", report, Format::Text);
  out += Describe(description, "");
  return 0;
}

int AnalyseFunctionDescription(const std::string& types, const std::string& text,
                               std::string& out) {
  std::vector<DataType> params;
  // An empty list means a function without parameters: no type name is looked up and `params`
  // stays empty.
  if (!types.empty()) {
    for (std::string piece : CStringUtil::Split(types, ",", -1)) {
      CStringUtil::Trim(piece);
      const DataType type = TypeFromName(piece);
      // Void names a type, but no parameter can have it, so it is refused like an unknown name.
      if (type == DataType::Unknow || type == DataType::Void) {
        out += "langtool funcdes: unknown parameter type '" + Printable(piece) + "'\n";
        return 2;
      }
      params.push_back(type);
    }
  }
  CheckReport report;
  CLanguageLogger logger("funcdes", CompileLogLevel::Debug, &CollectRecord, &report);
  LanugageV4::CFuncDesObject description(1, 1, &logger);
  bool ok = false;
  try {
    ok = AnalyseChecked(description, params, text, 1, 1, logger);
  } catch (const std::exception&) {
    out += "langtool funcdes: the description is not UTF-8\n";
    return 1;
  }
  out += FormatReport("funcdes", report, Format::Text);
  if (!ok) return 1;
  if (description.GetParamList().empty()) out += "no parameter descriptions\n";
  size_t index = 0;
  // The n-th description is paired with the n-th type in `params`, so the list must not be longer
  // than `params`. Printed numbers start at 1, the index at 0.
  for (CValueDesObject* parameter : description.GetParamList()) {
    out += "parameter " + std::to_string(index + 1) + " (" +
           CCommonMethod::dataTypeToString(params[index]) + "):\n";
    out += Describe(*parameter, "  ");
    ++index;
  }
  return 0;
}

int ListErrors(const std::vector<std::string>& codes, std::string& out) {
  if (codes.empty()) {
    // The table keeps its codes grouped by subject; the listing is in code order.
    std::vector<ErrorCodeEntry> entries(std::begin(ErrorCode::kAll), std::end(ErrorCode::kAll));
    std::sort(entries.begin(), entries.end(),
              [](const ErrorCodeEntry& a, const ErrorCodeEntry& b) { return a.code < b.code; });
    for (const ErrorCodeEntry& entry : entries) {
      out += std::to_string(entry.code) + " ";
      out += entry.message;
      out += "\n";
    }
    // langtool's own codes lie above the library's.
    for (const ToolCodeEntry& entry : kToolCodes)
      out += std::to_string(entry.code) + " " + entry.message + "\n";
    return 0;
  }
  // All words are parsed before any is looked up, so one bad word ends the command with status 2
  // and no partial listing.
  std::vector<int32_t> numbers;
  for (const std::string& text : codes) {
    // Nine digits at most means 999999999 at most, which fits an int32_t (up to 2147483647), so
    // std::stoi cannot overflow and throw. The digit test also refuses signs and blanks, such as
    // "-1".
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      out = "langtool errors: not an error code: '" + Printable(text) + "'\n";
      return 2;
    }
    numbers.push_back(std::stoi(text));
  }
  int status = 0;
  for (int32_t code : numbers) {
    const char* own = ToolCodeMessage(code);
    // langtool's own table is asked first and answers null for a code that is not its own; only
    // then is the library asked. An empty text means that there is no such code.
    const std::string message = own != nullptr ? own : CCommonMethod::errorString(code);
    if (message.empty()) {
      out += std::to_string(code) + " (no such code)\n";
      status = 1;
    } else {
      out += std::to_string(code) + " " + message + "\n";
    }
  }
  return status;
}

}  // namespace langtool
