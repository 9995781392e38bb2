// langtool: checks rule files and inspects what liblanguage makes of rule-language texts.
// The command line only; the work is done by the front end (Frontend.h).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "Frontend.h"
#include "Version.h"

namespace {

constexpr const char* kToolVersion = "1.0";

// Exit statuses: 0 clean, 1 faults found, 2 the tool was used wrongly or could not read.
constexpr int kUsage = 2;

// Reads a file, or standard input for "-". False (with errno kept) when it cannot.
bool ReadAll(const std::string& path, std::string& out) {
  FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
  const bool ok = !std::ferror(file);
  const int error = errno;
  if (file != stdin) std::fclose(file);
  errno = error;
  return ok;
}

bool ReadInput(const std::string& path, std::string& out) {
  if (ReadAll(path, out)) return true;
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "langtool: checks rule files and shows what liblanguage makes of rule-language "
      "texts. Exit status: 0 clean, 1 faults found, 2 usage error or unreadable input. "
      "An argument - reads standard input; put -- before texts that begin with -."};
  app.require_subcommand(1);

  std::string file;
  std::string format = "text";
  bool explain = false;
  CLI::App* check = app.add_subcommand("check", "Check a rule file and report every fault");
  check->add_option("FILE", file, "The rule file, or - for standard input")->required();
  check
      ->add_option("--format", format,
                   "Output format: text (FILE:ROW:POS: level: CODE ...) "
                   "or json (one object per line)")
      ->check(CLI::IsMember({"text", "json"}));
  check->add_flag("--explain", explain,
                  "Also show each statement's tree, rendering, span, distributed condition "
                  "and its parts");

  std::vector<std::string> texts;
  CLI::App* literal = app.add_subcommand("literal", "Report what the library makes of literals");
  literal->add_option("TEXT", texts,
                      "Literal texts (none: a default list; - : one per line "
                      "of standard input)");

  std::string type;
  std::string text;
  CLI::App* valdes = app.add_subcommand("valdes", "Analyse a value description for a type");
  valdes->add_option("TYPE", type, "Data type: bool, int8 .. double, string")->required();
  valdes->add_option("TEXT", text, "The description, e.g. \"[0, 100)\" (- : standard input)")
      ->required();

  std::string types;
  CLI::App* funcdes = app.add_subcommand("funcdes", "Analyse a function description");
  funcdes->add_option("TYPES", types, "Parameter types separated by commas (\"\" for none)")
      ->required();
  funcdes
      ->add_option("TEXT", text,
                   "The description, e.g. \"{1, 2};[0, 100]\" (- : standard "
                   "input)")
      ->required();

  std::vector<std::string> names;
  CLI::App* name = app.add_subcommand("name", "Tell whether texts may be declared as names");
  name->add_option("TEXT", names, "Names to test (- : one per line of standard input)")->required();

  std::string statement;
  CLI::App* expr = app.add_subcommand("expr", "Parse one statement and explain it");
  expr->add_option("STATEMENT", statement, "A statement ended by ! (- : standard input)")
      ->required();

  std::vector<std::string> codes;
  CLI::App* errors = app.add_subcommand("errors", "List error codes with their messages");
  errors->add_option("CODE", codes, "Codes to show (none: all)");

  std::string direction;
  std::string input = "-";
  CLI::App* base64 = app.add_subcommand("base64", "Base64-encode or decode bytes");
  base64->add_option("DIRECTION", direction, "encode or decode")
      ->required()
      ->check(CLI::IsMember({"encode", "decode"}));
  base64->add_option("FILE", input, "Input file (default - : standard input)");

  CLI::App* sha1 = app.add_subcommand("sha1", "SHA-1 digest of bytes");
  sha1->add_option("FILE", input, "Input file (default - : standard input)");

  CLI::App* version =
      app.add_subcommand("version", "Show the versions of langtool and liblanguage");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kUsage;
  }

  std::string out;
  if (check->parsed()) {
    std::string content;
    if (!ReadInput(file, content)) return kUsage;
    langtool::CheckOptions options;
    options.explain = explain;
    const langtool::CheckReport report = langtool::CheckRules(content, options);
    out =
        langtool::FormatReport(file == "-" ? "<stdin>" : file, report,
                               format == "json" ? langtool::Format::Json : langtool::Format::Text);
    return Emit(report.errors > 0 ? 1 : 0, out);
  }
  if (literal->parsed()) {
    std::vector<std::string> literals;
    if (!TextArguments(texts, literals)) return kUsage;
    return Emit(langtool::LiteralReport(literals, out), out);
  }
  if (valdes->parsed()) {
    std::string description;
    if (!TextArgument(text, description)) return kUsage;
    return Emit(langtool::ValueDescription(type, description, out), out);
  }
  if (funcdes->parsed()) {
    std::string description;
    if (!TextArgument(text, description)) return kUsage;
    return Emit(langtool::FunctionDescription(types, description, out), out);
  }
  if (name->parsed()) {
    std::vector<std::string> list;
    if (!TextArguments(names, list)) return kUsage;
    return Emit(langtool::NameReport(list, out), out);
  }
  if (expr->parsed()) {
    std::string source;
    if (!TextArgument(statement, source)) return kUsage;
    const langtool::CheckReport report = langtool::ExplainStatement(source);
    out = langtool::FormatReport("expr", report, langtool::Format::Text);
    return Emit(report.errors > 0 ? 1 : 0, out);
  }
  if (errors->parsed()) return Emit(langtool::ErrorList(codes, out), out);
  if (base64->parsed()) {
    std::string bytes;
    if (!ReadInput(input, bytes)) return kUsage;
    if (direction == "encode") {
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
      } else if (padding > 0 ||
                 !LanugageV4::CCommonMethod::IsBase64(static_cast<unsigned char>(c))) {
        wellFormed = false;
      }
      clean += c;
    }
    const size_t characters = clean.size() - padding;
    if (!wellFormed || padding > 2 || characters % 4 == 1 ||
        (padding > 0 && clean.size() % 4 != 0)) {
      std::fprintf(stderr, "langtool base64: not Base64 text\n");
      return 1;
    }
    const std::vector<unsigned char> data = LanugageV4::CCommonMethod::FromBase64String(clean);
    return Emit(0, std::string(data.begin(), data.end()));
  }
  if (sha1->parsed()) {
    std::string bytes;
    if (!ReadInput(input, bytes)) return kUsage;
    unsigned char digest[20] = {};
    // The library refuses an empty input; its digest is a known constant.
    static const unsigned char kEmptyDigest[20] = {0xda, 0x39, 0xa3, 0xee, 0x5e, 0x6b, 0x4b,
                                                   0x0d, 0x32, 0x55, 0xbf, 0xef, 0x95, 0x60,
                                                   0x18, 0x90, 0xaf, 0xd8, 0x07, 0x09};
    if (bytes.empty()) {
      std::copy(kEmptyDigest, kEmptyDigest + 20, digest);
    } else if (!LanugageV4::CCommonMethod::SHA1(
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest)) {
      std::fprintf(stderr, "langtool sha1: the digest failed\n");
      return 1;
    }
    for (unsigned char byte : digest) out += LanugageV4::CCommonMethod::StdFormat("%02x", byte);
    return Emit(0, out + "  " + input + "\n");
  }
  if (version->parsed()) {
    return Emit(0, std::string("langtool ") + kToolVersion + "\nliblanguage " +
                       LanugageV4::Version::VERSION + " (core " + LanugageV4::Version::CORE_VERION +
                       ")\n");
  }
  return kUsage;
}
