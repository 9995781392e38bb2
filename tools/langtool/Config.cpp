// check's settings from the command line and from langtool.toml files, read with toml++,
// and the settings in force for one file with where each came from.
#include "Config.h"

#include <fnmatch.h>
#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "frontend/Check.h"
#include "frontend/ToolCodes.h"

namespace langtool {

namespace fs = std::filesystem;

namespace {

// Turns the texts of --select, --ignore and --severity and the TOML config files into check
// options for each input file. ConfigureInputs drives the work: for each expanded path without a
// fault it asks one ConfigSet for settings. SettingsFor finds the config through ConfigFor, which
// parses it through Load and ReadConfig on first use, then merges in the command line: its select
// replaces the config's, its ignores are added, and its severities win code by code. Both sources
// pass through ParseSeverity and CheckCodePrefix, so they accept the same spellings. Failures
// travel up as false with a message in `error`.
constexpr const char* kCommandLine = "command line";

struct LevelName {
  const char* name;
  Severity severity;
};

// SeverityName and SeverityNamed both scan this table, so a level is read and printed with the
// same word. The error texts in ParseSeverity and ReadSeverityTable spell the words out separately
// and must be kept in step.
constexpr LevelName kLevels[] = {
    {"error", Severity::Error}, {"warning", Severity::Warning}, {"off", Severity::Off}};

const char* SeverityName(Severity severity) {
  for (const LevelName& level : kLevels)
    if (level.severity == severity) return level.name;
  return "";
}

// The match is exact and case-sensitive, and `out` keeps its value when no level has that name.
bool SeverityNamed(const std::string& name, Severity& out) {
  for (const LevelName& level : kLevels)
    if (name == level.name) {
      out = level.severity;
      return true;
    }
  return false;
}

// Empty text is refused, so "=off" has no valid code. Comparing characters directly keeps the
// answer independent of the locale.
bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A fault of a config file at the place of `node` (or of the file, when it has none).
class ConfigFault {
 public:
  // Both arguments are kept as references, so they must outlive this object.
  ConfigFault(const std::string& path, std::string& error) : path_(path), error_(error) {}
  // Returns false in every case, so a reader can report and fail in one return statement. Row and
  // column are raised to at least 1, so a node without a place gives FILE:1:1.
  bool At(const toml::source_region& where, const std::string& what) {
    error_ = path_ + ":" + std::to_string(std::max<toml::source_index>(where.begin.line, 1)) + ":" +
             std::to_string(std::max<toml::source_index>(where.begin.column, 1)) + ": " + what;
    return false;
  }

