// The front end of langtool: it reads a rule file (declaration tables and statements),
// cuts statements into tokens, parses them into syntax trees and checks them against the
// declarations, reporting every fault through a CLanguageLogger with the library's error
// codes. Everything here is a caller of liblanguage; nothing of it lives in the library.
//
// The functions are pure in the sense that matters for threads: each call builds its own
// logger, operator table and declarations, so any number of threads may check texts at
// the same time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "LogInfo.h"
#include "TextHelpers.h"

namespace langtool {

// Lines longer than this are refused unread (ErrorCode::kStatementExceedsLengthLimit in the
// statement table, kTxtFileMalformed elsewhere), so one huge line cannot make the parser
// build tens of millions of nodes.
constexpr size_t kMaxLineBytes = 1 << 20;

// A condition is distributed (`&&` over `||`) for --explain only while the result has at
// most this many terms; distribution multiplies operands, so a bigger one is left as it is.
constexpr uint64_t kMaxDistributedTerms = 256;

// One reported fault, copied out of the log record the logger handed over.
struct Diagnostic {
  int32_t row = 0;
  int32_t pos = 0;
  LanugageV4::CompileLogLevel level = LanugageV4::CompileLogLevel::Error;
  LanugageV4::CompileModule module = LanugageV4::CompileModule::Global;
  int32_t code = 0;
  std::string message;
  std::map<std::string, std::string> keywords;
};

// What --explain shows for one statement.
struct Explanation {
  int32_t row = 0;
  std::string statement;   // the statement text as written
  bool parsed = false;     // false: a lexing or syntax fault left no tree
  std::string tree;        // the tree level by level
  std::string inOrder;     // in-order rendering with token values
  std::string inOrderIds;  // in-order rendering with declared identifiers
  int32_t spanFirst = 0;   // smallest and largest column of the statement's tokens
  int32_t spanLast = 0;
  bool hasCondition = false;       // a statement without "?" has no condition
  std::string condition;           // the condition as written
  std::string distributed;         // the condition after distributing && over ||
  std::string distributeNote;      // why it was not distributed, when it was not
  std::vector<std::string> parts;  // the distributed condition split at || and looser
  // The tree as a graph: each node's token, and the edges (parent, child) between their
  // indexes, a parent's children in their order.
  std::vector<std::string> nodes;
  std::vector<std::pair<size_t, size_t>> edges;
};

struct CheckReport {
  std::vector<Diagnostic> diagnostics;  // by row, then column, then the order found
  std::vector<Explanation> explanations;
  int errors = 0;
  int warnings = 0;
};

// The forms of an explanation that a check fills in: a caller that prints one format
// need not pay, in time and in memory held to the end of the file, for the others.
enum class ExplainForms {
  All,
  Renderings,  // the tree by levels, the renderings, span and condition: text and JSON
  Graph,       // the nodes and edges: dot
};

struct CheckOptions {
  bool explain = false;
  bool unused = true;  // warn of declarations that no statement uses
  ExplainForms explainForms = ExplainForms::All;
};

// Checks the text of a rule file. Never throws for any input.
CheckReport CheckRules(const std::string& text, const CheckOptions& options = {});

class SymbolTable;

// Checks like CheckRules and, before the symbol table is destroyed, hands it to `inspect`:
// every declared name with the place of its declaration and the places statements use it.
CheckReport CheckRules(const std::string& text, const CheckOptions& options,
                       const std::function<void(const SymbolTable&)>& inspect);

// Parses one statement (without declarations: every name is taken as declared and no
// types are checked) and explains it; lexing and syntax faults are its diagnostics.
CheckReport ExplainStatement(const std::string& statement);

// Reads a file, or standard input for "-". False, with errno telling why, when it cannot.
bool ReadWhole(const std::string& path, std::string& out);

// A file to check; `fault`, when not empty, says why it cannot be read (a directory
// that could not be listed to its end).
struct InputFile {
  std::string path;
  std::string fault;
};

// The paths as files: a directory stands for the `*.rules` files below it, sorted by
// their paths; any other path (and "-") for itself.
std::vector<InputFile> ExpandPaths(const std::vector<std::string>& paths);

struct FileCheck {
  std::string path;
  std::string readFault;  // not empty: the file was not read, for this reason
  CheckReport report;
};

// Reads and checks the files on `jobs` threads and hands each result to `deliver` on the
// calling thread, in the order of `inputs`, as soon as it and those before it are done.
// `progress` (may be empty) is called on the calling thread after each file handed over
// and at least every `tick` while it waits.
void CheckFiles(const std::vector<InputFile>& inputs, const CheckOptions& options, unsigned jobs,
                const std::function<void(FileCheck&)>& deliver,
                const std::function<void(size_t done, size_t total)>& progress = {},
                std::chrono::milliseconds tick = std::chrono::milliseconds(100));

enum class Format { Text, Json, Sarif, Dot };

struct OutputStyle {
  bool color = false;  // text: the place bold, the level in its colour
};

// One line per diagnostic, `FILE:ROW:POS: LEVEL: CODE MESSAGE (KEY: VALUE, ...)`, or one
// JSON object per line; with explanations, each statement's block comes before the
// diagnostics of its row. Dot: one graph for the file, a cluster per explained
// statement, the diagnostics as comments. (Sarif is written by SarifLog.)
std::string FormatReport(const std::string& fileName, const CheckReport& report, Format format,
                         const OutputStyle& style = {});

// FormatReport's text handed to `write` in pieces of some tens of kilobytes as it is
// made, so that a big report is never held whole; the pieces joined are FormatReport's.
void WriteReport(const std::string& fileName, const CheckReport& report, Format format,
                 const OutputStyle& style, const std::function<void(const std::string&)>& write);

// A file that could not be read, as langtool's diagnostic ToolCode::kFileUnreadable in the
// format's form.
std::string FormatUnreadable(const std::string& fileName, const std::string& reason, Format format,
                             const OutputStyle& style = {});

// The keywords of a diagnostic under the tool's English keys: the value and function
// descriptions' faults carry the library's own keys (and 3035 and 3036 the description
// itself as a key), which are named here "item", "alias" and "description".
std::map<std::string, std::string> EnglishKeywords(const Diagnostic& diagnostic);

// A diagnostic's message as the text form prints it after the code, and as SARIF and the
// editor show it: the message, then ` (KEY: VALUE, ...)` under the English keys, printable.
std::string DiagnosticText(const Diagnostic& diagnostic);

// One SARIF 2.1.0 log of one run for all the files of an invocation: a rule per code
// reported, a result per diagnostic, a notification per file that could not be read.
class SarifLog {
 public:
  void Add(const std::string& fileName, const CheckReport& report);
  void AddUnreadable(const std::string& fileName, const std::string& reason);
  [[nodiscard]] std::string Finish(const std::string& toolVersion) const;

