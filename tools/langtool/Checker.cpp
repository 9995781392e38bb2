// The rule-file reader and the checks of declarations and statements.
#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Frontend.h"
#include "FuncDesObject.h"
#include "LanguageObject.h"
#include "Log.h"
#include "Operator.h"
#include "Statement.h"
#include "StringUtil.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "TextHelpers.h"
#include "Token.h"
#include "ValueDesObject.h"

namespace langtool {

namespace {

using namespace LanugageV4;
using KeyMap = std::map<std::string, std::string>;

// Reads a rule file of tab-separated tables and reports its faults as the diagnostics of a
// CheckReport. ReadFile enters declarations into the symbol, overload and alias tables as their
// rows pass, but holds statements back until the end, so a statement may use a name declared below
// it. A statement is then lexed, parsed into a tree, typed from the leaves up and, on request,
// explained. Faults travel through one logger, whose callback CollectRecord appends them to the
// report, which is sorted by position at the end. ExplainStatement sends a single statement down
// the same path without the type checks.
bool IsNumeric(DataType type) { return type >= DataType::Int8 && type <= DataType::Double; }

// A cell of a table row: its text without surrounding blanks and the column where that
// text starts.
struct Cell {
  std::string text;
  // Counted from 1 in characters, not bytes, with a tab as one column.
  int32_t pos = 0;
};

// Gives at least one cell, even for an empty line. For an `a`, a tab, a blank and `Int32` the
// cells are `a` at column 1 and `Int32` at column 4: the tab is column 2 and the blank column 3.
std::vector<Cell> SplitCells(const std::string& line) {
  std::vector<Cell> cells;
  int32_t column = 1;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && line[i] == ' ') ++i, ++column;
    Cell cell;
    cell.pos = column;
    const size_t start = i;
    while (i < n && line[i] != '\t') {
      // The continuation bytes of a UTF-8 character add nothing, so a character of three bytes
      // moves the column by one.
      column += !IsContinuationByte(static_cast<unsigned char>(line[i]));
      ++i;
    }
    // Trailing blanks are cut from the text after the column has counted them, so the position of
    // the next cell stays right.
    size_t end = i;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\r')) --end;
    cell.text = line.substr(start, end - start);
    cells.push_back(std::move(cell));
    // Tested after the cell is stored, so that a tab at the end of the line yields one more, empty
    // cell. The table readers count cells and depend on this.
    if (i >= n) break;
    ++i;  // the tab
    ++column;
  }
  return cells;
}

// The caller must look at `numeric` before using the result, because 0.0 is also what a text that
// is no number gives. The converted value is owned here and freed on return.
double NumberOf(const std::string& literal, bool* numeric) {
  DataType type = DataType::Unknow;
  std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(literal, &type));
  *numeric = IsNumeric(type);
  return *numeric ? CCommonMethod::coverBasicDataDoubleData(value.get()) : 0.0;
}

// The set a value description admits, read once so that statements compare numbers.
struct Admitted {
  // 255 admits everything and is the state without a description, 2 is a range, and any other kind
  // is compared with `values`.
  int kind = 255;
  std::vector<double> values;  // enumerations
  double low = 0, high = 0;    // ranges
  bool inLeft = false, inRight = false;

  // Works on the literal's number. For a range from 0 to 10 with inLeft true and inRight false, 0
  // is admitted and 10 is not. The `null` test stands before the conversion, so null passes
  // whatever the range or list says.
  bool Admits(const std::string& literal) const {
    if (kind == 255 || literal == "null") return true;
    bool numeric = false;
    const double x = NumberOf(literal, &numeric);
    if (!numeric) return true;  // a type fault, reported by the type rules
    if (kind == 2) return (inLeft ? x >= low : x > low) && (inRight ? x <= high : x < high);
    return std::find(values.begin(), values.end(), x) != values.end();
  }
};

// What a statement may learn of a declared variable or constant. A faulty declaration is entered
// too, marked broken, so that its uses are not reported as undeclared on top of the first fault.
struct Symbol {
  bool isConstant = false;
  DataType type = DataType::Unknow;
  bool broken = false;  // its declaration was faulty: uses are not checked again
  // The identifier cell for a variable, the name itself for a constant. Name copies it into the
  // token.
  std::string id;
  Admitted admitted;
};

// An alias waits here until the tables have been read, because it must be compared with names that
// may be declared further down. The row and column are those of the value description that holds
// it.
struct Alias {
  std::string alias;
  std::string variable;
  std::string value;
  int32_t row = 0;
  int32_t pos = 0;
};

// The values index `states`, `seen` and `kTwice` in ReadFile, so their order and number must
// change together with those arrays.
enum class Section { None, Variables, Constants, Functions, Statements, Unknown };

struct SectionState {
  int32_t headerRow = 0;
  // Counted for the statement table alone, where zero rows are a fault.
  int rows = 0;
};

// What the checks know of a checked subtree. The texts point into the tree's tokens or
// the declarations, both alive while a statement is checked.
struct Info {
  DataType type = DataType::Unknow;
  // Passed up by operators and calls without a new message, so that one undeclared name in a long
  // expression gives one diagnostic and not one for each operator above it.
  bool poisoned = false;  // a fault below was reported already
  // Set for a variable but not for a constant, which is how an assignment recognises a legal
  // target.
  const Symbol* variable = nullptr;
  const std::string* variableName = nullptr;
  bool literal = false;
  // For an alias this is the value it stands for, not the name written in the statement.
  const std::string* literalText = nullptr;
};

class Checker {
 public:
  // The logger gets the address of the report as user data, so the report must outlive the
  // checker.
  Checker(CheckReport& report, bool explain)
      : report_(report),
        explain_(explain),
        logger_("langtool", CompileLogLevel::Debug, &CollectRecord, &report) {}