 private:
  const std::string& path_;
  std::string& error_;
};

// An array of strings, each passing `check` (which says why one does not).
template <typename Check>
bool ReadStrings(const toml::node& node, const std::string& key, std::vector<std::string>& out,
                 ConfigFault& fault, Check check) {
  const toml::array* array = node.as_array();
  if (array == nullptr) return fault.At(node.source(), key + " must be an array of strings");
  for (const toml::node& item : *array) {
    const auto* text = item.as_string();
    if (text == nullptr) return fault.At(item.source(), key + " must be an array of strings");
    std::string why;
    // Items are appended as they pass, so `out` still holds the earlier ones when a later one
    // fails; the callers then fail the whole read.
    if (!check(text->get(), why)) return fault.At(item.source(), why);
    out.push_back(text->get());
  }
  return true;
}

// Used for exclude, whose patterns are stored without any check of their syntax.
bool AnyText(const std::string&, std::string&) { return true; }

bool ReadSeverityTable(const toml::node& node, ConfigFile& out, ConfigFault& fault) {
  const toml::table* table = node.as_table();
  if (table == nullptr) return fault.At(node.source(), "severity must be a table of CODE = LEVEL");
  for (const auto& [key, value] : *table) {
    const auto* level = value.as_string();
    if (level == nullptr)
      return fault.At(value.source(), "a severity is \"error\", \"warning\" or \"off\"");
    std::pair<int32_t, Severity> entry;
    std::string why;
    // Joining key and value lets the command line's parser judge both: key 7006 with value "off"
    // becomes "7006=off". A fault is placed at the key, even when the level is the half that was
    // refused.
    if (!ParseSeverity(std::string(key.str()) + "=" + level->get(), entry, why))
      return fault.At(key.source(), why);
    out.severity.push_back(entry);
  }
  return true;
}

bool ReadPerFileIgnores(const toml::node& node, ConfigFile& out, ConfigFault& fault) {
  const toml::table* table = node.as_table();
  if (table == nullptr)
    return fault.At(node.source(), "per-file-ignores must be a table of GLOB = [CODES]");
  for (const auto& [key, value] : *table) {
    std::vector<std::string> codes;
    if (!ReadStrings(value, "a per-file ignore", codes, fault, CheckCodePrefix)) return false;
    out.perFileIgnores.emplace_back(std::string(key.str()), std::move(codes));
  }
  return true;
}

bool ReadTable(const toml::table& root, ConfigFile& out, ConfigFault& fault) {
  for (const auto& [key, value] : root) {
    const std::string name(key.str());
    bool ok = true;
    if (name == "select") {
      // Set even for `select = []`, which adds no prefix and so ends up in SettingsFor as an empty
      // select, meaning every warning.
      out.hasSelect = true;
      ok = ReadStrings(value, name, out.select, fault, CheckCodePrefix);
    } else if (name == "ignore") {
      ok = ReadStrings(value, name, out.ignore, fault, CheckCodePrefix);
    } else if (name == "exclude") {
      ok = ReadStrings(value, name, out.exclude, fault, AnyText);
    } else if (name == "severity") {
      ok = ReadSeverityTable(value, out, fault);
    } else if (name == "per-file-ignores") {
      ok = ReadPerFileIgnores(value, out, fault);
    } else {
      // An unknown key fails the whole read, so a misspelt setting is reported instead of being
      // silently without effect.
      return fault.At(key.source(), "unknown setting " + name +
                                        " (known: select, ignore, severity, exclude, "
                                        "per-file-ignores)");
    }
    if (!ok) return false;
  }
  return true;
}

// Works on the path's text: `..` is folded without following symlinks, and the file need not
// exist. When the absolute path cannot be made, the path as given is normalized instead of an
// exception being thrown.
fs::path Absolute(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal();
}

// A glob of a config names the file at `relative` (to the config's directory, with '/'):
// one without a slash names any file or directory of that name along the path, one with a
// slash the whole path, where `*` crosses directories.
bool GlobMatches(const std::string& glob, const fs::path& relative) {
  if (glob.find('/') != std::string::npos)
    return fnmatch(glob.c_str(), relative.generic_string().c_str(), 0) == 0;
  // Each component is tried alone, so "build" matches "src/build/a.x" through its middle part,
  // while "*.x" matches it through the file name.
  for (const fs::path& part : relative)
    if (fnmatch(glob.c_str(), part.string().c_str(), 0) == 0) return true;
  return false;
}

std::string Joined(const std::vector<Setting>& settings) {
  std::string out;
  for (const Setting& setting : settings)
    out += (out.empty() ? "" : ", ") + setting.value + " (" + setting.origin + ")";
  return out;
}

}  // namespace

// `out` is meaningful only on true: the level is stored before the code is checked, so a refused
// code can leave `out.second` changed.
bool ParseSeverity(const std::string& text, std::pair<int32_t, Severity>& out, std::string& error) {
  const size_t equals = text.find('=');
  const std::string code = text.substr(0, equals);
  // Only the first '=' splits the text, so "7006=off=x" yields the level "off=x", which no table
  // entry matches.
  const std::string level = equals == std::string::npos ? "" : text.substr(equals + 1);
  if (equals == std::string::npos || !AllDigits(code) || code.size() > 4 ||
      !SeverityNamed(level, out.second)) {
    error = "a severity is CODE=error, CODE=warning or CODE=off, not " + text;
    return false;
  }
  // The check above limits the code to four digits, so std::stoi can neither throw nor overflow.
  // Leading zeros vanish here: "0070" becomes 70.
  out.first = std::stoi(code);
  if (!LanguageFrontend::IsSilenceable(out.first)) {
    error = code + " is not one of langtool's warnings: only they have a severity to set";
    return false;
  }
  return true;
}

bool CheckCodePrefix(const std::string& text, std::string& error) {
  if (AllDigits(text) && text.size() <= 4) return true;
  error = "a code or code prefix is one to four digits, such as 7006 or 70, not " + text;
  return false;
}

bool ReadCommandLineSettings(const std::vector<std::string>& select,
                             const std::vector<std::string>& ignore,
                             const std::vector<std::string>& severity, CommandLineSettings& out,
                             std::string& error) {
  // Select and ignore prefixes are all checked before anything is written to `out`.
  for (const std::vector<std::string>* prefixes : {&select, &ignore})
    for (const std::string& prefix : *prefixes)
      if (!CheckCodePrefix(prefix, error)) return false;
  for (const std::string& text : severity) {
    std::pair<int32_t, Severity> entry;
    if (!ParseSeverity(text, entry, error)) return false;
    // Severities are appended, while select and ignore are replaced below; `config` and `isolated`
    // are left as the caller set them.
    out.severity.push_back(entry);
  }
  out.hasSelect = !select.empty();
  out.select = select;
  out.ignore = ignore;
  return true;
}

bool ReadConfig(const std::string& path, ConfigFile& out, std::string& error) {
  // Starting from an empty ConfigFile matters because the readers append to its lists. After a
  // failure it may be partly filled, and Load discards it then.
  out = ConfigFile{};
  out.path = path;
  // Made absolute first because a bare "langtool.toml" has an empty parent path, which would leave
  // the globs nothing to be relative to.
  out.directory = Absolute(path).parent_path().string();
  std::string text;
  std::string why;
  if (!ReadInputFile(path, text, why)) {
    error = path + ": cannot read: " + why;
    return false;
  }
  ConfigFault fault(path, error);
  try {
    // The parsed table lives only for this call; ReadTable copies every string it keeps into
    // `out`.
    const toml::table root = toml::parse(text, path);
    return ReadTable(root, out, fault);
  } catch (const toml::parse_error& parseError) {
    return fault.At(parseError.source(), std::string(parseError.description()));
  }
}

ConfigSet::ConfigSet(CommandLineSettings commandLine) : commandLine_(std::move(commandLine)) {}

// The returned pointer belongs to byPath_ and stays valid while this ConfigSet lives, since later
// loads add entries without moving the ConfigFile objects.
const ConfigFile* ConfigSet::Load(const std::string& path, std::string& error) {
  auto& slot = byPath_[path];
  if (slot == nullptr) {
    auto config = std::make_unique<ConfigFile>();
    if (!ReadConfig(path, *config, error)) {
      // Removes the empty slot that the lookup above created, so a failed path is not remembered
      // and a later call reads it again. `slot` dangles from here on.
      byPath_.erase(path);
      return nullptr;
    }
    slot = std::move(config);
  }
  return slot.get();
}

// Null means either no config, with `error` untouched, or a failed read, with `error` filled in;
// SettingsFor tells them apart by that text. --isolated is tested first and so wins over --config.
const ConfigFile* ConfigSet::ConfigFor(const std::string& path, std::string& note,
                                       std::string& error) {
  if (commandLine_.isolated) {
    note = "none (--isolated)";
    return nullptr;
  }
  if (!commandLine_.config.empty()) {
    note = "(--config)";
    return Load(commandLine_.config, error);
  }
  // The nearest langtool.toml in the file's directory or above it; each directory's answer
  // is remembered, so a tree of files looks at each directory once.
  const fs::path start = Absolute(path).parent_path();
  std::vector<std::string> visited;
  std::string found;
  for (fs::path directory = start;; directory = directory.parent_path()) {
    const auto known = nearestByDirectory_.find(directory.string());
    // A remembered empty string also ends the walk: it says that neither this directory nor one
    // above it has a config.
    if (known != nearestByDirectory_.end()) {
      found = known->second;
      break;
    }
    visited.push_back(directory.string());
    // With an error code, a directory that cannot be examined counts as having no config instead
    // of throwing.
    std::error_code statError;
    if (fs::is_regular_file(directory / kConfigName, statError)) {
      found = (directory / kConfigName).string();
      break;
    }
    // The root is its own parent, so this ends the climb once the root itself has been looked at.
    if (directory == directory.parent_path()) break;
  }
  // Every directory passed shares the answer. For /a/b/c/x with the config in /a, the entries for
  // /a/b/c, /a/b and /a all name /a/langtool.toml, and a later file in /a/b stops at its first
  // lookup.
  for (const std::string& directory : visited) nearestByDirectory_[directory] = found;
  if (found.empty()) {
    note = "none (no " + std::string(kConfigName) + " in " + start.string() + " or above)";
    return nullptr;
  }
  note = "(nearest to the file)";
  return Load(found, error);
}

bool ConfigSet::SettingsFor(const std::string& path, FileSettings& out, std::string& error) {
  out = FileSettings{};
  const ConfigFile* config = ConfigFor(path, out.configNote, error);
  // `error` must be empty on entry, because leftover text would make a file without a config look
  // like a failed read.
  if (config == nullptr && !error.empty()) return false;
  if (config != nullptr) {
    out.config = config->path;
    // A file outside the directory of a --config file gets a path starting with "..", and the
    // globs are matched against that.
    const fs::path relative = Absolute(path).lexically_relative(config->directory);
    // The first matching pattern is kept; exclusion is only recorded here, and ConfigureInputs
    // decides whether it applies.
    for (const std::string& glob : config->exclude)
      if (out.excludedBy.empty() && GlobMatches(glob, relative)) out.excludedBy = glob;
    if (config->hasSelect && !commandLine_.hasSelect)
      for (const std::string& prefix : config->select) out.select.push_back({prefix, config->path});
    for (const std::string& prefix : config->ignore) out.ignore.push_back({prefix, config->path});
    for (const auto& [glob, codes] : config->perFileIgnores)
      if (GlobMatches(glob, relative))
        for (const std::string& prefix : codes)
          out.ignore.push_back({prefix, config->path + ", per-file-ignores \"" + glob + "\""});
    // Written before the command line's severities, which then overwrite the same codes:
    // 7006=error here and 7006=off there leaves 7006 off.
    for (const auto& [code, severity] : config->severity) out.selection.severity[code] = severity;
  }
  if (commandLine_.hasSelect)
    for (const std::string& prefix : commandLine_.select)
      out.select.push_back({prefix, kCommandLine});
  for (const std::string& prefix : commandLine_.ignore)
    out.ignore.push_back({prefix, kCommandLine});
  for (const auto& [code, severity] : commandLine_.severity)
    out.selection.severity[code] = severity;
  // Each code's severity from the last place that set it, as the selection applies it.
  for (const auto& [code, severity] : out.selection.severity) {
    bool fromCommandLine = false;
    // The merged map no longer knows its sources, so the origin is recovered by looking for the
    // code among the command line's entries, which won if present.
    for (const auto& entry : commandLine_.severity) fromCommandLine |= entry.first == code;
    out.severity.push_back({std::to_string(code) + "=" + SeverityName(severity),
                            fromCommandLine || config == nullptr ? kCommandLine : config->path});
  }
  // The plain values are copied last, so what is printed and what the check applies come from the
  // same lists.
  for (const Setting& setting : out.select) out.selection.select.push_back(setting.value);
  for (const Setting& setting : out.ignore) out.selection.ignore.push_back(setting.value);
  return true;
}

std::string DescribeSettings(const std::string& file, const FileSettings& settings) {
  std::string out = "file: " + file + "\n";
  out += "config: " +
         (settings.config.empty() ? settings.configNote
                                  : settings.config + " " + settings.configNote) +
         "\n";
  // A matching pattern is worded as conditional because a file named directly is still checked.
  out += "excluded: " +
         (settings.excludedBy.empty() ? std::string("no")
                                      : "when found in a directory (exclude \"" +
                                            settings.excludedBy + "\", " + settings.config + ")") +
         "\n";
  out += "select: " + (settings.select.empty() ? "every warning" : Joined(settings.select)) + "\n";
  out += "ignore: " + (settings.ignore.empty() ? "none" : Joined(settings.ignore)) + "\n";
  out +=
      "severity: " + (settings.severity.empty() ? "as reported" : Joined(settings.severity)) + "\n";
  return out;
}

// On false, `out` may already hold the inputs handled before the failure and should not be used.
bool ConfigureInputs(const std::vector<std::string>& paths,
                     const std::function<std::string(const std::string&)>& nameOf,
                     const CommandLineSettings& commandLine, const CheckOptions& base,
                     ConfiguredInputs& out, std::string& error) {
  ConfigSet configs(commandLine);
  for (InputFile& input : ExpandPaths(paths)) {
    // An input with a fault skips the settings but is still passed on, so the fault is not lost.
    if (input.fault.empty()) {
      FileSettings settings;
      if (!configs.SettingsFor(nameOf(input.path), settings, error)) return false;
      if (input.foundInDirectory && !settings.excludedBy.empty()) continue;
      out.options.push_back(base);
      out.options.back().selection = settings.selection;
      // The pointer stays valid as more options are added because push_back on a deque does not
      // move existing elements; a vector would break this.
      input.options = &out.options.back();
    }
    out.files.push_back(std::move(input));
  }
  return true;
}

}  // namespace langtool
