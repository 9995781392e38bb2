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
#include <string>
#include <thread>
#include <vector>

#include "CommonMethod.h"
#include "Langtool.h"
#include "LspServer.h"
#include "Version.h"

namespace {

constexpr const char* kToolVersion = "1.0";

// Exit statuses: 0 clean, 1 faults found, 2 the tool was used wrongly or could not read.
constexpr int kUsage = 2;

bool ReadInput(const std::string& path, std::string& out) {
  if (langtool::ReadWhole(path, out)) return true;
  std::fprintf(stderr, "langtool: cannot read %s: %s\n",
               path == "-" ? "standard input" : path.c_str(), std::strerror(errno));
  return false;
}

// A text argument, or all of standard input (without its last line break) for "-".
bool TextArgument(const std::string& argument, std::string& out) {
  if (argument != "-") {
    out = argument;
    return true;
  }
  if (!ReadInput("-", out)) return false;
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
    while (start < input.size()) {
      size_t end = input.find('\n', start);
      if (end == std::string::npos) end = input.size();
      std::string line = input.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      start = end + 1;
    }
  }
  return true;
}

int Emit(int status, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), status == kUsage ? stderr : stdout);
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
  std::vector<std::string> texts;
  std::string type;
  std::string text;
  std::string types;
  std::vector<std::string> names;
  std::string statement;
  std::vector<std::string> codes;
  std::string direction;
  std::string input = "-";
  bool write = false;
  bool check = false;
  bool diff = false;
};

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
  command.add_flag("-q,--quiet", args.quiet, "No summary and no progress line on standard error");
  command.add_flag("--werror", args.werror, "Count warnings as errors in the exit status");
  command
      .add_option("--color", args.color,
                  "Colours in the text format: auto (on a terminal, unless NO_COLOR is set), "
                  "always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  command.add_flag("--no-unused", args.noUnused,
                   "Do not warn of declarations that no statement uses");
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

bool UseColour(const std::string& choice) {
  if (choice != "auto") return choice == "always";
  const char* noColour = std::getenv("NO_COLOR");
  return (noColour == nullptr || *noColour == '\0') && isatty(STDOUT_FILENO) == 1;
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
    std::fprintf(stderr, "\rlangtool: checked %zu of %zu files", done, total);
    std::fflush(stderr);
    shown_ = true;
  }
  // Clears the line, so that what is written next starts at the line's start.
  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
  }

 private:
  bool wanted_;
  bool shown_ = false;
  std::chrono::milliseconds after_{1000};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int RunCheck(const Arguments& args) {
  const langtool::OutputFormat& format = FormatNamed(args.format);
  if (format.explains == langtool::ExplainUse::Required && !args.explain) {
    std::fprintf(stderr, "langtool check: --format %s draws the trees of --explain\n", format.name);
    return kUsage;
  }
  langtool::CheckOptions options;
  options.explain = args.explain && format.explains != langtool::ExplainUse::None;
  options.explainForms = format.explainForms;
  options.unused = !args.noUnused;
  const langtool::OutputStyle style{format.colours && UseColour(args.color)};
  const unsigned jobs =
      args.jobs != 0 ? args.jobs : std::max(1u, std::thread::hardware_concurrency());
  const std::vector<langtool::InputFile> inputs = langtool::ExpandPaths(args.paths);
  langtool::SarifLog sarif;
  Progress progress(!args.quiet);
  size_t errors = 0;
  size_t warnings = 0;
  int status = 0;
  // What is written clears the progress line first, so the two never share a line.
  auto write = [&](const std::string& text) {
    progress.Clear();
    std::fwrite(text.data(), 1, text.size(), stdout);
  };
  auto deliver = [&](langtool::FileCheck& check) {
    const std::string name = check.path == "-" ? "<stdin>" : check.path;
    std::string out;
    if (!check.readFault.empty()) {
      ++errors;
      status = kUsage;
      if (format.gathers)
        sarif.AddUnreadable(name, check.readFault);
      else
        out = langtool::FormatUnreadable(name, check.readFault, format.id, style);
    } else {
      const langtool::CheckReport& report = check.report;
      errors += static_cast<size_t>(report.errors);
      warnings += static_cast<size_t>(report.warnings);
      if (report.errors > 0 || (args.werror && report.warnings > 0)) status = std::max(status, 1);
      if (format.gathers)
        sarif.Add(name, report);
      else
        langtool::WriteReport(name, report, format.id, style, write);
    }
    if (!out.empty()) write(out);
    std::fflush(stdout);
  };
  langtool::CheckFiles(inputs, options, jobs, deliver,
                       [&](size_t done, size_t total) { progress.Show(done, total); });
  progress.Clear();
  if (format.gathers) {
    const std::string log = sarif.Finish(kToolVersion);
    std::fwrite(log.data(), 1, log.size(), stdout);
  }
  if (!args.quiet)
    std::fprintf(stderr, "%s, %s, %s\n", Plural(inputs.size(), "file").c_str(),
                 Plural(errors, "error").c_str(), Plural(warnings, "warning").c_str());
  return status;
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
  if (!TextArguments(args.texts, literals)) return kUsage;
  std::string out;
  return Emit(langtool::ReportLiterals(literals, out), out);
}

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
  if (!TextArguments(args.names, list)) return kUsage;
  std::string out;
  return Emit(langtool::ReportNames(list, out), out);
}

