// Checking a rule file as a whole: the report of its diagnostics (and, when asked, each
// statement's explanation), made by one call. The document (Document.h) does the same for
// a text an editor changes.
//
// The functions are pure in the sense that matters for threads: each call builds its own
// logger, operator table and declarations, so any number of threads may check texts at
// the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "Log.h"
#include "LogInfo.h"
#include "SyntaxTreeNode.h"
#include "frontend/Diagnostic.h"
#include "frontend/Suppression.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// Lines longer than this are refused unread (ErrorCode::kStatementExceedsLengthLimit in the
// statement table, kTxtFileMalformed elsewhere), so one huge line cannot make the parser
// build tens of millions of nodes.
constexpr size_t kMaxLineBytes = 1 << 20;

// A condition is distributed (`&&` over `||`) for --explain only while the result has at
// most this many terms; distribution multiplies operands, so a bigger one is left as it is.
constexpr uint64_t kMaxDistributedTerms = 256;

// What --explain shows for one statement.
struct LANGUAGE_FRONTEND_EXPORT Explanation {
  int32_t row = 0;
  std::string statement;   // the statement text as written
  bool parsed = false;     // false: a lexing or syntax fault left no tree
  std::string tree;        // the tree level by level
  std::string inOrder;     // in-order rendering with token values
  std::string inOrderIds;  // in-order rendering with declared identifiers
  // The in-order rendering with the parentheses it needs to read back as the same tree
  // (the renderings above drop them all): `(a || b) && c`.
  std::string parenthesised;
  int32_t spanFirst = 0;  // smallest and largest column of the statement's tokens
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

// What a check found, owned by the caller.
struct LANGUAGE_FRONTEND_EXPORT CheckReport {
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

// One statement as the checks leave it, for a caller that goes on from there (a compiler
// stage that emits code). Everything it points to lives only during the visit.
struct CheckedStatement {
  int32_t row = 0;
  std::string_view text;  // the statement line as written, a view into the checked text
  // The statement's tree: each node's return type set, calls bound to their overloads,
  // names carrying their declared ids. The check owns and deletes it after the visit.
  LanugageV4::CSyntaxTreeNode* root = nullptr;
  bool clean = false;  // no error was reported for this statement
  // The check's logger: what a stage reports through it lands in the check's report,
  // sorted with the rest, with the messages of CheckOptions::ownMessages.
  LanugageV4::CLanguageLogger* logger = nullptr;
};

struct LANGUAGE_FRONTEND_EXPORT CheckOptions {
  bool explain = false;
  bool unused = true;  // warn of declarations that no statement uses
  // Which of langtool's warnings are reported and at what level; the file's suppression
  // directives apply on top of it.
  CodeSelection selection;
  ExplainForms explainForms = ExplainForms::All;
  // When set, sees every statement that parsed, in file order, right after its checks.
  std::function<void(const CheckedStatement&)> visit;
  // The messages of a caller's own codes, which the library's code table does not hold.
  std::map<int32_t, std::string> ownMessages;
};

// Checks the text of a rule file. Never throws for any input.
LANGUAGE_FRONTEND_EXPORT CheckReport CheckRules(const std::string& text,
                                                const CheckOptions& options = {});

class SymbolTable;

// Checks like CheckRules and, before the symbol table is destroyed, hands it to `inspect`:
// every declared name with the place of its declaration and the places statements use it.
LANGUAGE_FRONTEND_EXPORT CheckReport
CheckRules(const std::string& text, const CheckOptions& options,
           const std::function<void(const SymbolTable&)>& inspect);

// Parses one statement (without declarations: every name is taken as declared and no
// types are checked) and explains it; lexing and syntax faults are its diagnostics.
LANGUAGE_FRONTEND_EXPORT CheckReport ExplainStatement(const std::string& statement);

// Collects what a logger reports into a CheckReport, as a check does: the front end's own
// codes (7000-7099) and the caller's `ownMessages` get their messages, which the library's
// code table does not hold (a record of a code outside it arrives with an empty message).
// A compiler stage reports the faults it finds itself through Logger(), with codes of a
// range of its own. `report` must outlive the sink; the sink must outlive whatever keeps
// its logger (the library's value descriptions do).
class LANGUAGE_FRONTEND_EXPORT DiagnosticSink {
 public:
  explicit DiagnosticSink(CheckReport& report, std::map<int32_t, std::string> ownMessages = {});
  ~DiagnosticSink();
  DiagnosticSink(const DiagnosticSink&) = delete;
  DiagnosticSink& operator=(const DiagnosticSink&) = delete;

  // The logger whose records land in the report; its source id is "langtool".
  [[nodiscard]] LanugageV4::CLanguageLogger& Logger() { return logger_; }

 private:
  static void Collect(const std::string& source, const LanugageV4::CCompileLogInfo* record,
                      void* userData);
  CheckReport& report_;
  std::map<int32_t, std::string> ownMessages_;
  LanugageV4::CLanguageLogger logger_;
};

// Reads a file, or standard input for "-", appending it to `out`. False, with errno
// telling why, when it cannot.
LANGUAGE_FRONTEND_EXPORT bool ReadWhole(const std::string& path, std::string& out);

// A logger callback: appends the record to the CheckReport that `userData` points to and
// counts it among its errors or warnings.
LANGUAGE_FRONTEND_EXPORT void CollectRecord(const std::string& source,
                                            const LanugageV4::CCompileLogInfo* record,
                                            void* userData);

// A data type from its printed name (`bool`, `int8` .. `double`, `string`, `void`),
// or Unknow for any other text.
LANGUAGE_FRONTEND_EXPORT LanugageV4::DataType TypeFromName(const std::string& name);

// The naming rule the declarations apply: isRegex, and also no blank, control byte or
// lone vertical bar, which the statement lexer could never read back as one name.
// Returns the empty text for an acceptable name, otherwise why it is refused.
LANGUAGE_FRONTEND_EXPORT std::string FindNameFault(const std::string& name);

}  // namespace LanguageFrontend
