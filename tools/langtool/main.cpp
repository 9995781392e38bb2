// langtool: checks rule files and inspects what liblanguage makes of rule-language texts.
// The command line only; the work is done by the front end and langtool's parts (Langtool.h).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Baseline.h"
#include "CodeExplanations.h"
#include "CommonMethod.h"
#include "Completion.h"
#include "Config.h"
#include "Langtool.h"
#include "LspServer.h"
#include "Streams.h"
#include "Version.h"

namespace {

// Turns a command line into one call of the front end and its outcome into an exit status. main
// lets every entry of kCommands declare its arguments into one shared Arguments object, parses,
// and runs the entry whose subcommand was given. Most commands read their text, have the front end
// fill a string and hand it to Emit, which picks the stream by the status. RunCheck instead writes
// the reports file by file as they are delivered and keeps the worst status seen.
constexpr const char* kToolVersion = "1.0";

// Exit statuses: 0 clean, 1 faults found, 2 the tool was used wrongly or could not read.
constexpr int kUsage = 2;

// Ends the line of a usage error, as the command-line parser ends its own.
constexpr const char* kHelpPointer = "Run with --help for more information.\n";

bool ReadInput(const std::string& path, std::string& out) {
  std::string fault;
  if (langtool::ReadInputFile(path, out, fault)) return true;
  std::fprintf(stderr, "langtool: cannot read %s: %s\n",
               path == "-" ? "standard input" : path.c_str(), fault.c_str());
  return false;
}

// Standard input can be read only once: a second "-" would stand for nothing.
bool NamesStandardInputOnce(const char* command, const std::vector<std::string>& arguments) {
  if (std::count(arguments.begin(), arguments.end(), "-") <= 1) return true;
  std::fprintf(stderr, "langtool %s: - (standard input) may be given only once\n", command);
  return false;
}

// A text argument, or all of standard input (without its last line break) for "-".
bool TextArgument(const std::string& argument, std::string& out) {
  if (argument != "-") {
    out = argument;
    return true;
  }
  if (!ReadInput("-", out)) return false;
  // Removes one line break, LF or CRLF: "a\r\n" becomes "a", but "a\n\n" keeps its first line
  // feed.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

// Arguments, where a lone "-" stands for the lines of standard input.
bool TextArguments(const std::vector<std::string>& arguments, std::vector<std::string>& out) {
  for (const std::string& argument : arguments) {
    if (argument != "-") {
      out.push_back(argument);
      continue;
    }
    std::string input;
    if (!ReadInput("-", input)) return false;
    size_t start = 0;
    // Empty lines count as texts, but a final line break adds none: "a\n\nb\n" gives "a", "" and
    // "b".
    while (start < input.size()) {
      size_t end = input.find('\n', start);
      if (end == std::string::npos) end = input.size();
      std::string line = input.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      // For a last line without a line break this lies beyond the input's end, which ends the
      // loop.
      start = end + 1;
    }
  }
  return true;
}

// A command's output; for a usage error (the commands' only status 2) its line and the
// pointer to the help.
int Emit(int status, const std::string& text) {
  langtool::WriteOrExit(status == kUsage ? stderr : stdout, text);
  if (status == kUsage) langtool::WriteOrExit(stderr, kHelpPointer);
  return status;
}

// What the command line gives the commands; each command binds and reads its own part.
struct Arguments {
  std::vector<std::string> paths;
  std::string format = "text";
  bool explain = false;
  unsigned jobs = 0;  // 0: as many as the machine has cores
  bool quiet = false;
  bool werror = false;
  std::string color = "auto";
  bool noUnused = false;
  std::string sarifHelpUri = langtool::kInstalledRuleFilePage;
  bool markdown = false;
  bool fix = false;
  bool diff = false;
  std::vector<std::string> texts;
  std::string type;
  std::string text;
  std::string types;
  std::vector<std::string> names;
  std::string statement;
  std::vector<std::string> codes;
  std::string direction;
  std::string input = "-";
  // Which warnings check reports, and the settings' files.
  std::vector<std::string> select;
  std::vector<std::string> ignore;
  std::vector<std::string> severity;
  std::string config;
  bool isolated = false;
  std::string stdinFilename;
  std::string baseline;
  std::string writeBaseline;
  std::string file;
  std::string shell;
  const CLI::App* tool = nullptr;  // the whole command line, for the completion scripts
  bool write = false;              // fmt -w
  bool check = false;              // fmt --check
};

// An option that may be repeated and takes a list separated by commas each time; it takes
// one argument each time, so that the paths after it stay paths.
void AddListOption(CLI::App& command, const char* name, std::vector<std::string>& values,
                   const char* help) {
  command.add_option(name, values, help)
      ->delimiter(',')
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The options that choose check's settings, which `config` takes too.
void DeclareSettings(CLI::App& command, Arguments& args) {
  AddListOption(command, "--select", args.select,
                "Report only the warnings whose codes begin with these (e.g. 70, 7004)");
  AddListOption(command, "--ignore", args.ignore,
                "Do not report the warnings whose codes begin with these");
  AddListOption(command, "--severity", args.severity,
                "Report a warning as CODE=error, CODE=warning or drop it with CODE=off");
  CLI::Option* config =
      command.add_option("--config", args.config,
                         "Read the settings from this file instead of the langtool.toml "
                         "nearest to each file");
  command.add_flag("--isolated", args.isolated, "Read no langtool.toml at all")->excludes(config);
  command.add_option("--stdin-filename", args.stdinFilename,
                     "The name of the text read from - in every output, and the path its "
                     "langtool.toml is found from");
}

// Says what went wrong with a setting, a config or a baseline, which is a usage error.
int SettingsFault(const std::string& error) {
  std::fprintf(stderr, "langtool: %s\n", error.c_str());
  return kUsage;
}

// The command line's settings; false, with `error`, for a prefix or severity that cannot be one.
bool ReadSettings(const Arguments& args, langtool::CommandLineSettings& out, std::string& error) {
  out.config = args.config;
  out.isolated = args.isolated;
  return langtool::ReadCommandLineSettings(args.select, args.ignore, args.severity, out, error);
}

// The name a checked file goes by in the output, the baseline and the search for its config.
std::string NameOf(const std::string& path, const Arguments& args) {
  if (path != "-") return path;
  return args.stdinFilename.empty() ? "<stdin>" : args.stdinFilename;
}

void DeclareCheck(CLI::App& command, Arguments& args) {
  command
      .add_option("PATH", args.paths,
                  "Rule files, directories (their *.rules files, recursively) or - for "
                  "standard input")
      ->required();
  std::string help = "Output format: ";
  std::vector<std::string> names;
  const langtool::OutputFormats formats;
  for (const langtool::OutputFormat* row = formats.begin(); row != formats.end(); ++row) {
    if (row != formats.begin()) help += row + 1 == formats.end() ? " or " : ", ";
    help += std::string(row->name) + " (" + row->help + ")";
    names.emplace_back(row->name);
  }
  command.add_option("--format", args.format, help)->check(CLI::IsMember(names));
  command.add_flag("--explain", args.explain,
                   "Also show each statement's tree, rendering, span, distributed condition "
                   "and its parts");
  command.add_option("-j,--jobs", args.jobs, "Check on N threads (default: one per core)")
      ->check(CLI::Range(1u, 1024u));
  command.add_flag("-q,--quiet", args.quiet,
                   "No summary, progress line or fixes made on standard error");
  command.add_flag("--werror", args.werror, "Count warnings as errors in the exit status");
  command
      .add_option("--color", args.color,
                  "Colours in the text format: auto (on when FORCE_COLOR is set, else on a "
                  "terminal unless NO_COLOR is set), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  command.add_flag("--no-unused", args.noUnused,
                   "Do not warn of declarations that no statement uses");
  command.add_option("--sarif-help-uri", args.sarifHelpUri,
                     "URI of the rule-file page that SARIF's rules link to, each at its "
                     "code's section (default: the installed page)");
  DeclareSettings(command, args);
  CLI::Option* baseline =
      command.add_option("--baseline", args.baseline,
                         "Report only the warnings that this baseline file does not hold");
  command
      .add_option("--write-baseline", args.writeBaseline,
                  "Record the warnings reported in this file, for --baseline")
      ->excludes(baseline);
  command.add_flag("--fix", args.fix,
                   "Make the fixes the checks offer (a misspelt name, a missing !, a number the "
                   "library reads only as (0 - N)) in the files "
                   "and report each on standard error; for - write the fixed text to standard "
                   "output and the report to standard error");
  command.add_flag("--diff", args.diff,
                   "Show the fixes --fix would make as a unified diff, writing no file");
}

// The output format called `name`; --format's check lets no other name through, and
// the first row, text, is the default.
const langtool::OutputFormat& FormatNamed(const std::string& name) {
  const langtool::OutputFormats formats;
  const langtool::OutputFormat* row =
      std::find_if(formats.begin(), formats.end(),
                   [&](const langtool::OutputFormat& f) { return name == f.name; });
  return row != formats.end() ? *row : *formats.begin();
}

bool SetAndNotEmpty(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// --color always or never decides. Under auto, FORCE_COLOR outranks NO_COLOR: it is the
// narrower wish, set for one job (a CI log that shows colours) where NO_COLOR is set for
// all of a user's programs; without either, a terminal gets colours.
bool UseColour(const std::string& choice) {
  if (choice != "auto") return choice == "always";
  if (SetAndNotEmpty("FORCE_COLOR")) return true;
  return !SetAndNotEmpty("NO_COLOR") && isatty(STDOUT_FILENO) == 1;
}

std::string Plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The progress line: on a terminal only, and only once the run has taken longer than a
// second (LANGTOOL_PROGRESS_AFTER_MS changes that wait, for the tests), so short runs
// never flash it.
class Progress {
 public:
  explicit Progress(bool wanted) : wanted_(wanted && isatty(STDERR_FILENO) == 1) {
    const char* after = std::getenv("LANGTOOL_PROGRESS_AFTER_MS");
    if (after != nullptr) after_ = std::chrono::milliseconds(std::atol(after));
  }
  void Show(size_t done, size_t total) {
    if (!wanted_ || std::chrono::steady_clock::now() - start_ < after_) return;
    langtool::WriteOrExit(stderr, "\rlangtool: checked " + std::to_string(done) + " of " +
                                      std::to_string(total) + " files");
    shown_ = true;
  }
  // Clears the line, so that what is written next starts at the line's start.
  void Clear() {
    if (!shown_) return;
    langtool::WriteOrExit(stderr, "\r\033[K");
    shown_ = false;
  }

 private:
  bool wanted_;
  bool shown_ = false;
  std::chrono::milliseconds after_{1000};
  // The wait counts from the construction of the object, so it must be created just before the
  // work starts.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int RunCheck(const Arguments& args) {
  if (!NamesStandardInputOnce("check", args.paths)) return kUsage;
  const langtool::OutputFormat& format = FormatNamed(args.format);
  if (format.explains == langtool::ExplainUse::Required && !args.explain) {
    std::fprintf(stderr, "langtool check: --format %s draws the trees of --explain\n%s",
                 format.name, kHelpPointer);
    return kUsage;
  }
  const bool fixing = args.fix || args.diff;
  if (args.diff && (args.explain || format.id != langtool::Format::Text)) {
    std::fprintf(stderr, "langtool check: --diff shows the fixes alone, without a report\n");
    return kUsage;
  }
  const bool fixedToOutput =
      args.fix && !args.diff && std::count(args.paths.begin(), args.paths.end(), "-") > 0;
  if (fixedToOutput && args.paths.size() > 1) {
    std::fprintf(stderr,
                 "langtool check: --fix writes the text of - to standard output, so - "
                 "must be the only PATH\n");
    return kUsage;
  }
  // With the fixed text on standard output, the report goes to standard error.
  FILE* const reportStream = fixedToOutput ? stderr : stdout;
  langtool::CheckOptions options;
  options.explain = args.explain && format.explains != langtool::ExplainUse::None;
  options.explainForms = format.explainForms;
  options.unused = !args.noUnused;
  const langtool::OutputStyle style{format.colours && UseColour(args.color)};
  const unsigned jobs =
      args.jobs != 0 ? args.jobs : std::max(1u, std::thread::hardware_concurrency());
  langtool::CommandLineSettings commandLine;
  std::string error;
  if (!ReadSettings(args, commandLine, error)) return SettingsFault(error);
  langtool::Baseline baseline;
  if (!args.baseline.empty() && !langtool::ReadBaselineFile(args.baseline, baseline, error))
    return SettingsFault(error);
  langtool::ConfiguredInputs configured;
  if (!langtool::ConfigureInputs(
          args.paths, [&](const std::string& path) { return NameOf(path, args); }, commandLine,
          options, configured, error))
    return SettingsFault(error);
  const std::vector<langtool::InputFile>& inputs = configured.files;
  langtool::Baseline written;
  langtool::SarifLog sarif(args.sarifHelpUri);
  Progress progress(!args.quiet);
  size_t errors = 0;
  size_t warnings = 0;
  size_t fixes = 0;
  int status = 0;
  // What is written clears the progress line first, so the two never share a line.
  auto write = [&](const std::string& text) {
    progress.Clear();
    langtool::WriteOrExit(reportStream, text);
  };
  auto deliver = [&](langtool::FileCheck& check) {
    const std::string name = NameOf(check.path, args);
    std::string out;
    if (!check.readFault.empty()) {
      ++errors;
      status = kUsage;
      if (format.gathers)
        sarif.AddUnreadable(name, check.readFault);
      else
        out = langtool::FormatUnreadable(name, check.readFault, format.id, style);
    } else {
      if (fixing) {
        const langtool::FixOutput fixed =
            langtool::FinishFix(check.path, name, check.fixed, args.diff);
        progress.Clear();
        if (fixed.fault.empty()) {
          fixes += check.fixed.made.size();
          if (!args.quiet) langtool::WriteOrExit(stderr, fixed.notes);
        } else {
          // The file keeps its text, so the report is of that text.
          std::fprintf(stderr, "langtool: %s\n", fixed.fault.c_str());
          status = kUsage;
          check.report = langtool::CheckRules(check.fixed.before, options);
        }
        langtool::WriteOrExit(stdout, fixed.out);
        if (!check.fixed.made.empty() && args.diff) status = std::max(status, 1);
      }
      langtool::CheckReport& report = check.report;
      if (!args.baseline.empty()) baseline.Filter(name, report);
      if (!args.writeBaseline.empty()) written.Record(name, report);
      errors += static_cast<size_t>(report.errors);
      warnings += static_cast<size_t>(report.warnings);
      if (report.errors > 0 || (args.werror && report.warnings > 0)) status = std::max(status, 1);
      if (format.gathers)
        sarif.Add(name, report);
      else if (!args.diff)
        langtool::WriteReport(name, report, format.id, style, write);
    }
    if (!out.empty()) write(out);
    langtool::FlushOrExit(stdout);
  };
  auto show = [&](size_t done, size_t total) { progress.Show(done, total); };
  if (fixing)
    langtool::ExamineFiles(
        inputs, jobs,
        [&](langtool::FileCheck& check, const std::string& text, const langtool::InputFile& input) {
          check.fixed = langtool::FixText(text, langtool::OptionsOf(input, options), check.report);
          // A file without fixes waiting for its turn need not hold its text twice; that
          // of standard input is written back whole.
          if (check.fixed.made.empty() && check.path != "-") {
            check.fixed.before = std::string();
            check.fixed.after = std::string();
          }
        },
        deliver, show);
  else
    langtool::CheckFiles(inputs, options, jobs, deliver, show);
  progress.Clear();
  if (format.gathers) {
    langtool::WriteOrExit(reportStream, sarif.Finish(kToolVersion));
  }
  // The summary follows the whole report, never part of it.
  langtool::FlushOrExit(stdout);
  if (!args.quiet) {
    std::string fixNote;
    if (fixing)
      fixNote = ", " + std::to_string(fixes) + (fixes == 1 ? " fix" : " fixes") +
                (args.diff ? " to make" : " made");
    langtool::WriteOrExit(stderr, Plural(inputs.size(), "file") + ", " + Plural(errors, "error") +
                                      ", " + Plural(warnings, "warning") + fixNote + "\n");
  }
  if (!args.writeBaseline.empty() &&
      !langtool::WriteBaselineFile(args.writeBaseline, written, error))
    return SettingsFault(error);
  return status;
}

void DeclareConfig(CLI::App& command, Arguments& args) {
  command.add_option("FILE", args.file, "The rule file (- : the file of --stdin-filename)")
      ->required();
  DeclareSettings(command, args);
}

int RunConfig(const Arguments& args) {
  langtool::CommandLineSettings commandLine;
  std::string error;
  if (!ReadSettings(args, commandLine, error)) return SettingsFault(error);
  langtool::ConfigSet configs(commandLine);
  langtool::FileSettings settings;
  const std::string name = NameOf(args.file, args);
  if (!configs.SettingsFor(name, settings, error)) return SettingsFault(error);
  return Emit(0, langtool::DescribeSettings(name, settings));
}

void DeclareFmt(CLI::App& command, Arguments& args) {
  command
      .add_option("PATH", args.paths,
                  "Rule files, directories (their *.rules files, recursively) or - for "
                  "standard input")
      ->required();
  CLI::Option* write =
      command.add_flag("-w,--write", args.write,
                       "Rewrite each file that changes in place (through a temporary file and a "
                       "rename, its mode kept) instead of printing it");
  CLI::Option* check = command.add_flag(
      "--check", args.check,
      "Print nothing but the names of the files that would change; exit status 1 if any "
      "would, or has lines left as written");
  CLI::Option* diff =
      command.add_flag("--diff", args.diff, "Print the change as a unified diff instead");
  write->excludes(check)->excludes(diff);
  check->excludes(diff);
  command.add_option("-j,--jobs", args.jobs, "Format on N threads (default: one per core)")
      ->check(CLI::Range(1u, 1024u));
}

int RunFmt(const Arguments& args) {
  if (!NamesStandardInputOnce("fmt", args.paths)) return kUsage;
  langtool::FmtMode mode = langtool::FmtMode::Print;
  if (args.write) mode = langtool::FmtMode::Write;
  if (args.check) mode = langtool::FmtMode::Check;
  if (args.diff) mode = langtool::FmtMode::Diff;
  const unsigned jobs =
      args.jobs != 0 ? args.jobs : std::max(1u, std::thread::hardware_concurrency());
  return langtool::FormatFiles(langtool::ExpandPaths(args.paths), mode, jobs);
}

void DeclareLiteral(CLI::App& command, Arguments& args) {
  command.add_option("TEXT", args.texts,
                     "Literal texts (none: a default list; - : one per line "
                     "of standard input)");
}

int RunLiteral(const Arguments& args) {
  std::vector<std::string> literals;
  if (!NamesStandardInputOnce("literal", args.texts) || !TextArguments(args.texts, literals))
    return kUsage;
  std::string out;
  return Emit(langtool::ReportLiterals(literals, out), out);
}

// Positional arguments are filled in the order they are declared: TYPE has to come before TEXT.
void DeclareValdes(CLI::App& command, Arguments& args) {
  command.add_option("TYPE", args.type, "Data type: bool, int8 .. double, string")->required();
  command.add_option("TEXT", args.text, "The description, e.g. \"[0, 100)\" (- : standard input)")
      ->required();
}

int RunValdes(const Arguments& args) {
  std::string description;
  if (!TextArgument(args.text, description)) return kUsage;
  std::string out;
  return Emit(langtool::AnalyseValueDescription(args.type, description, out), out);
}

void DeclareFuncdes(CLI::App& command, Arguments& args) {
  command.add_option("TYPES", args.types, "Parameter types separated by commas (\"\" for none)")
      ->required();
  command
      .add_option("TEXT", args.text,
                  "The description, e.g. \"{1, 2};[0, 100]\" (- : standard "
                  "input)")
      ->required();
}

int RunFuncdes(const Arguments& args) {
  std::string description;
  if (!TextArgument(args.text, description)) return kUsage;
  std::string out;
  return Emit(langtool::AnalyseFunctionDescription(args.types, description, out), out);
}

void DeclareName(CLI::App& command, Arguments& args) {
  command.add_option("TEXT", args.names, "Names to test (- : one per line of standard input)")
      ->required();
}

int RunName(const Arguments& args) {
  std::vector<std::string> list;
  if (!NamesStandardInputOnce("name", args.names) || !TextArguments(args.names, list))
    return kUsage;
  std::string out;
  return Emit(langtool::ReportNames(list, out), out);
}

void DeclareExpr(CLI::App& command, Arguments& args) {
  command.add_option("STATEMENT", args.statement, "A statement ended by ! (- : standard input)")
      ->required();
  // Offers fewer formats than check does, though it fills the same field.
  command
      .add_option("--format", args.format,
                  "Output format: text, or dot (the tree as a Graphviz graph)")
      ->check(CLI::IsMember({"text", "dot"}));
}

int RunExpr(const Arguments& args) {
  std::string source;
  if (!TextArgument(args.statement, source)) return kUsage;
  const langtool::CheckReport report = langtool::ExplainStatement(source);
  return Emit(report.errors > 0 ? 1 : 0,
              langtool::FormatReport("expr", report, FormatNamed(args.format).id));
}

void DeclareErrors(CLI::App& command, Arguments& args) {
  command.add_option("CODE", args.codes, "Codes to show (none: all)");
}

int RunErrors(const Arguments& args) {
  std::string out;
  return Emit(langtool::ListErrors(args.codes, out), out);
}

void DeclareExplain(CLI::App& command, Arguments& args) {
  command.add_option("CODE", args.codes, "Codes to explain (none: all)");
  command.add_flag("--markdown", args.markdown,
                   "Print the sections of the rule-file page instead of text");
}

int RunExplain(const Arguments& args) {
  std::string out;
  return Emit(langtool::ExplainCodes(args.codes, args.markdown, out), out);
}

void DeclareBase64(CLI::App& command, Arguments& args) {
  command.add_option("DIRECTION", args.direction, "encode or decode")
      ->required()
      ->check(CLI::IsMember({"encode", "decode"}));
  command.add_option("FILE", args.input, "Input file (default - : standard input)");
}

// Encoding ends its output with a line break for the terminal; decoding writes the bytes and
// nothing else, so the result can go straight into a file.
int RunBase64(const Arguments& args) {
  std::string bytes;
  if (!ReadInput(args.input, bytes)) return kUsage;
  if (args.direction == "encode") {
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    return Emit(0, LanugageV4::CCommonMethod::ToBase64String(data) + "\n");
  }
  // The library stops decoding at the first character outside the alphabet, padding
  // included, so text after it would be dropped without a word: refuse such input.
  std::string clean;
  // Counts the "=" signs, which stay in `clean` as well, so the checks below can look at the
  // length with and without them.
  size_t padding = 0;
  bool wellFormed = true;
  for (char c : bytes) {
    // Blanks and line breaks are skipped, so wrapped Base64 text is accepted.
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      ++padding;
    } else if (padding > 0 || !LanugageV4::CCommonMethod::IsBase64(static_cast<unsigned char>(c))) {
      wellFormed = false;
    }
    clean += c;
  }
  const size_t characters = clean.size() - padding;
  // One character left over carries 6 bits, too few for a byte, so 5 characters are refused.
  // Padding may be left out, but when present it must fill a group of four: "QUI" and "QUI=" pass,
  // "QQ=" does not.
  if (!wellFormed || padding > 2 || characters % 4 == 1 || (padding > 0 && clean.size() % 4 != 0)) {
    std::fprintf(stderr, "langtool base64: not Base64 text\n");
    return 1;
  }
  const std::vector<unsigned char> data = LanugageV4::CCommonMethod::FromBase64String(clean);
  return Emit(0, std::string(data.begin(), data.end()));
}

void DeclareSha1(CLI::App& command, Arguments& args) {
  command.add_option("FILE", args.input, "Input file (default - : standard input)");
}

int RunSha1(const Arguments& args) {
  std::string bytes;
  if (!ReadInput(args.input, bytes)) return kUsage;
  unsigned char digest[20] = {};
  // The library refuses an empty input; its digest is a known constant.
  static const unsigned char kEmptyDigest[20] = {0xda, 0x39, 0xa3, 0xee, 0x5e, 0x6b, 0x4b,
                                                 0x0d, 0x32, 0x55, 0xbf, 0xef, 0x95, 0x60,
                                                 0x18, 0x90, 0xaf, 0xd8, 0x07, 0x09};
  // The digest of nothing is copied in so that an empty file gives a result like any other.
  if (bytes.empty()) {
    std::copy(kEmptyDigest, kEmptyDigest + 20, digest);
  } else if (!LanugageV4::CCommonMethod::SHA1(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size(), digest)) {
    std::fprintf(stderr, "langtool sha1: the digest failed\n");
    return 1;
  }
  std::string out;
  // Two digits per byte keep leading zeros: 0x09 gives "09", and 20 bytes give 40 digits.
  for (unsigned char byte : digest) out += LanugageV4::CCommonMethod::StdFormat("%02x", byte);
  // The digest, two spaces and the name make the line layout of sha1sum; standard input appears as
  // "-".
  return Emit(0, out + "  " + args.input + "\n");
}

// Lets commands without arguments fill the `declare` slot, which main calls without testing it for
// null.
void DeclareNothing(CLI::App&, Arguments&) {}

int RunLsp(const Arguments&) {
  std::ios::sync_with_stdio(false);
  // An answer that cannot be written ends the session: the client would wait for it.
  langtool::CheckedStreamBuffer answers(stdout);
  std::ostream out(&answers);
  return langtool::ServeLanguageProtocol(std::cin, out);
}

int RunVersion(const Arguments&) {
  return Emit(0, std::string("langtool ") + kToolVersion + "\nliblanguage " +
                     LanugageV4::Version::VERSION + " (core " + LanugageV4::Version::CORE_VERION +
                     ")\n");
}

void DeclareCompletion(CLI::App& command, Arguments& args) {
  const std::vector<std::string> shells(std::begin(langtool::kCompletionShells),
                                        std::end(langtool::kCompletionShells));
  command.add_option("SHELL", args.shell, "The shell: bash, zsh or fish")
      ->required()
      ->check(CLI::IsMember(shells));
}

int RunCompletion(const Arguments& args) {
  return Emit(0, langtool::CompletionScript(*args.tool, args.shell));
}

// One entry per command, in the order --help lists them: its name, its line of help,
// the arguments it takes and what it does. A new command is one more entry.
struct Command {
  const char* name;
  const char* help;
  // Called for every command before parsing, so that --help knows all arguments.
  void (*declare)(CLI::App& command, Arguments& args);
  // Called for the chosen command alone, after parsing; its result is the exit status of the
  // process.
  int (*run)(const Arguments& args);
};

constexpr Command kCommands[] = {
    {"check", "Check rule files and report every fault", DeclareCheck, RunCheck},
    {"config", "Show the settings check applies to a file and where each comes from", DeclareConfig,
     RunConfig},
    {"fmt", "Lay rule files out in the one layout", DeclareFmt, RunFmt},
    {"literal", "Report what the library makes of literals", DeclareLiteral, RunLiteral},
    {"valdes", "Analyse a value description for a type", DeclareValdes, RunValdes},
    {"funcdes", "Analyse a function description", DeclareFuncdes, RunFuncdes},
    {"name", "Tell whether texts may be declared as names", DeclareName, RunName},
    {"expr", "Parse one statement and explain it", DeclareExpr, RunExpr},
    {"errors", "List error codes with their messages", DeclareErrors, RunErrors},
    {"explain", "Explain codes: what each means, a rule file that gets it, how to fix it",
     DeclareExplain, RunExplain},
    {"base64", "Base64-encode or decode bytes", DeclareBase64, RunBase64},
    {"sha1", "SHA-1 digest of bytes", DeclareSha1, RunSha1},
    {"lsp", "Serve rule files to an editor over standard input and output", DeclareNothing, RunLsp},
    {"version", "Show the versions of langtool and liblanguage", DeclareNothing, RunVersion},
    {"completion", "Print a completion script for bash, zsh or fish", DeclareCompletion,
     RunCompletion},
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "langtool: checks rule files and shows what liblanguage makes of rule-language "
      "texts. Exit status: 0 clean, 1 faults found, 2 usage error, unreadable input or a "
      "bad langtool.toml or baseline. "
      "An argument - reads standard input; put -- before texts that begin with -."};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("langtool ") + kToolVersion + ", liblanguage " +
                                        LanugageV4::Version::VERSION);
  Arguments args;
  args.tool = &app;
  std::vector<CLI::App*> commands;
  for (const Command& command : kCommands) {
    commands.push_back(app.add_subcommand(command.name, command.help));
    command.declare(*commands.back(), args);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Gathered first, so that writing them is checked as every other write.
    std::ostringstream out;
    std::ostringstream err;
    const int status = app.exit(error, out, err);
    langtool::WriteOrExit(stdout, out.str());
    langtool::WriteOrExit(stderr, err.str());
    return langtool::FinishOutput(status == 0 ? 0 : kUsage);
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    if (!commands[i]->parsed()) continue;
    try {
      return langtool::FinishOutput(kCommands[i].run(args));
    } catch (const std::bad_alloc&) {
      // Standard input through a pipe, an output of millions of lines: what does not
      // fit is refused in words, not by an abort.
      langtool::WriteOrExit(stderr,
                            std::string("langtool ") + kCommands[i].name + ": not enough memory\n");
      return kUsage;
    }
  }
  return kUsage;
}
