// The checks of the variable, constant and function tables and of the aliases.
#include "frontend/DeclarationChecks.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "FuncDesObject.h"
#include "LanguageObject.h"
#include "StringUtil.h"
#include "ValueDesObject.h"
#include "frontend/Check.h"
#include "frontend/NumberRules.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"
#include "values/TypeFacts_p.h"

namespace LanguageFrontend {

namespace {

using namespace LanugageV4;

// The aliases an aliased enumeration names, each once with the value written for it,
// read as the library splits it: for a description it refused, so that their uses are
// known for what they are.
std::vector<std::pair<std::string, std::string>> AliasesWritten(const std::string& description) {
  // Only text in braces is read; anything else gives an empty list. "{Low=1, High=2, Low=3}"
  // yields Low with 1 and High with 2, since the first value written for an alias is the one kept.
  std::vector<std::pair<std::string, std::string>> aliases;
  const std::string text = Trimmed(description);
  // The size test comes first because front() and back() need a non-empty string and size() - 2
  // would wrap around for a shorter one.
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return aliases;
  for (const std::string& piece : CStringUtil::Split(text.substr(1, text.size() - 2), ",", -1)) {
    // The first '=' divides the piece, so "a=b=c" is alias "a" with value "b=c". A piece without
    // one names no alias.
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) continue;
    std::string alias = Trimmed(piece.substr(0, equals));
    const bool known = std::any_of(aliases.begin(), aliases.end(),
                                   [&](const auto& entry) { return entry.first == alias; });
    if (!alias.empty() && !known)
      aliases.emplace_back(std::move(alias), Trimmed(piece.substr(equals + 1)));
  }
  return aliases;
}

// Enters the declarations of one rule file into the symbol table while checking them.
// CheckTableRow must have seen every row before CheckAliases runs, because an alias may repeat a
// name that is declared further down. Most faults do not stop a row: its remaining cells are still
// checked, and what can be known of it is entered with a mark. Both references must outlive the
// checker.
class DeclarationChecker {
 public:
  DeclarationChecker(SymbolTable& symbols, CLanguageLogger& logger)
      : symbols_(symbols), logger_(logger) {}

  void CheckTableRow(const TableRow& row) {
    switch (row.section) {
      case Section::Variables:
        CheckVariableRow(row.row, row.cells);
        break;
      case Section::Constants:
        CheckConstantRow(row.row, row.cells);
        break;
      case Section::Functions:
        CheckFunctionRow(row.row, row.cells);
        break;
      // Rows of other sections hold nothing to declare here and are passed over.
      default:
        break;
    }
  }

  // An alias that equals a variable or constant name is an error, reported at the description cell
  // that wrote it. Aliases from a refused description are skipped, as that description was
  // reported already.
  void CheckAliases() {
    for (const Alias& alias : symbols_.Aliases()) {
      if (alias.faulty || !symbols_.HasName(alias.alias)) continue;
      ReportError(ErrorCode::kValueDescriptionAliasRepeatsName, alias.declared.row,
                  alias.declared.pos, "alias", alias.alias);
      // The mark keeps ReportUnused quiet about the owner. The lookup can come back null, since a
      // row whose name was refused still adds its aliases.
      if (Symbol* owner = symbols_.FindName(alias.variable); owner != nullptr) owner->faulty = true;
    }
    symbols_.IndexAliases();
  }

 private:
  // Logs an error with a single keyword, its text cut to kMaxKeywordBytes so that an overlong cell
  // does not swell the record. The module is LanguageData, so these errors do not by their module
  // make ReportUnusedUnlessHidden hold back its warnings.
  void ReportError(int32_t code, int32_t row, int32_t pos, const std::string& key,
                   const std::string& value) {
    logger_.Logout(CompileLogLevel::Error, CompileModule::LanguageData, code, row, pos,
                   {{key, CutAtCharacter(value, kMaxKeywordBytes)}});
  }

