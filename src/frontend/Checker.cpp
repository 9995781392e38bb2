// The rule checker's driver: it reads a rule file, checks its declarations and then each
// statement (lexed, parsed, checked and explained), and collects what the logger reports.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ErrorCodes.h"
#include "Log.h"
#include "Operator.h"
#include "frontend/Check.h"
#include "frontend/DeclarationChecks.h"
#include "frontend/Diagnostic_p.h"
#include "frontend/Explain_p.h"
#include "frontend/RuleFile.h"
#include "frontend/Statement.h"
#include "frontend/StatementChecks.h"
#include "frontend/Suppression.h"
#include "frontend/SymbolTable.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"

namespace LanguageFrontend {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

namespace {

using namespace LanugageV4;

struct StatementPasses {
  CheckReport& report;
  CLanguageLogger& logger;
  const COperatorData& operators;
  StatementChecker* checks;       // null: the statement is explained only, without declarations
  StatementExplainer* explainer;  // null: nothing is explained
  std::vector<Lexeme>* lexemes;   // the current statement's, kept so lexing reuses its room
  const std::function<void(const CheckedStatement&)>* visit;  // null: nobody goes on
  const SymbolTable& symbols;  // what the statement's suggestions may name
};

// The span runs from the first column of the statement's first token to the last column
// its last token before the terminator covers (a closing bracket counts as a token).
void SetSpan(const std::vector<Lexeme>& lexemes, Explanation& explanation) {
  const Lexeme* last = nullptr;
  for (const Lexeme& lexeme : lexemes) {
    if (lexeme.kind == Lexeme::Kind::Operator && lexeme.text == "!"sv) break;
    last = &lexeme;
  }
  if (last == nullptr) return;
  explanation.spanFirst = lexemes.front().pos;
  explanation.spanLast = last->pos + static_cast<int32_t>(CharacterCount(last->text)) - 1;
}

void CheckStatementLine(const StatementPasses& passes, int32_t row, std::string_view text) {
  Explanation explanation;
  explanation.row = row;
  if (passes.explainer != nullptr) explanation.statement = Trimmed(text);
  std::vector<Lexeme>& lexemes = *passes.lexemes;
  const int errorsBefore = passes.report.errors;
  const size_t diagnosticsBefore = passes.report.diagnostics.size();
  ReadStatement(text, row, passes.operators, passes.logger, lexemes, [&](CSyntaxTreeNode* root) {
    if (passes.checks != nullptr) passes.checks->CheckTree(root);
    if (passes.visit != nullptr)
      (*passes.visit)({row, text, root, passes.report.errors == errorsBefore, &passes.logger});
    if (passes.explainer != nullptr) {
      passes.explainer->ExplainTree(root, explanation);
      SetSpan(lexemes, explanation);
    }
  });
  CompleteStatementDiagnostics(passes.report.diagnostics, diagnosticsBefore, lexemes, text,
                               passes.symbols);
  if (passes.explainer != nullptr) passes.report.explanations.push_back(std::move(explanation));
}

}  // namespace

namespace {

// The record as a diagnostic; `ownMessage`, when not null, stands for the library's empty
// message of a code outside its table.
void AddRecord(CheckReport& report, const LanugageV4::CCompileLogInfo& record,
               const std::string* ownMessage) {
  Diagnostic diagnostic;
  diagnostic.row = record.GetRowNo();
  diagnostic.pos = record.GetPos();
  diagnostic.level = record.GetLevel();
  diagnostic.module = record.GetModule();
  diagnostic.code = record.GetCode();
  // The library's table has no message for the front end's own codes.
  if (const char* toolMessage = ToolCodeMessage(diagnostic.code); toolMessage != nullptr)
    diagnostic.message = toolMessage;
  else if (ownMessage != nullptr)
    diagnostic.message = *ownMessage;
  else
    diagnostic.message = record.GetMessageInfo();
  diagnostic.keywords = record.GetKeywords();
  if (diagnostic.level == LanugageV4::CompileLogLevel::Error) ++report.errors;
  if (diagnostic.level == LanugageV4::CompileLogLevel::Warning) ++report.warnings;
  report.diagnostics.push_back(std::move(diagnostic));
}

}  // namespace

void CollectRecord(const std::string&, const LanugageV4::CCompileLogInfo* record, void* userData) {
  AddRecord(*static_cast<CheckReport*>(userData), *record, nullptr);
}

DiagnosticSink::DiagnosticSink(CheckReport& report, std::map<int32_t, std::string> ownMessages)
    : report_(report),
      ownMessages_(std::move(ownMessages)),
      logger_("langtool", CompileLogLevel::Debug, &DiagnosticSink::Collect, this) {}

DiagnosticSink::~DiagnosticSink() = default;

void DiagnosticSink::Collect(const std::string&, const LanugageV4::CCompileLogInfo* record,
                             void* userData) {
  auto* sink = static_cast<DiagnosticSink*>(userData);
  const auto own = sink->ownMessages_.find(record->GetCode());
  AddRecord(sink->report_, *record, own != sink->ownMessages_.end() ? &own->second : nullptr);
}

bool ReadWhole(const std::string& path, std::string& out) {
  FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // Growing the text by doubling would leave up to half of it unused for the whole check.
  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode))
    out.reserve(out.size() + static_cast<size_t>(status.st_size));
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
  bool ok = !std::ferror(file);
  // Reading a directory fails only at the first read, with EISDIR; keep that reason.
  const int error = errno;
  if (file != stdin) std::fclose(file);
  errno = ok ? 0 : (error != 0 ? error : EIO);
  return ok;
}