  // Works in two steps: the loop sorts lines into their sections and reads declarations at once,
  // then the code after it looks at the file as a whole and checks the statements. A faulty line
  // is logged and passed over, so one run reports faults from the whole file.
  void ReadFile(const std::string& text) {
    struct Statement {
      int32_t row;
      std::string text;
    };
    std::vector<Statement> statements;
    SectionState states[6];
    bool seen[6] = {};
    Section section = Section::None;
    bool content = false;
    int32_t row = 0;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // The last line may lack its newline.
      if (end == std::string::npos) end = text.size();
      // Comments and blank lines are counted too, so that rows agree with what an editor shows.
      ++row;
      const size_t length = end - start;
      const size_t from = start;
      // Moved on before the first `continue` below. Otherwise a skipped line would be read again
      // without end.
      start = end + 1;
      // Stands before the length and UTF-8 tests, so a comment may be of any length and encoding.
      // It must start in the first column, and it does not count as content.
      if (length > 0 && text[from] == '#') continue;
      if (length > kMaxLineBytes) {
        // An overlong line still counts as content, and below as a statement row, so that no
        // message about an empty file or an empty statement table follows the real one.
        content = true;
        if (section == Section::Statements) ++states[static_cast<int>(Section::Statements)].rows;
        Log(CompileLogLevel::Error,
            section == Section::Statements ? ErrorCode::kStatementExceedsLengthLimit
                                           : ErrorCode::kTxtFileMalformed,
            section == Section::Statements ? CompileModule::Parser : CompileModule::PreCompile, row,
            1, {{"length", std::to_string(length)}});
        continue;
      }
      std::string line = text.substr(from, length);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (Trimmed(line).empty()) continue;
      content = true;
      // Must come before the line is split or cut, since columns and cuts go by UTF-8 characters.
      // The message shows a printable form of the line instead of its raw bytes.
      if (!IsUtf8(line)) {
        if (section == Section::Statements) ++states[static_cast<int>(Section::Statements)].rows;
        Log(CompileLogLevel::Error, ErrorCode::kTxtFileMalformed, CompileModule::PreCompile, row, 1,
            {{"line", Cut(Printable(Trimmed(line)))}});
        continue;
      }
      const std::string trimmed = Trimmed(line);
      // The line is not blank here, so front() and back() have a character to return. This test
      // precedes the switch, so a line in brackets is taken for a header in whatever section it
      // stands.
      if (trimmed.front() == '[' && trimmed.back() == ']') {
        section = SectionNamed(trimmed);
        const int index = static_cast<int>(section);
        if (section == Section::Unknown) {
          Log(CompileLogLevel::Error, ErrorCode::kTxtFileMalformed, CompileModule::PreCompile, row,
              1, {{"section", trimmed}});
        } else if (seen[index]) {
          // Indexed by Section. The leading 0 fills the place of None, which SectionNamed does not
          // return, and Unknown was dealt with in the branch before.
          static const int32_t kTwice[] = {
              0, ErrorCode::kVariableTableDuplicated, ErrorCode::kConstantTableDuplicated,
              ErrorCode::kFunctionTableDuplicated, ErrorCode::kStatementTableDuplicated};
          Log(CompileLogLevel::Error, kTwice[index], CompileModule::LanguageData, row, 1,
              {{"section", trimmed}});
          section = Section::Unknown;  // the repeated table's rows are not read
        } else {
          seen[index] = true;
          states[index].headerRow = row;
        }
        continue;
      }
      switch (section) {
        case Section::None:
          Log(CompileLogLevel::Error, ErrorCode::kTxtFileMalformed, CompileModule::PreCompile, row,
              1, {{"line", Cut(trimmed)}});
          break;
        // Rows under an unknown or repeated header are dropped without a message, as the header
        // itself was reported.
        case Section::Unknown:
          break;
        case Section::Variables:
          Variable(row, line);
          break;
        case Section::Constants:
          Constant(row, line);
          break;
        case Section::Functions:
          Function(row, line);
          break;
        case Section::Statements:
          ++states[static_cast<int>(Section::Statements)].rows;
          statements.push_back({row, std::move(line)});
          break;
      }
    }
    // A file of blank lines and comments gets this one message. The return keeps the messages
    // about missing tables from following it.
    if (!content) {
      Log(CompileLogLevel::Error, ErrorCode::kDataFileEmpty, CompileModule::PreCompile, 1, 1,
          {{"file", "empty"}});
      return;
    }
    // Variables and statements are required. A file may do without constants and functions, so
    // their absence is not reported.
    if (!seen[static_cast<int>(Section::Variables)])
      Log(CompileLogLevel::Error, ErrorCode::kVariableTableMissing, CompileModule::LanguageData, 1,
          1, {{"section", "[variables]"}});
    if (!seen[static_cast<int>(Section::Statements)]) {
      Log(CompileLogLevel::Error, ErrorCode::kStatementTableMissing, CompileModule::LanguageData, 1,
          1, {{"section", "[statements]"}});
    } else if (states[static_cast<int>(Section::Statements)].rows == 0) {
      Log(CompileLogLevel::Error, ErrorCode::kStatementTableEmpty, CompileModule::LanguageData,
          states[static_cast<int>(Section::Statements)].headerRow, 1,
          {{"section", "[statements]"}});
    }
    // Has to run after the last declaration, to see all names, and before the first statement,
    // because Name looks aliases up in the maps filled here.
    CheckAliases();
    for (const Statement& statement : statements) CheckStatement(statement.row, statement.text);
  }

  // One statement without declarations, for `langtool expr`.
  void ExplainOnly(const std::string& statement) {
    // With no declarations each name would be reported as undeclared, so the type checks are
    // switched off and just the faults of lexing and parsing remain.
    checkTypes_ = false;
    CheckStatement(1, statement);
  }

 private:
  static std::string Cut(const std::string& text) { return CutAtCharacter(text, kMaxKeywordBytes); }

  // Compares exactly: `[Variables]` with a capital letter is an unknown section.
  static Section SectionNamed(const std::string& header) {
    if (header == "[variables]") return Section::Variables;
    if (header == "[constants]") return Section::Constants;
    if (header == "[functions]") return Section::Functions;
    if (header == "[statements]") return Section::Statements;
    return Section::Unknown;
  }

  void Log(CompileLogLevel level, int32_t code, CompileModule module, int32_t row, int32_t pos,
           const KeyMap& keywords) {
    logger_.Logout(level, module, code, row, pos, keywords);
  }

  // The short form for table rows: one keyword, cut to the length limit, under the module
  // LanguageData. Faults inside statements call Log with their own module.
  void Error(int32_t code, int32_t row, int32_t pos, const std::string& key,
             const std::string& value) {
    Log(CompileLogLevel::Error, code, CompileModule::LanguageData, row, pos, {{key, Cut(value)}});
  }

  // Checks a declared name; true when it may be entered.
  bool CheckName(const Cell& cell, int32_t row, int32_t emptyCode, int32_t ruleCode) {
    // The caller passes the codes, so that the three tables share the test and still report their
    // own errors. An empty cell is caught first and gets its own code.
    if (cell.text.empty()) {
      Error(emptyCode, row, cell.pos, "name", cell.text);
      return false;
    }
    if (!NameFault(cell.text).empty()) {
      Error(ruleCode, row, cell.pos, "name", cell.text);
      return false;
    }
    return true;
  }

  // Checks a type cell; Unknow when it is faulty (and logged).
  DataType CheckType(const Cell& cell, int32_t row, int32_t emptyCode, int32_t wrongCode,
                     bool allowVoid) {
    if (cell.text.empty()) {
      Error(emptyCode, row, cell.pos, "type", cell.text);
      return DataType::Unknow;
    }
    // Void counts as wrong unless the caller allows it. A caller that gets Unknow must not report
    // the type again.
    const DataType type = TypeFromName(cell.text);
    if (type == DataType::Unknow || (type == DataType::Void && !allowVoid)) {
      Error(wrongCode, row, cell.pos, "type", cell.text);
      return DataType::Unknow;
    }
    return type;
  }

  // The cells are name, identifier, type and an optional value description. Only a wrong number of
  // cells ends the row early. After that the cells are checked independently, so one row can give
  // several messages.
  void Variable(int32_t row, const std::string& line) {
    const std::vector<Cell> cells = SplitCells(line);
    if (cells.size() < 3 || cells.size() > 4) {
      Error(ErrorCode::kVariableTableFormatInvalid, row, 1, "cells", std::to_string(cells.size()));
      return;
    }
    const bool nameOk = CheckName(cells[0], row, ErrorCode::kVariableNameEmpty,
                                  ErrorCode::kVariableNameBreaksNamingRule);
    // A name that breaks the naming rule is not looked up, so it gets one message and not two.
    const bool fresh = nameOk && Fresh(cells[0], row, ErrorCode::kVariableNameRedefined);
    if (cells[1].text.empty()) {
      Error(ErrorCode::kVariableIdEmpty, row, cells[1].pos, "identifier", cells[1].text);
    } else if (!variableIds_.emplace(cells[1].text, row).second) {
      // emplace keeps the first row that used the identifier and reports through its second member
      // that nothing was inserted.
      Error(ErrorCode::kVariableIdRedefined, row, cells[1].pos, "identifier", cells[1].text);
    }
    const DataType type = CheckType(cells[2], row, ErrorCode::kVariableTableDataTypeEmpty,
                                    ErrorCode::kVariableTableDataTypeInvalid, false);
    // Owned here until it is handed to the CLanguageField below. After a failed Analyze it is
    // deleted and set to null, so the field gets either a usable description or none.
    CValueDesObject* description = nullptr;
    if (type != DataType::Unknow && cells.size() == 4 && !cells[3].text.empty()) {
      description = new CValueDesObject(row, cells[3].pos, &logger_);
      bool ok = false;
      try {
        ok = description->Analyze(type, cells[3].text);
      } catch (const std::exception&) {
        // Only malformed UTF-8 throws here, and lines are checked for it before.
        Error(ErrorCode::kValueDescriptionFormatInvalid, row, cells[3].pos, "值描述",
              cells[3].text);
      }
      if (!ok) {
        delete description;
        description = nullptr;
      }
    }
    Symbol symbol;
    symbol.type = type;
    // A faulty description alone does not break the symbol. The variable then has no limits, but
    // its type is known and its uses are still checked.
    symbol.broken = type == DataType::Unknow;
    symbol.id = cells[1].text;
    if (description != nullptr) {
      symbol.admitted = Read(*description);
      if (description->GetType() == 1)
        for (const CValue& item : description->GetData())
          aliases_.push_back({item.alias, cells[0].text, item.value, row, cells[3].pos});
    }
    // size() is read before the object is added, so the index equals its place in `objects_`.
    // Variables and constants share this numbering: the first row gets 0, the next one 1.
    objects_.emplace_back(
        new CBasicObject(cells[0].text, new CLanguageField(type, false, cells[1].text, description),
                         static_cast<int32_t>(objects_.size()), nullptr));
    // The first declaration of a name stays in force. A later one has been reported by Fresh and
    // is left out.
    if (fresh) symbols_.emplace(cells[0].text, std::move(symbol));
  }

  // Turns a parsed description into plain numbers. Items that are not numeric are dropped, which
  // Admits matches by letting literals that are not numeric pass.
  static Admitted Read(CValueDesObject& description) {
    Admitted admitted;
    admitted.kind = description.GetType();
    admitted.inLeft = description.GetInLeft();
    admitted.inRight = description.GetInRight();
    std::vector<double> numbers;
    for (const CValue& item : description.GetData()) {
      bool numeric = false;
      const double x = NumberOf(item.value, &numeric);
      if (numeric) numbers.push_back(x);
    }
    if (admitted.kind == 2) {
      // A range needs both of its bounds. If just one could be read as a number, the kind becomes
      // 255 and nothing is refused, instead of comparing with a bound of 0 that nobody declared.
      if (numbers.size() == 2) {
        admitted.low = numbers[0];
        admitted.high = numbers[1];
      } else {
        admitted.kind = 255;
      }
    } else {
      admitted.values = std::move(numbers);
    }
    return admitted;
  }

  // Variables and constants share one name space.
  bool Fresh(const Cell& name, int32_t row, int32_t code) {
    if (symbols_.count(name.text) == 0) return true;
    Error(code, row, name.pos, "name", name.text);
    return false;
  }

  // The cells are name, type and value, and the value is required. As with variables, an unusable
  // type or value is reported and the row is still stored.
  void Constant(int32_t row, const std::string& line) {
    const std::vector<Cell> cells = SplitCells(line);
    if (cells.size() != 3) {
      Error(ErrorCode::kConstantTableFormatInvalid, row, 1, "cells", std::to_string(cells.size()));
      return;
    }
    const bool nameOk = CheckName(cells[0], row, ErrorCode::kConstantNameEmpty,
                                  ErrorCode::kConstantNameBreaksNamingRule);
    const bool fresh = nameOk && Fresh(cells[0], row, ErrorCode::kConstantNameRedefined);
    const DataType type = CheckType(cells[1], row, ErrorCode::kConstantTableDataTypeEmpty,
                                    ErrorCode::kConstantTableDataTypeInvalid, false);
    bool valueOk = true;
    if (cells[2].text.empty()) {
      Error(ErrorCode::kConstantValueEmpty, row, cells[2].pos, "value", cells[2].text);
      valueOk = false;
    } else if (type != DataType::Unknow) {
      std::string value = cells[2].text;
      if (!CCommonMethod::isDataRange(type, value)) {
        Error(ErrorCode::kConstantValueMismatchesType, row, cells[2].pos, "value", cells[2].text);
        valueOk = false;
      }
    }
    // Stays null when the type or the value is faulty. The conversion runs only on a value that
    // isDataRange has accepted for the type.
    CBasicData* value = nullptr;
    if (valueOk && type != DataType::Unknow)
      value = CCommonMethod::ConvertToCBasicData(type, cells[2].text);
    objects_.emplace_back(new CBasicObject(cells[0].text,
                                           new CLanguageField(type, true, cells[0].text, nullptr),
                                           static_cast<int32_t>(objects_.size()), value));
    Symbol symbol;
    symbol.isConstant = true;
    symbol.type = type;
    // Entered in spite of the fault: a statement that uses the constant is poisoned quietly
    // instead of reporting an undeclared name.
    symbol.broken = type == DataType::Unknow || !valueOk;
    symbol.id = cells[0].text;
    if (fresh) symbols_.emplace(cells[0].text, std::move(symbol));
  }

  // The cells are name, identifier, parameter types separated by commas, return type and an
  // optional description of the parameters. Functions have their own tables, so a function may
  // bear the name of a variable.
  void Function(int32_t row, const std::string& line) {
    const std::vector<Cell> cells = SplitCells(line);
    if (cells.size() < 4 || cells.size() > 5) {
      Error(ErrorCode::kFunctionTableFormatInvalid, row, 1, "cells", std::to_string(cells.size()));
      return;
    }
    const bool nameOk = CheckName(cells[0], row, ErrorCode::kFunctionNameEmpty,
                                  ErrorCode::kFunctionNameBreaksNamingRule);
    if (cells[1].text.empty()) {
      Error(ErrorCode::kFunctionIdEmpty, row, cells[1].pos, "identifier", cells[1].text);
    } else if (!functionIds_.emplace(cells[1].text, row).second) {
      Error(ErrorCode::kFunctionIdRedefined, row, cells[1].pos, "identifier", cells[1].text);
    }
    std::vector<DataType> params;
    bool paramsOk = true;
    // An empty cell means a function without parameters and is no fault.
    if (!cells[2].text.empty()) {
      for (const std::string& piece : CStringUtil::Split(cells[2].text, ",", -1)) {
        const std::string name = Trimmed(piece);
        const DataType type = TypeFromName(name);
        if (type == DataType::Unknow || type == DataType::Void) {
          Error(ErrorCode::kFunctionParameterTypeInvalid, row, cells[2].pos, "type", name);
          paramsOk = false;
        }
        params.push_back(type);
      }
    }
    DataType result = DataType::Unknow;
    bool resultOk = true;
    if (cells[3].text.empty()) {
      Error(ErrorCode::kFunctionReturnTypeEmpty, row, cells[3].pos, "type", cells[3].text);
      resultOk = false;
    } else if ((result = TypeFromName(cells[3].text)) == DataType::Unknow) {
      // Only an unknown type name is refused here, so a function may return Void, which is not
      // allowed for a variable or a parameter.
      Error(ErrorCode::kFunctionReturnTypeInvalid, row, cells[3].pos, "type", cells[3].text);
      resultOk = false;
    }
    bool fresh = true;
    if (nameOk && paramsOk) {
      // The name and parameter types identify an overload, for instance `f(` with two type names,
      // a comma between them and `)`. The return type is not part of it, so two rows that differ
      // in nothing else are a redefinition.
      std::string signature = cells[0].text + "(";
      for (size_t i = 0; i < params.size(); ++i)
        signature += (i ? "," : "") + CCommonMethod::dataTypeToString(params[i]);
      signature += ")";
      if (!signatures_.emplace(signature, row).second) {
        Error(ErrorCode::kFunctionRedefined, row, cells[0].pos, "function", signature);
        fresh = false;
      }
    }
    CFuncDesObject* description = nullptr;
    // Analyze needs the parameter types, so the description is read only when they were all valid.
    if (paramsOk && cells.size() == 5 && !cells[4].text.empty()) {
      description = new CFuncDesObject(row, cells[4].pos, &logger_);
      bool ok = false;
      try {
        ok = description->Analyze(params, cells[4].text);
      } catch (const std::exception&) {
        Error(ErrorCode::kValueDescriptionFormatInvalid, row, cells[4].pos, "值描述",
              cells[4].text);
      }
      if (!ok) {
        delete description;
        description = nullptr;
      }
    }
    auto function = std::make_unique<CFunction>(cells[0].text, cells[1].text,
                                                static_cast<int32_t>(functions_.size()), result,
                                                params, description);
    // Only a row that passed these tests can be bound by a call. The function object itself is
    // kept in `functions_` either way.
    if (nameOk && paramsOk && resultOk && fresh) {
      std::vector<Admitted> admitted;
      if (description != nullptr)
        for (CValueDesObject* parameter : description->GetParamList())
          admitted.push_back(Read(*parameter));
      // The plain pointer is taken before the unique_ptr moves into `functions_`. It stays valid,
      // because moving the owner or growing the vector does not move the function itself.
      byName_[cells[0].text].push_back({function.get(), std::move(admitted)});
    }
    functions_.push_back(std::move(function));
  }

  void CheckAliases() {
    for (const Alias& alias : aliases_) {
      // An alias that repeats a name is reported but still stored. Name searches the symbols
      // first, so the declared name wins.
      if (symbols_.count(alias.alias) != 0)
        Error(ErrorCode::kValueDescriptionAliasRepeatsName, alias.row, alias.pos, "alias",
              alias.alias);
      // emplace keeps the first entry. If two variables both declare `on`, this map holds the
      // value of the first, while the next one holds both, each under its own variable.
      aliasValues_.emplace(alias.alias, alias.value);
      // The newline cannot occur in a cell, so the joined key is unambiguous: `ab` with `c` and
      // `a` with `bc` stay apart.
      ownAliases_.emplace(alias.variable + '\n' + alias.alias, alias.value);
    }
  }

  // The value an alias stands for next to `variable`: that variable's own alias first,
  // then the first variable that declares it.
  const std::string* AliasValue(const std::string& alias, const std::string& variable) const {
    // The result points into one of the maps and is null when the alias is unknown. The maps do
    // not change once statements are being checked, so the pointer holds for the whole statement.
    if (!variable.empty()) {
      const auto own = ownAliases_.find(variable + '\n' + alias);
      if (own != ownAliases_.end()) return &own->second;
    }
    const auto found = aliasValues_.find(alias);
    return found == aliasValues_.end() ? nullptr : &found->second;
  }

  void CheckStatement(int32_t row, const std::string& text) {
    Explanation explanation;
    explanation.row = row;
    if (explain_) explanation.statement = Trimmed(text);
    std::vector<Lexeme> lexemes;
    CSyntaxTreeNode* root = nullptr;
    if (Lex(text, row, operators_, logger_, lexemes))
      root = Parse(lexemes, row, ColumnOf(text, text.size()), logger_);
    if (root != nullptr) {
      // Must run before Explain, since it sets the token identifiers that the rendering with
      // identifiers prints.
      if (checkTypes_) Analyse(root);
      if (explain_) Explain(root, explanation);
      // `order_` and `infos_` still hold pointers into the deleted tree. They may not be read
      // until the next statement has cleared them.
      delete root;
    }
    // Added even when lexing or parsing failed, then without a tree, so each statement that gets
    // here has its entry.
    if (explain_) report_.explanations.push_back(std::move(explanation));
  }

  // Post-order without recursion: trees may be as deep as the statement is long. The
  // buffers are kept between statements.
  const std::vector<CSyntaxTreeNode*>& PostOrder(CSyntaxTreeNode* root) {
    // The returned list is this one buffer and the next call overwrites it. Code that loops over
    // it must not call PostOrder again, directly or through Terms.
    std::vector<CSyntaxTreeNode*>& order = order_;
    std::vector<std::pair<CSyntaxTreeNode*, size_t>>& stack = walk_;
    order.clear();
    stack.assign(1, {root, 0});
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < node->GetChilds().size()) {
        // `next` is a reference into the stack, so it is advanced before push_back, which may move
        // the elements and leave the reference dangling.
        CSyntaxTreeNode* child = node->GetChilds()[next++];
        stack.push_back({child, 0});
      } else {
        order.push_back(node);
        stack.pop_back();
      }
    }
    return order;
  }

  // The variable a name leaf stands for, or null.
  const Symbol* VariableOf(const CSyntaxTreeNode* node) const {
    // Accepts null, so the result of Sibling can be passed on unchecked. Constants give null as
    // well, because they have no value description to supply aliases.
    if (node == nullptr || node->GetToken()->GetTokenType() != TokenTypeE::Identifier)
      return nullptr;
    const auto found = symbols_.find(node->GetToken()->GetTokenValue());
    return found == symbols_.end() || found->second.isConstant ? nullptr : &found->second;
  }

  CSyntaxTreeNode* Sibling(CSyntaxTreeNode* node) const {
    CSyntaxTreeNode* parent = node->GetParent();
    // Null for the root and below a parent without exactly two children. The parent need not be an
    // operator: in a call with two arguments each is the other's sibling.
    if (parent == nullptr || parent->GetChilds().size() != 2) return nullptr;
    return parent->GetChilds()[0] == node ? parent->GetChilds()[1] : parent->GetChilds()[0];
  }

  // In post-order the infos of a node's children are the last entries of the stack.
  void Analyse(CSyntaxTreeNode* root) {
    std::vector<Info>& stack = infos_;
    stack.clear();
    for (CSyntaxTreeNode* node : PostOrder(root)) {
      const size_t children = node->GetChilds().size();
      // Points to the info of the first child. For `a + 1` the stack holds a and 1 when `+` is
      // reached, so `below[0]` is a and `below[1]` is 1. The pointer is good until the stack is
      // resized after the switch.
      const Info* below = stack.data() + stack.size() - children;
      Info info;
      CToken* token = node->GetToken();
      switch (token->GetTokenType()) {
        case TokenTypeE::Identifier:
          info = Name(node);
          break;
        case TokenTypeE::Literal:
          info.type = node->GetReturnType();
          info.literal = true;
          info.literalText = &token->GetTokenValue();
          break;
        case TokenTypeE::Function:
          info = Call(node, below);
          break;
        // Any other token is handled as an operator and needs two children, since two infos are
        // read here.
        default:
          info = Operator(node, below[0], below[1]);
          break;
      }
      node->SetReturnType(info.type);
      // The children's infos give way to the one of their parent, so a finished tree leaves a
      // single entry.
      stack.resize(stack.size() - children);
      stack.push_back(info);
    }
  }

  // Looks a name up as a variable or constant first, then as an alias, and reports it as
  // undeclared when both fail.
  Info Name(CSyntaxTreeNode* node) {
    Info info;
    CToken* token = node->GetToken();
    const std::string& name = token->GetTokenValue();
    const auto found = symbols_.find(name);
    if (found != symbols_.end()) {
      const Symbol& symbol = found->second;
      info.type = symbol.type;
      info.poisoned = symbol.broken;
      if (!symbol.isConstant) {
        info.variable = &symbol;
        // Points to the text in the token, which lives as long as the tree.
        info.variableName = &name;
      }
      token->SetTokenID(symbol.id);
      return info;
    }
    // In `mode == on` the sibling of `on` is `mode`, so the value that `mode` gives to `on` is
    // preferred to one from another variable. Without a variable next to it, the first declared
    // alias counts.
    const Symbol* neighbour = VariableOf(Sibling(node));
    const std::string* aliasValue =
        AliasValue(name, neighbour != nullptr ? Sibling(node)->GetToken()->GetTokenValue() : "");
    if (aliasValue != nullptr) {
      DataType type = DataType::Unknow;
      CBasicData* data = CCommonMethod::ConvertToConstValue(*aliasValue, &type);
      // A value that converts to no known type is freed here. Otherwise the node receives the
      // data.
      if (type == DataType::Unknow) {
        delete data;
        data = nullptr;
      }
      // The alias stands for its value from here on, for the checks and for call binding.
      token->SetTokenType(TokenTypeE::Literal);
      node->SetReturnData(data);
      info.type = type;
      info.literal = true;
      // Range checks and their messages work with the value behind the alias.
      info.literalText = aliasValue;
      return info;
    }
    Log(CompileLogLevel::Error, ErrorCode::kUndeclaredIdentifier, CompileModule::SemanticAnalyzer,
        token->GetRowNo(), token->GetPos(), {{"name", Cut(name)}});
    info.poisoned = true;
    return info;
  }

  // Does nothing unless the first operand is a variable and the second a literal, so a comparison
  // calls it twice with the sides exchanged: `5 < x` is caught by the second call. `at` is the
  // literal's node, which puts the message at its column.
  void Outside(const Info& variable, const Info& literal, const CSyntaxTreeNode* at) {
    if (variable.variable == nullptr || !literal.literal || variable.poisoned) return;
    if (variable.variable->admitted.Admits(*literal.literalText)) return;
    Log(CompileLogLevel::Error, ErrorCode::kOutsideValueDescriptionRange,
        CompileModule::SemanticAnalyzer, at->GetToken()->GetRowNo(), at->GetToken()->GetPos(),
        {{"value", Cut(*literal.literalText)}, {"variable", *variable.variableName}});
  }

  Info Call(CSyntaxTreeNode* node, const Info* arguments) {
    Info info;
    CToken* token = node->GetToken();
    const std::string& name = token->GetTokenValue();
    std::vector<DataType> args;
    for (size_t i = 0; i < node->GetChilds().size(); ++i) {
      if (arguments[i].poisoned) info.poisoned = true;
      args.push_back(arguments[i].type);
    }
    // An argument with a reported fault has no dependable type, so no overload is sought and no
    // second message appears.
    if (info.poisoned) return info;
    const auto found = byName_.find(name);
    if (found == byName_.end()) {
      Log(CompileLogLevel::Error, ErrorCode::kUndeclaredIdentifier, CompileModule::SemanticAnalyzer,
          token->GetRowNo(), token->GetPos(), {{"name", Cut(name)}});
      info.poisoned = true;
      return info;
    }
    const Overload* best = nullptr;
    int32_t bestCost = INT32_MAX;
    for (const Overload& overload : found->second) {
      const std::vector<DataType> params = overload.function->GetParamsList();
      if (params.size() != args.size()) continue;
      const int32_t cost = CCommonMethod::GetFunctionDifference(args, params);
      // A negative cost marks an overload that the arguments do not fit. The strict comparison
      // settles a tie for the one declared first: with costs 3, 1 and 1 the second is taken.
      if (cost >= 0 && cost < bestCost) {
        best = &overload;
        bestCost = cost;
      }
    }
    if (best == nullptr) {
      std::string call = name + "(";
      for (size_t i = 0; i < args.size(); ++i)
        call += (i ? ", " : "") + CCommonMethod::dataTypeToString(args[i]);
      Log(CompileLogLevel::Error, ErrorCode::kNoCompatibleFunctionDeclared,
          CompileModule::SemanticAnalyzer, token->GetRowNo(), token->GetPos(),
          {{"call", Cut(call + ")")}});
      info.poisoned = true;
      return info;
    }
    // `admitted` is empty for a function without a description, and then the loop does nothing. A
    // literal outside its range is logged, but the call keeps its type, so the expression around
    // it is still checked.
    for (size_t i = 0; i < best->admitted.size() && i < args.size(); ++i) {
      const Info& arg = arguments[i];
      if (arg.literal && !best->admitted[i].Admits(*arg.literalText))
        Log(CompileLogLevel::Error, ErrorCode::kOutsideValueDescriptionRange,
            CompileModule::SemanticAnalyzer, node->GetChilds()[i]->GetToken()->GetRowNo(),
            node->GetChilds()[i]->GetToken()->GetPos(),
            {{"value", Cut(*arg.literalText)}, {"function", name}});
    }
    try {
      // Gets the chosen overload alone, so the binding follows the choice made above.
      CCommonMethod::InterFuncAnalyzer(node, {best->function});
    } catch (const std::exception&) {
      // Not reached: only functions with as many parameters as arguments are bound.
    }
    token->SetTokenID(best->function->GetFunctionKey());
    info.type = best->function->GetReturnDT();
    return info;
  }

  Info Operator(CSyntaxTreeNode* node, const Info& left, const Info& right) {
    Info info;
    CToken* token = node->GetToken();
    const std::string& op = token->GetTokenValue();
    const bool relational = COperator::IsRelationalOperator(op);
    const bool arithmetic = COperator::IsArithmeticOperator(op);
    const bool logic = op == "&&" || op == "||";
    const bool assign = COperator::IsAssignOperator(op);
    // Comes before the poison test, so separators do not carry a fault from one part of the
    // statement to the next.
    if (!relational && !arithmetic && !logic && !assign) return info;  // a separator
    if (left.poisoned || right.poisoned) {
      info.poisoned = true;
      return info;
    }
    // Built on demand, so a correct operator does not pay for the type names.
    auto types = [&] {
      return KeyMap{{"left", CCommonMethod::dataTypeToString(left.type)},
                    {"operator", op},
                    {"right", CCommonMethod::dataTypeToString(right.type)}};
    };
    const int32_t row = token->GetRowNo();
    const int32_t pos = token->GetPos();
    CSyntaxTreeNode* rightNode = node->GetChilds()[1];
    if (arithmetic) {
      if (!CCommonMethod::CheckRelationOperatorDataType2(left.type, right.type)) {
        Log(CompileLogLevel::Error, ErrorCode::kArithmeticOperandsIncompatible,
            CompileModule::SemanticAnalyzer, row, pos, types());
        info.poisoned = true;
        return info;
      }
      // Looks at a literal divisor only, and tests the data for null before converting it. The
      // fault does not poison the result, whose type is known all the same.
      if (op == "/" && right.literal && rightNode->GetBasicData() != nullptr &&
          CCommonMethod::coverBasicDataDoubleData(rightNode->GetBasicData()) == 0.0)
        Log(CompileLogLevel::Error, ErrorCode::kDivisionByZero, CompileModule::SemanticAnalyzer,
            row, pos, {{"divisor", Cut(*right.literalText)}});
      // Relies on the order of DataType, where the later numeric type is the wider: Int8 with
      // Double gives Double.
      info.type = std::max(left.type, right.type);
      return info;
    }
    if (relational) {
      info.type = DataType::Bool;
      if (!CCommonMethod::CheckRelationOperatorDataType(left.type, right.type)) {
        Log(CompileLogLevel::Error, ErrorCode::kRelationalOperandsIncomparable,
            CompileModule::SemanticAnalyzer, row, pos, types());
        info.poisoned = true;
        return info;
      }
      // Both directions are tried, because the variable may stand on either side.
      Outside(left, right, rightNode);
      Outside(right, left, node->GetChilds()[0]);
      return info;
    }
    if (logic) {
      info.type = DataType::Bool;
      if (!CCommonMethod::CheckBool8Compatibility(left.type) ||
          !CCommonMethod::CheckBool8Compatibility(right.type)) {
        Log(CompileLogLevel::Error, ErrorCode::kLogicalOperandsIncompatible,
            CompileModule::SemanticAnalyzer, row, pos, types());
        info.poisoned = true;
      }
      return info;
    }
    // Assignment: the parser has made sure that the left side is a name.
    const std::string& target = node->GetChilds()[0]->GetToken()->GetTokenValue();
    // True for constants, aliases and literals alike, since only variables fill this field.
    if (left.variable == nullptr) {
      Log(CompileLogLevel::Error, ErrorCode::kAssignmentLeftNotVariable,
          CompileModule::SemanticAnalyzer, row, pos, {{"name", Cut(target)}});
      info.poisoned = true;
      return info;
    }
    // The target decides the type. It is set before the compatibility test, so an assignment with
    // a wrong right side still has one.
    info.type = left.type;
    auto assignment = [&] {
      return KeyMap{{"left", CCommonMethod::dataTypeToString(left.type)},
                    {"right", CCommonMethod::dataTypeToString(right.type)},
                    {"variable", Cut(target)}};
    };
    if (!CCommonMethod::CheckDataTypeCompatibility(left.type, right.type)) {
      Log(CompileLogLevel::Error, ErrorCode::kAssignmentTypesIncompatible,
          CompileModule::SemanticAnalyzer, row, pos, assignment());
      return info;
    }
    // Float holds 24 significant bits and Double 53, fewer than Int32 and Int64 can need: 16777217
    // stored in a Float becomes 16777216. The assignment is legal, so this is a warning.
    if ((left.type == DataType::Float && right.type == DataType::Int32) ||
        (left.type == DataType::Double && right.type == DataType::Int64))
      Log(CompileLogLevel::Warning, ErrorCode::kAssignmentLosesData,
          CompileModule::SemanticAnalyzer, row, pos, assignment());
    // One direction is enough here, as the left side is the target.
    Outside(left, right, rightNode);
    return info;
  }

  static std::string Render(CSyntaxTreeVistor& vistor, CSyntaxTreeNode* node, bool ids) {
    std::string text;
    std::vector<CSyntaxTreeNode*> nodes;
    if (ids)
      vistor.InOrderIDStr(node, nodes, text);
    else
      vistor.InOrderStr(node, nodes, text);
    return Trimmed(text);
  }

  // Terms of the condition once && is distributed over ||, saturating at the cap.
  uint64_t Terms(CSyntaxTreeNode* condition) {
    const int andPriority = operators_.GetOperator("&&")->GetPriority();
    std::unordered_map<const CSyntaxTreeNode*, uint64_t> terms;
    // One above the limit, so that a capped count still shows as too many. Capping at each node
    // also keeps the products from overflowing in a deep tree.
    const uint64_t cap = kMaxDistributedTerms + 1;
    for (CSyntaxTreeNode* node : PostOrder(condition)) {
      const CToken* token = node->GetToken();
      const COperator* op = operators_.GetOperator(token->GetSrcValue());
      uint64_t count = 1;
      // An operator that binds tighter than && counts as one term with everything below it, as
      // does a name, a literal or a call.
      if (token->GetTokenType() == TokenTypeE::Unset && op != nullptr &&
          op->GetPriority() <= andPriority && !node->GetChilds().empty()) {
        const bool product = token->GetTokenValue() == "&&";
        // The counts start from the neutral values, 1 for a product and 0 for a sum. `(a || b) &&
        // (c || d)` gives 2 * 2 = 4 terms, `a || b && c` gives 1 + 1 = 2.
        count = product ? 1 : 0;
        for (CSyntaxTreeNode* child : node->GetChilds()) {
          // Post-order has entered the children already, so at() finds them.
          const uint64_t part = terms.at(child);
          count = product ? std::min(cap, count * part) : std::min(cap, count + part);
        }
      }
      terms.emplace(node, count);
    }
    return terms.at(condition);
  }

  void Explain(CSyntaxTreeNode* root, Explanation& explanation) {
    explanation.parsed = true;
    explanation.tree = root->ToInfoString();
    explanation.inOrder = Render(vistor_, root, false);
    explanation.inOrderIds = Render(vistor_, root, true);
    // The extreme start values let the first position found replace both.
    int32_t first = INT32_MAX;
    int32_t last = INT32_MIN;
    vistor_.InOrder(root, &first, &last);
    explanation.spanFirst = first;
    explanation.spanLast = last;
    // Goes down the left side past the separators. In `c ? a : b` the root is `:`, its first child
    // `?`, and the first child of that the condition. A statement without `?` returns below with
    // the tree and texts filled in but no condition.
    CSyntaxTreeNode* node = root;
    while (node->GetToken()->GetTokenType() == TokenTypeE::Unset &&
           (node->GetToken()->GetTokenValue() == ":" || node->GetToken()->GetTokenValue() == "@") &&
           !node->GetChilds().empty())
      node = node->GetChilds()[0];
    if (node->GetToken()->GetTokenType() != TokenTypeE::Unset ||
        node->GetToken()->GetTokenValue() != "?" || node->GetChilds().size() != 2)
      return;
    CSyntaxTreeNode* condition = node->GetChilds()[0];
    explanation.hasCondition = true;
    explanation.condition = Render(vistor_, condition, false);
    // Counted before anything is expanded, because the size can double with each factor: 20
    // factors of the form `(a || b)` joined by && would make 1048576 terms.
    const uint64_t terms = Terms(condition);
    if (terms > kMaxDistributedTerms) {
      explanation.distributeNote = "more than " + std::to_string(kMaxDistributedTerms) + " terms";
      return;
    }
    // The rewriting changes nodes, so it works on a copy and leaves the statement's tree as it
    // was. The `@` node gives the copy a parent, under which its top node can be replaced.
    auto* statement = new CSyntaxTreeNode(new CToken("@"));
    statement->Add(condition->Copy());
    vistor_.DownHighLevelOperator(statement, "||", "&&");
    // Fetched after the rewriting, as another node may be on top by then: `a && (b || c)` has &&
    // there, its expanded form `a && b || a && c` has ||.
    CSyntaxTreeNode* distributed = statement->GetChilds()[0];
    explanation.distributed = Render(vistor_, distributed, false);
    for (CSyntaxTreeNode* part : vistor_.SplitNode(distributed, "||"))
      explanation.parts.push_back(Render(vistor_, part, false));
    // Last, because `distributed` and the parts belong to this tree and are rendered from it.
    delete statement;
  }

  struct Overload {
    // Not owned: `functions_` keeps the object alive.
    CFunction* function;
    std::vector<Admitted> admitted;  // per parameter, when the function has a description
  };

  CheckReport& report_;
  bool explain_;
  bool checkTypes_ = true;
  // Declared before `objects_` and `functions_`, and so destroyed after them. The descriptions
  // handed to their elements were given its address.
  CLanguageLogger logger_;
  COperatorData operators_;
  CSyntaxTreeVistor vistor_;
  std::vector<std::unique_ptr<CBasicObject>> objects_;
  std::vector<std::unique_ptr<CFunction>> functions_;
  std::unordered_map<std::string, Symbol> symbols_;
  std::unordered_map<std::string, int32_t> variableIds_;
  std::unordered_map<std::string, int32_t> functionIds_;
  std::unordered_map<std::string, int32_t> signatures_;
  // Overloads stand in the order of their rows, which decides between equal costs in Call.
  std::unordered_map<std::string, std::vector<Overload>> byName_;
  std::vector<Alias> aliases_;
  std::unordered_map<std::string, std::string> aliasValues_;
  std::unordered_map<std::string, std::string> ownAliases_;
  std::vector<CSyntaxTreeNode*> order_;
  std::vector<std::pair<CSyntaxTreeNode*, size_t>> walk_;
  std::vector<Info> infos_;  // variable \n alias -> value
};