  // A value or function description analysed from its cell, or null when the library
  // refused it (its faults are logged).
  template <typename Description, typename Subject>
  Description* Analysed(const Subject& subject, const Cell& cell, int32_t row) {
    // On success the caller takes over this pointer and hands it to the field or function it
    // builds. The description is given the logger's address, so the logger has to outlive it.
    auto* description = new Description(row, cell.pos, &logger_);
    bool ok = false;
    try {
      ok = AnalyseChecked(*description, subject, cell.text, row, cell.pos, logger_);
    } catch (const std::exception&) {
      // Only malformed UTF-8 throws here, and lines are checked for it before.
      ReportError(ErrorCode::kValueDescriptionFormatInvalid, row, cell.pos, "值描述", cell.text);
    }
    // `ok` is still false after an exception, so a refusal and a throw both end in the delete
    // below.
    if (ok) return description;
    delete description;
    return nullptr;
  }

  // Checks a declared name; true when it may be entered.
  bool CheckNameCell(const Cell& cell, int32_t row, int32_t emptyCode, int32_t ruleCode) {
    // An empty name gets its own code and is not tested against the naming rules, so one cell
    // gives at most one of these two errors.
    if (cell.text.empty()) {
      ReportError(emptyCode, row, cell.pos, "name", cell.text);
      return false;
    }
    if (!FindNameFault(cell.text).empty()) {
      ReportError(ruleCode, row, cell.pos, "name", cell.text);
      return false;
    }
    return true;
  }

  // Checks a type cell; Unknow when it is faulty (and logged).
  DataType CheckTypeCell(const Cell& cell, int32_t row, int32_t emptyCode, int32_t wrongCode,
                         bool allowVoid) {
    // Unknow doubles as the failure result, so callers need no separate flag. Both callers pass
    // false for `allowVoid`; a function's return type, which may be void, is read without this
    // method.
    if (cell.text.empty()) {
      ReportError(emptyCode, row, cell.pos, "type", cell.text);
      return DataType::Unknow;
    }
    const DataType type = TypeFromName(cell.text);
    if (type == DataType::Unknow || (type == DataType::Void && !allowVoid)) {
      ReportError(wrongCode, row, cell.pos, "type", cell.text);
      return DataType::Unknow;
    }
    return type;
  }

  // Checks an identifier cell and enters it with `add`; true when it is fresh.
  bool CheckIdCell(const Cell& cell, int32_t row, int32_t emptyCode, int32_t repeatedCode,
                   bool (SymbolTable::*add)(const std::string&, int32_t)) {
    // `add` selects the set of identifiers to search, so a variable and a function are each
    // checked against their own kind. An empty identifier is reported but not entered, and so
    // cannot count as a repeat later.
    if (cell.text.empty()) {
      ReportError(emptyCode, row, cell.pos, "identifier", cell.text);
      return false;
    }
    if (!(symbols_.*add)(cell.text, row)) {
      ReportError(repeatedCode, row, cell.pos, "identifier", cell.text);
      return false;
    }
    return true;
  }

  // Variables and constants share one name space.
  bool CheckNameIsFresh(const Cell& name, int32_t row, int32_t code) {
    // Names are entered at the end of their row, so the first declaration stays and the later one
    // is reported. Function names are not compared here, because they may be overloaded.
    if (!symbols_.HasName(name.text)) return true;
    ReportError(code, row, name.pos, "name", name.text);
    return false;
  }