void DeclareExpr(CLI::App& command, Arguments& args) {
  command.add_option("STATEMENT", args.statement, "A statement ended by ! (- : standard input)")
      ->required();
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

void DeclareBase64(CLI::App& command, Arguments& args) {
  command.add_option("DIRECTION", args.direction, "encode or decode")
      ->required()
      ->check(CLI::IsMember({"encode", "decode"}));
  command.add_option("FILE", args.input, "Input file (default - : standard input)");
}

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
  size_t padding = 0;
  bool wellFormed = true;
  for (char c : bytes) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      ++padding;
    } else if (padding > 0 || !LanugageV4::CCommonMethod::IsBase64(static_cast<unsigned char>(c))) {
      wellFormed = false;
    }
    clean += c;
  }
  const size_t characters = clean.size() - padding;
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
  if (bytes.empty()) {
    std::copy(kEmptyDigest, kEmptyDigest + 20, digest);
  } else if (!LanugageV4::CCommonMethod::SHA1(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size(), digest)) {
    std::fprintf(stderr, "langtool sha1: the digest failed\n");
    return 1;
  }
  std::string out;
  for (unsigned char byte : digest) out += LanugageV4::CCommonMethod::StdFormat("%02x", byte);
  return Emit(0, out + "  " + args.input + "\n");
}

void DeclareNothing(CLI::App&, Arguments&) {}

int RunLsp(const Arguments&) {
  std::ios::sync_with_stdio(false);
  return langtool::ServeLanguageProtocol(std::cin, std::cout);
}

int RunVersion(const Arguments&) {
  return Emit(0, std::string("langtool ") + kToolVersion + "\nliblanguage " +
                     LanugageV4::Version::VERSION + " (core " + LanugageV4::Version::CORE_VERION +
                     ")\n");
}

// One entry per command, in the order --help lists them: its name, its line of help,
// the arguments it takes and what it does. A new command is one more entry.
struct Command {
  const char* name;
  const char* help;
  void (*declare)(CLI::App& command, Arguments& args);
  int (*run)(const Arguments& args);
};

constexpr Command kCommands[] = {
    {"check", "Check rule files and report every fault", DeclareCheck, RunCheck},
    {"fmt", "Lay rule files out in the one layout", DeclareFmt, RunFmt},
    {"literal", "Report what the library makes of literals", DeclareLiteral, RunLiteral},
    {"valdes", "Analyse a value description for a type", DeclareValdes, RunValdes},
    {"funcdes", "Analyse a function description", DeclareFuncdes, RunFuncdes},
    {"name", "Tell whether texts may be declared as names", DeclareName, RunName},
    {"expr", "Parse one statement and explain it", DeclareExpr, RunExpr},
    {"errors", "List error codes with their messages", DeclareErrors, RunErrors},
    {"base64", "Base64-encode or decode bytes", DeclareBase64, RunBase64},
    {"sha1", "SHA-1 digest of bytes", DeclareSha1, RunSha1},
    {"lsp", "Serve rule files to an editor over standard input and output", DeclareNothing, RunLsp},
    {"version", "Show the versions of langtool and liblanguage", DeclareNothing, RunVersion},
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "langtool: checks rule files and shows what liblanguage makes of rule-language "
      "texts. Exit status: 0 clean, 1 faults found, 2 usage error or unreadable input. "
      "An argument - reads standard input; put -- before texts that begin with -."};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("langtool ") + kToolVersion + ", liblanguage " +
                                        LanugageV4::Version::VERSION);
  Arguments args;
  std::vector<CLI::App*> commands;
  for (const Command& command : kCommands) {
    commands.push_back(app.add_subcommand(command.name, command.help));
    command.declare(*commands.back(), args);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kUsage;
  }
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i]->parsed()) return kCommands[i].run(args);
  return kUsage;
}