// The sort is stable, so faults at the same row and column keep the order in which they were
// logged. It is needed because some faults come late: an alias that repeats a name is found after
// the last row, though it belongs to an earlier one.
void Order(CheckReport& report) {
  std::stable_sort(report.diagnostics.begin(), report.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return a.row != b.row ? a.row < b.row : a.pos < b.pos;
                   });
}

}  // namespace

// `userData` must be the CheckReport that the Checker's constructor gave to the logger. Records of
// other levels than error and warning enter the list without being counted.
void CollectRecord(const std::string&, const LanugageV4::CCompileLogInfo* record, void* userData) {
  auto* report = static_cast<CheckReport*>(userData);
  Diagnostic diagnostic;
  diagnostic.row = record->GetRowNo();
  diagnostic.pos = record->GetPos();
  diagnostic.level = record->GetLevel();
  diagnostic.module = record->GetModule();
  diagnostic.code = record->GetCode();
  diagnostic.message = record->GetMessageInfo();
  diagnostic.keywords = record->GetKeywords();
  if (diagnostic.level == LanugageV4::CompileLogLevel::Error) ++report->errors;
  if (diagnostic.level == LanugageV4::CompileLogLevel::Warning) ++report->warnings;
  report->diagnostics.push_back(std::move(diagnostic));
}

CheckReport CheckRules(const std::string& text, const CheckOptions& options) {
  CheckReport report;
  {
    // The inner block destroys the checker, which holds a reference to the report, before the
    // report is sorted and returned.
    Checker checker(report, options.explain);
    checker.ReadFile(text);
  }
  Order(report);
  return report;
}

CheckReport ExplainStatement(const std::string& statement) {
  CheckReport report;
  {
    // The flag asks for the explanation, which is the purpose of this call. Faults found on the
    // way are still in the report.
    Checker checker(report, true);
    checker.ExplainOnly(statement);
  }
  Order(report);
  return report;
}

}  // namespace langtool
