// langtool's own parts above the front end: reading files and trees of files on threads,
// the report formats, the SARIF log and the inspection commands.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Check.h"
#include "frontend/Text.h"

namespace langtool {

// The tool is a caller of the front end: its names are used here as langtool's own.
using namespace LanguageFrontend;

// A file to check; `fault`, when not empty, says why it cannot be read (a directory
// that could not be listed to its end); `linkTarget`, when not empty, that it is a link
// found in a tree that leads to no file, and where it points.
struct InputFile {
  std::string path;
  std::string fault;
  std::string linkTarget = {};
  bool foundInDirectory = false;  // not named itself: a config's exclude applies
  // The options of this file (its config's selection), or null for those of CheckFiles.
  const CheckOptions* options = nullptr;
};

// The system's text for an error number, safe on any thread (strerror may share its
// buffer between threads).
std::string ErrorText(int error);

// The options a file is checked with: its own (its config's), else `fallback`.
inline const CheckOptions& OptionsOf(const InputFile& input, const CheckOptions& fallback) {
  return input.options != nullptr ? *input.options : fallback;
}

// The paths as files: a directory stands for the `*.rules` files below it, sorted by
// their paths; any other path (and "-") for itself.
std::vector<InputFile> ExpandPaths(const std::vector<std::string>& paths);

// Reads the file at `path` ("-": standard input) whole into `out`. Only a regular file,
// a pipe or a socket is read (and a terminal as standard input): a device such as
// /dev/zero never ends. False, with the reason in `fault`, for any other file, when the
// read fails, or when the text does not fit in memory.
bool ReadInputFile(const std::string& path, std::string& out, std::string& fault);

// What check --fix and --diff make of a text (FixText).
struct FixedText {
  std::string before;  // the text as read
  std::string after;   // with the fixes made
  // In the order made, each at its place in the text as it was when it was made: the
  // fixes of one round do not move the rows, and those of later rounds are found anew.
  std::vector<Fix> made;
  // Rows whose fixes were held back because the row read worse with them (a code it did
  // not have, or more errors), in row order.
  std::vector<int32_t> heldRows;
};

struct FileCheck {
  std::string path;
  std::string readFault;  // not empty: the file was not read, for this reason
  CheckReport report;
  FixedText fixed;  // filled by the work of check --fix and --diff only
};

// Reads and checks the files on `jobs` threads and hands each result to `deliver` on the
// calling thread, in the order of `inputs`, as soon as it and those before it are done.
// `progress` (may be empty) is called on the calling thread after each file handed over
// and at least every `tick` while it waits.
void CheckFiles(const std::vector<InputFile>& inputs, const CheckOptions& options, unsigned jobs,
                const std::function<void(FileCheck&)>& deliver,
                const std::function<void(size_t done, size_t total)>& progress = {},
                std::chrono::milliseconds tick = std::chrono::milliseconds(100));

// What a thread does with a file's text once read, in place of checking it.
using FileWork =
    std::function<void(FileCheck& check, const std::string& text, const InputFile& input)>;

// CheckFiles with `examine` doing each file's work: the same threads, order and progress.
void ExamineFiles(const std::vector<InputFile>& inputs, unsigned jobs, const FileWork& examine,
                  const std::function<void(FileCheck&)>& deliver,
                  const std::function<void(size_t done, size_t total)>& progress = {},
                  std::chrono::milliseconds tick = std::chrono::milliseconds(100));

// The fixes the checks offer (Fix.h), made round after round until none is left, each
// round checked again. Then a row that reads worse than before (a code it did not have,
// or more errors) gets its old text back, and if the file still reads worse, nothing is
// changed; unused declarations (ToolCode::kDeclarationUnused), which check withholds while
// a statement it cannot read may hide uses, do not count. `report` receives the check of
// the fixed text, with `options` (explanations included). Rows never move: no fix adds
// or removes a line break. The result is a fixed point: fixing it again changes nothing.
FixedText FixText(const std::string& text, const CheckOptions& options, CheckReport& report);

// What check --fix and --diff make of one file's FixedText: `out` for standard output, the
// unified diff (with `diffOnly`) or, for "-", the fixed text; `notes` for standard error,
// a line per fix made and per row held back, under `name`; `fault`, when not empty, why
// the file could not be replaced (ReplaceFile) or did not read back as written.
struct FixOutput {
  std::string out;
  std::string notes;
  std::string fault;
};
FixOutput FinishFix(const std::string& path, const std::string& name, const FixedText& fixed,
                    bool diffOnly);

// Runs `work(i)` for each i below `total` on `jobs` threads and `deliver(i)` on the calling
// thread, in the order of i, as soon as work(i) and those before it are done; `progress`
// (may be empty) as CheckFiles calls it. A slot of the caller's per i carries the result.
void ForEachInOrder(size_t total, unsigned jobs, const std::function<void(size_t)>& work,
                    const std::function<void(size_t)>& deliver,
                    const std::function<void(size_t done, size_t total)>& progress = {},
                    std::chrono::milliseconds tick = std::chrono::milliseconds(100));

// Reads an input into `text`; the reason it cannot (its own fault, or the system's words
// for the read's error), or the empty text.
std::string ReadFault(const InputFile& input, std::string& text);

// What fmt does with each file (Formatting.cpp).
enum class FmtMode {
  Print,  // the formatted text to standard output
  Write,  // each file that changes replaced in place (standard input printed)
  Check,  // the files that would change listed, exit status 1 if any
  Diff,   // the change as a unified diff
};

// Formats the files on `jobs` threads, printing in the order of `inputs`; the lines left
// as written are told on standard error. Returns the exit status: 2 when a file could not
// be read or written, else with Check 1 when a file would change or has lines left as
// written, else 0.
int FormatFiles(const std::vector<InputFile>& inputs, FmtMode mode, unsigned jobs);

enum class Format { Text, Json, Sarif, Github, Dot };

struct OutputStyle {
  bool color = false;  // text: the place bold, the level in its colour
};

// What an output format does with the explanations of --explain.
enum class ExplainUse {
  None,      // it has no place for them, so a check need not make them
  Optional,  // it prints them when --explain asks for them
  Required,  // they are what it shows, so it is refused without --explain
};

// One output format of check: its row in the table that OutputFormats lists. The help
// text, what a check must make for it and how its text is written all come from here,
// so a new format is one more row (and one more Format).
struct OutputFormat {
  Format id;
  const char* name;  // as --format takes it
  const char* help;  // its words in --format's help, after its name
  ExplainUse explains;
  ExplainForms explainForms;  // the forms it prints, when it prints explanations
  bool gathers;               // one log for all the files (SarifLog), written at the end
  bool colours;               // OutputStyle::color applies to it
  // A file's report appended to `out`, offered to `flush` after each explanation and
  // diagnostic, and a file that could not be read. Null for a format that gathers.
  void (*report)(std::string& out, const std::string& fileName, const CheckReport& report,
                 const OutputStyle& style, const std::function<void(std::string&)>& flush);
  void (*unreadable)(std::string& out, const std::string& fileName, const Diagnostic& d,
                     const OutputStyle& style);
};

// The rows, one per Format in the order of the enum, which is the order --format's help
// lists them in: `for (const OutputFormat& row : OutputFormats())`.
class OutputFormats {
 public:
  [[nodiscard]] const OutputFormat* begin() const;
  [[nodiscard]] const OutputFormat* end() const;
};

// One line per diagnostic, `FILE:ROW:POS: LEVEL: CODE MESSAGE (KEY: VALUE, ...)`, or one
// JSON object per line; with explanations, each statement's block comes before the
// diagnostics of its row. Dot: one graph for the file, a cluster per explained
// statement, the diagnostics as comments. Empty for a format that gathers: SarifLog
// writes SARIF.
std::string FormatReport(const std::string& fileName, const CheckReport& report, Format format,
                         const OutputStyle& style = {});

// FormatReport's text handed to `write` in pieces of some tens of kilobytes as it is
// made, so that a big report is never held whole; the pieces joined are FormatReport's.
void WriteReport(const std::string& fileName, const CheckReport& report, Format format,
                 const OutputStyle& style, const std::function<void(const std::string&)>& write);

// A file that could not be read, as langtool's diagnostic ToolCode::kFileUnreadable in the
// format's form; empty for a format that gathers (SarifLog::AddUnreadable).
std::string FormatUnreadable(const std::string& fileName, const std::string& reason, Format format,
                             const OutputStyle& style = {});

// Where the rule-file page is installed, as a file URI: SARIF's rules link to their
// codes' sections of it, unless --sarif-help-uri names another copy.
extern const char* const kInstalledRuleFilePage;

// One SARIF 2.1.0 log of one run for all the files of an invocation: a rule per code
// reported, explained in English and linked to its section of the rule-file page at
// `helpPage` (a URI without a fragment), a result per diagnostic, a notification per
// file that could not be read.
class SarifLog {
 public:
  explicit SarifLog(std::string helpPage = kInstalledRuleFilePage);
  void Add(const std::string& fileName, const CheckReport& report);
  void AddUnreadable(const std::string& fileName, const std::string& reason);
  [[nodiscard]] std::string Finish(const std::string& toolVersion) const;

 private:
  std::string helpPage_;
  std::map<int32_t, size_t> ruleIndex_;
  std::vector<Diagnostic> rules_;  // the first diagnostic of each code, in order found
  std::vector<std::string> results_;
  std::vector<std::string> notifications_;
};

// The commands other than check; each returns the exit status and appends its output.
int ReportLiterals(const std::vector<std::string>& literals, std::string& out);
int AnalyseValueDescription(const std::string& type, const std::string& text, std::string& out);
int AnalyseFunctionDescription(const std::string& types, const std::string& text, std::string& out);
int ReportNames(const std::vector<std::string>& names, std::string& out);
// Codes that are not numbers are a usage error (2); unknown codes make the status 1.
int ListErrors(const std::vector<std::string>& codes, std::string& out);

}  // namespace langtool