  // Cells are name, identifier, type and an optional value description. With any other count the
  // row is dropped whole, since the indexes below would no longer be valid or mean the same thing.
  void CheckVariableRow(int32_t row, const std::vector<Cell>& cells) {
    if (cells.size() < 3 || cells.size() > 4) {
      ReportError(ErrorCode::kVariableTableFormatInvalid, row, 1, "cells",
                  std::to_string(cells.size()));
      return;
    }
    const bool nameOk = CheckNameCell(cells[0], row, ErrorCode::kVariableNameEmpty,
                                      ErrorCode::kVariableNameBreaksNamingRule);
    // Testing `nameOk` first keeps a name that breaks the rules from being reported a second time
    // as redefined.
    const bool fresh = nameOk && CheckNameIsFresh(cells[0], row, ErrorCode::kVariableNameRedefined);
    // The identifier is entered even when the name was refused, so a later row that repeats it is
    // still reported.
    const bool idOk = CheckIdCell(cells[1], row, ErrorCode::kVariableIdEmpty,
                                  ErrorCode::kVariableIdRedefined, &SymbolTable::AddVariableId);
    const DataType type = CheckTypeCell(cells[2], row, ErrorCode::kVariableTableDataTypeEmpty,
                                        ErrorCode::kVariableTableDataTypeInvalid, false);
    const bool described = cells.size() == 4 && !cells[3].text.empty();
    CValueDesObject* description = nullptr;
    // A description can be analysed only against a known type. Without one, `description` stays
    // null and the aliases are taken from the cell's text further down.
    if (type != DataType::Unknow && described)
      description = Analysed<CValueDesObject>(type, cells[3], row);
    Symbol symbol;
    symbol.type = type;
    // `broken` means the type is unusable. `faulty` is wider: it also covers a bad identifier or a
    // refused description, where the type is still good.
    symbol.broken = type == DataType::Unknow;
    symbol.faulty = symbol.broken || !idOk || (described && description == nullptr);
    symbol.id = cells[1].text;
    symbol.declared = {row, cells[0].pos};
    if (description != nullptr) {
      symbol.admitted = ReadAdmitted(*description, type);
      if (description->GetType() == 1)
        for (const CValue& item : description->GetData())
          symbols_.AddAlias({item.alias, cells[0].text, item.value, {row, cells[3].pos}, {}});
    } else if (described) {
      // These aliases are entered with the faulty mark, which makes CheckAliases pass over them.
      for (auto& [alias, value] : AliasesWritten(cells[3].text))
        symbols_.AddAlias({alias, cells[0].text, value, {row, cells[3].pos}, {}, true});
    }
    // The object is kept even if the name is refused or repeated. Its index is the number of
    // objects kept before it, because the arguments are evaluated before KeepObject runs.
    symbols_.KeepObject(std::make_unique<CBasicObject>(
        cells[0].text, new CLanguageField(type, false, cells[1].text, description),
        symbols_.ObjectCount(), nullptr));
    // This comes last because it moves `symbol` away. A faulty or broken variable is entered too,
    // provided its name is fresh.
    if (fresh) symbols_.AddName(cells[0].text, std::move(symbol));
  }