 private:
  std::map<int32_t, size_t> ruleIndex_;
  std::vector<Diagnostic> rules_;  // the first diagnostic of each code, in order found
  std::vector<std::string> results_;
  std::vector<std::string> notifications_;
};

// A logger callback: appends the record to the CheckReport that `userData` points to and
// counts it among its errors or warnings.
void CollectRecord(const std::string& source, const LanugageV4::CCompileLogInfo* record,
                   void* userData);

// The level word of the text form: "debug", "info", "warning", "error".
std::string LevelWord(LanugageV4::CompileLogLevel level);
// The module's enumerator name, e.g. "LanguageData".
std::string ModuleName(LanugageV4::CompileModule module);

// Text made safe for one line: control bytes and bytes that are not UTF-8 become \xNN.
std::string Printable(std::string_view text);
// A JSON string literal (quotes included) of `text`, made printable first.
std::string JsonString(const std::string& text);
// Printable and JsonString appended to `out`, without a string of their own.
void AppendPrintable(std::string& out, std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);

// A data type from its printed name (`bool`, `int8` .. `double`, `string`, `void`),
// or Unknow for any other text.
LanugageV4::DataType TypeFromName(const std::string& name);

// The commands other than check; each returns the exit status and appends its output.
int ReportLiterals(const std::vector<std::string>& literals, std::string& out);
int AnalyseValueDescription(const std::string& type, const std::string& text, std::string& out);
int AnalyseFunctionDescription(const std::string& types, const std::string& text, std::string& out);
int ReportNames(const std::vector<std::string>& names, std::string& out);
// Codes that are not numbers are a usage error (2); unknown codes make the status 1.
int ListErrors(const std::vector<std::string>& codes, std::string& out);

// The naming rule the declarations apply: isRegex, and also no blank, control byte or
// lone vertical bar, which the statement lexer could never read back as one name.
// Returns the empty text for an acceptable name, otherwise why it is refused.
std::string FindNameFault(const std::string& name);

}  // namespace langtool