namespace {

// `inspect`, when not null, sees the symbol table with every use recorded.
CheckReport CheckRulesAndInspect(const std::string& text, const CheckOptions& options,
                                 const std::function<void(const SymbolTable&)>* inspect) {
  CheckReport report;
  {
    // The logger outlives the symbol table: its value descriptions keep a pointer to it.
    DiagnosticSink sink(report, options.ownMessages);
    CLanguageLogger& logger = sink.Logger();
    const COperatorData operators;
    SymbolTable symbols;
    StatementChecker checks(symbols, logger,
                            inspect != nullptr ? UseRecording::EveryUse : UseRecording::FirstUse);
    StatementExplainer explainer(operators, options.explainForms);
    const RuleFile file = ReadRuleFile(text, logger);
    CheckDeclarations(file, symbols, logger);
    const size_t ofDeclarations = report.diagnostics.size();
    if (options.explain) report.explanations.reserve(file.statements.size());
    std::vector<Lexeme> lexemes;
    const StatementPasses passes{report,
                                 logger,
                                 operators,
                                 &checks,
                                 options.explain ? &explainer : nullptr,
                                 &lexemes,
                                 options.visit ? &options.visit : nullptr,
                                 symbols};
    for (const StatementLine& statement : file.statements)
      CheckStatementLine(passes, statement.row, statement.text);
    const size_t ofStatements = report.diagnostics.size();
    if (options.unused) ReportUnusedUnlessHidden(symbols, report.diagnostics, logger);
    CompleteTableDiagnostics(report.diagnostics, 0, ofDeclarations, file.tableRows, text);
    CompleteTableDiagnostics(report.diagnostics, ofStatements, report.diagnostics.size(),
                             file.tableRows, text);
    if (inspect != nullptr) (*inspect)(symbols);
  }
  CodeSelection selection = options.selection;
  // Not looking for unused declarations is not reporting them: a directive that silences
  // one then silences nothing only because nobody looked.
  if (!options.unused) selection.ignore.push_back(std::to_string(ToolCode::kDeclarationUnused));
  ApplySuppressions(ReadSuppressions(text), selection, report);
  FingerprintDiagnostics(text, report.diagnostics);
  return report;
}

}  // namespace

CheckReport CheckRules(const std::string& text, const CheckOptions& options) {
  return CheckRulesAndInspect(text, options, nullptr);
}

CheckReport CheckRules(const std::string& text, const CheckOptions& options,
                       const std::function<void(const SymbolTable&)>& inspect) {
  return CheckRulesAndInspect(text, options, &inspect);
}

CheckReport ExplainStatement(const std::string& statement) {
  CheckReport report;
  {
    CLanguageLogger logger("langtool", CompileLogLevel::Debug, &CollectRecord, &report);
    const COperatorData operators;
    StatementExplainer explainer(operators);
    std::vector<Lexeme> lexemes;
    const SymbolTable nothingDeclared;
    CheckStatementLine(
        {report, logger, operators, nullptr, &explainer, &lexemes, nullptr, nothingDeclared}, 1,
        statement);
  }
  SortDiagnostics(report.diagnostics);
  return report;
}

}  // namespace LanguageFrontend