  // Cells are name, type and value, all three required. A constant has no identifier cell, so its
  // name serves as its identifier as well.
  void CheckConstantRow(int32_t row, const std::vector<Cell>& cells) {
    if (cells.size() != 3) {
      ReportError(ErrorCode::kConstantTableFormatInvalid, row, 1, "cells",
                  std::to_string(cells.size()));
      return;
    }
    const bool nameOk = CheckNameCell(cells[0], row, ErrorCode::kConstantNameEmpty,
                                      ErrorCode::kConstantNameBreaksNamingRule);
    const bool fresh = nameOk && CheckNameIsFresh(cells[0], row, ErrorCode::kConstantNameRedefined);
    const DataType type = CheckTypeCell(cells[1], row, ErrorCode::kConstantTableDataTypeEmpty,
                                        ErrorCode::kConstantTableDataTypeInvalid, false);
    bool valueOk = true;
    if (cells[2].text.empty()) {
      ReportError(ErrorCode::kConstantValueEmpty, row, cells[2].pos, "value", cells[2].text);
      valueOk = false;
    } else if (type != DataType::Unknow) {
      // The value passes through up to three tests, and the first that applies decides: the number
      // reading for integer types, the width of a hexadecimal literal, then the general range
      // check. With an unknown type none of them runs.
      std::string value = cells[2].text;
      const NumberReading reading = ReadNumber(value);
      const bool integerType = typefacts::IsIntegerType(type);
      // An integer must read as Kept. An Unsigned64 reading is refused here only for Int64; for
      // the other integer types it goes on to the tests below, which report it as a type mismatch
      // if it does not fit.
      if (integerType && reading.verdict != NumberVerdict::Kept &&
          (reading.verdict != NumberVerdict::Unsigned64 || type == DataType::Int64)) {
        ReportNumber(logger_, CompileModule::LanguageData, row, cells[2].pos, value, reading,
                     false);
        valueOk = false;
      } else if (CStringUtil::IsOXNumber(value) && typefacts::IsNumericType(type)) {
        // A hexadecimal value is read as a statement reads it: its narrowest type must fit.
        DataType literal = DataType::Unknow;
        // Only the type written to `literal` is wanted, so the converted value is deleted at once.
        delete CCommonMethod::ConvertToConstValue(value, &literal);
        // This compares enumerator numbers, so it relies on DataType listing the numeric types
        // from narrow to wide. Reordering the enumeration would change which constants are
        // accepted.
        if (literal == DataType::Unknow || literal > type) {
          ReportError(ErrorCode::kConstantValueMismatchesType, row, cells[2].pos, "value", value);
          valueOk = false;
        }
      } else if (!CCommonMethod::isDataRange(type, value)) {
        ReportError(ErrorCode::kConstantValueMismatchesType, row, cells[2].pos, "value",
                    cells[2].text);
        valueOk = false;
      }
    }
    // Stays null for a refused value or type; the constant's object is kept all the same, without
    // a value.
    CBasicData* value = nullptr;
    if (valueOk && type != DataType::Unknow)
      value = CCommonMethod::ConvertToCBasicData(type, cells[2].text);
    if (value != nullptr && type == DataType::Double) {
      // The comparison uses the type the conversion produced, not the declared one. An empty
      // result means there is nothing to report. This is a warning, so the constant remains
      // usable.
      const std::string becomes = NarrowedDecimal(cells[2].text, value->GetDataType(), value);
      if (!becomes.empty())
        logger_.Logout(
            CompileLogLevel::Warning, CompileModule::LanguageData, ToolCode::kDecimalNarrowed, row,
            cells[2].pos,
            {{"token", CutAtCharacter(cells[2].text, kMaxKeywordBytes)}, {"becomes", becomes}});
    }
    symbols_.KeepObject(std::make_unique<CBasicObject>(
        cells[0].text, new CLanguageField(type, true, cells[0].text, nullptr),
        symbols_.ObjectCount(), value));
    Symbol symbol;
    symbol.isConstant = true;
    symbol.type = type;
    // Unlike a variable's bad description, a bad value makes the constant broken, which also keeps
    // it out of the unused warnings.
    symbol.broken = type == DataType::Unknow || !valueOk;
    symbol.id = cells[0].text;
    symbol.declared = {row, cells[0].pos};
    if (fresh) symbols_.AddName(cells[0].text, std::move(symbol));
  }

  // Cells are name, identifier, parameter types, return type and an optional description. Whether
  // the function repeats another is decided by its signature, not by its name.
  void CheckFunctionRow(int32_t row, const std::vector<Cell>& cells) {
    if (cells.size() < 4 || cells.size() > 5) {
      ReportError(ErrorCode::kFunctionTableFormatInvalid, row, 1, "cells",
                  std::to_string(cells.size()));
      return;
    }
    const bool nameOk = CheckNameCell(cells[0], row, ErrorCode::kFunctionNameEmpty,
                                      ErrorCode::kFunctionNameBreaksNamingRule);
    const bool idOk = CheckIdCell(cells[1], row, ErrorCode::kFunctionIdEmpty,
                                  ErrorCode::kFunctionIdRedefined, &SymbolTable::AddFunctionId);
    std::vector<DataType> params;
    bool paramsOk = true;
    // An empty cell declares a function without parameters.
    if (!cells[2].text.empty()) {
      for (const std::string& piece : CStringUtil::Split(cells[2].text, ",", -1)) {
        const std::string name = Trimmed(piece);
        const DataType type = TypeFromName(name);
        if (type == DataType::Unknow || type == DataType::Void) {
          ReportError(ErrorCode::kFunctionParameterTypeInvalid, row, cells[2].pos, "type", name);
          paramsOk = false;
        }
        // A refused type is pushed as well, so positions in `params` match those in the cell;
        // `paramsOk` then keeps the list out of the signature and the overloads.
        params.push_back(type);
      }
    }
    DataType result = DataType::Unknow;
    bool resultOk = true;
    if (cells[3].text.empty()) {
      ReportError(ErrorCode::kFunctionReturnTypeEmpty, row, cells[3].pos, "type", cells[3].text);
      // Void is accepted as a return type, while the loop above refuses it for a parameter.
      resultOk = false;
    } else if ((result = TypeFromName(cells[3].text)) == DataType::Unknow) {
      ReportError(ErrorCode::kFunctionReturnTypeInvalid, row, cells[3].pos, "type", cells[3].text);
      resultOk = false;
    }
    bool fresh = true;
    if (nameOk && paramsOk) {
      // Builds text such as "Max(T1,T2)" from the library's own type names, so blanks in the cell
      // make no difference. The return type is left out: two functions that differ only in it
      // count as the same one. The signature is entered even if the return type is faulty, so a
      // later repeat is still found.
      std::string signature = cells[0].text + "(";
      for (size_t i = 0; i < params.size(); ++i)
        signature += (i ? "," : "") + CCommonMethod::dataTypeToString(params[i]);
      signature += ")";
      if (!symbols_.AddSignature(signature, row)) {
        ReportError(ErrorCode::kFunctionRedefined, row, cells[0].pos, "function", signature);
        fresh = false;
      }
    }
    const bool described = cells.size() == 5 && !cells[4].text.empty();
    CFuncDesObject* description = nullptr;
    if (paramsOk && described) description = Analysed<CFuncDesObject>(params, cells[4], row);
    // The symbol table owns the function; the plain pointer returned is what the overload below
    // refers to. A refused function is kept too, but statements are given no overload for it.
    CFunction* function = symbols_.KeepFunction(std::make_unique<CFunction>(
        cells[0].text, cells[1].text, symbols_.FunctionCount(), result, params, description));
    // A bad identifier or description does not keep the overload out, it only marks it faulty,
    // since calls can still be matched by name and parameter types.
    if (nameOk && paramsOk && resultOk && fresh) {
      std::vector<Admitted> admitted;
      if (description != nullptr) {
        const std::vector<CValueDesObject*>& list = description->GetParamList();
        // Descriptions pair with parameters by position. The bounds test guards `params` should
        // the description list be longer.
        for (size_t i = 0; i < list.size(); ++i)
          admitted.push_back(
              ReadAdmitted(*list[i], i < params.size() ? params[i] : DataType::Unknow));
      }
      const bool faulty = !idOk || (described && description == nullptr);
      symbols_.AddOverload(cells[0].text,
                           {function, std::move(admitted), {row, cells[0].pos}, {}, faulty});
    }
  }

  SymbolTable& symbols_;
  CLanguageLogger& logger_;
};

}  // namespace

// Must run after the statements have been checked, as that is what fills `uses`. It asks only
// whether `uses` is empty, so recording the first use of each declaration is enough.
void ReportUnused(const SymbolTable& symbols, CLanguageLogger& logger) {
  auto warn = [&](const std::string& name, const char* kind, const SourcePlace& place) {
    logger.Logout(CompileLogLevel::Warning, CompileModule::SemanticAnalyzer,
                  ToolCode::kDeclarationUnused, place.row, place.pos,
                  {{"name", CutAtCharacter(name, kMaxKeywordBytes)}, {"kind", kind}});
  };
  // A faulty declaration was reported already; that it is unused adds nothing.
  for (const auto& [name, symbol] : symbols.Names())
    if (symbol.uses.empty() && !symbol.broken && !symbol.faulty)
      warn(name, symbol.isConstant ? "constant" : "variable", symbol.declared);
  // Each overload is judged by itself: a call to one does not count as a use of another with the
  // same name.
  for (const auto& [name, overloads] : symbols.Overloads())
    for (const Overload& overload : overloads)
      if (overload.uses.empty() && !overload.faulty) warn(name, "function", overload.declared);
}

// `reported` may be the very vector that the logger appends to, as it is in CheckRulesAndInspect.
// The scan therefore has to finish before ReportUnused logs anything, or its iterators could be
// invalidated.
void ReportUnusedUnlessHidden(const SymbolTable& symbols, const std::vector<Diagnostic>& reported,
                              CLanguageLogger& logger) {
  // A statement that could not be lexed or parsed, or text that was not read properly, may hold
  // uses nobody recorded. One such error anywhere holds back all unused warnings, since any
  // declaration might be the one used there. Errors of other modules do not, apart from the two
  // codes named.
  const auto hidesUses = [](const Diagnostic& diagnostic) {
    return diagnostic.level == CompileLogLevel::Error &&
           (diagnostic.module == CompileModule::Lexer ||
            diagnostic.module == CompileModule::Parser ||
            diagnostic.code == ErrorCode::kStatementExceedsLengthLimit ||
            diagnostic.code == ErrorCode::kTxtFileMalformed);
  };
  if (std::none_of(reported.begin(), reported.end(), hidesUses)) ReportUnused(symbols, logger);
}

// Rows are taken in file order, which is what makes the earlier of two equal names or identifiers
// the valid one.
void CheckDeclarations(const RuleFile& file, SymbolTable& symbols, CLanguageLogger& logger) {
  DeclarationChecker checker(symbols, logger);
  for (const TableRow& row : file.tableRows) checker.CheckTableRow(row);
  checker.CheckAliases();
}

namespace {

// What the library's rule number `rule` (1 to 4) refuses.
std::string RuleName(int32_t rule) {
  // Entry 0 is the fallback for numbers outside 1 to 4, so a rule number of 7 reads as "naming
  // rule" instead of indexing past the end.
  static const char* const kRules[] = {
      "naming rule", "rule 1: operator character", "rule 2: number or null-like word",
      "rule 3: digits followed by letters", "rule 4: boolean word"};
  return kRules[rule >= 1 && rule <= 4 ? rule : 0];
}

}  // namespace

// Returns the fault in words, or an empty string for an acceptable name. UTF-8 is tested first
// because the library's rule check can throw on malformed text; the catch gives the same answer if
// it still does.
std::string FindNameFault(const std::string& name) {
  if (!IsUtf8(name)) return "not UTF-8";
  try {
    if (const int32_t rule = CCommonMethod::NamingRuleBrokenBy(name); rule != 0)
      return RuleName(rule);
  } catch (const std::exception&) {
    return "not UTF-8";
  }
  // The bytes must be unsigned. As signed char, a byte such as 0xE5 would be -27, fall under the
  // 0x20 test and get every name with non-ASCII letters refused.
  for (unsigned char c : name)
    if (c <= 0x20 || c == 0x7F || c == '|') return "blank, control character or |";
  return "";
}

// Unknow stands both for a spelling the library does not know and for a type that cannot be
// declared. Void passes, so callers that do not allow it must test for it themselves.
LanugageV4::DataType TypeFromName(const std::string& name) {
  DataType type = DataType::Unknow;
  if (!CCommonMethod::stringToDataType(name, &type)) return DataType::Unknow;
  // The library names every enumerator; a rule file declares only values and void.
  const bool declarable =
      type != DataType::Unknow && type != DataType::Array && type != DataType::EOVERRANGE;
  return declarable ? type : DataType::Unknow;
}

}  // namespace LanguageFrontend
