// check's settings: the command line's selection of warnings, the langtool.toml found by
// walking up from each checked file, and the settings in force for one file with where
// each came from (what `langtool config` prints and what check applies).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Langtool.h"
#include "frontend/Suppression.h"

namespace langtool {

using LanguageFrontend::CodeSelection;
using LanguageFrontend::Severity;

// The name of the file that configures the files of its directory and those below it.
constexpr const char* kConfigName = "langtool.toml";

// One setting's value and where it came from ("command line", a config's path, ...).
struct Setting {
  std::string value;
  std::string origin;
};

// A langtool.toml as read: its settings, its place, and what was written where.
struct ConfigFile {
  std::string path;       // as found or given
  std::string directory;  // absolute: the globs are relative to it
  bool hasSelect = false;
  std::vector<std::string> select;
  std::vector<std::string> ignore;
  std::vector<std::pair<int32_t, Severity>> severity;
  std::vector<std::string> exclude;
  std::vector<std::pair<std::string, std::vector<std::string>>> perFileIgnores;
};

// Reads the langtool.toml at `path`. False, with `error` as `FILE:ROW:COLUMN: what`, for
// a file that cannot be read, is not TOML, or holds a key or value check does not know.
[[nodiscard]] bool ReadConfig(const std::string& path, ConfigFile& out, std::string& error);

// What the command line says about the settings.
struct CommandLineSettings {
  bool hasSelect = false;
  std::vector<std::string> select;
  std::vector<std::string> ignore;
  std::vector<std::pair<int32_t, Severity>> severity;
  std::string config;     // --config: this file for every checked file
  bool isolated = false;  // --isolated: no config file at all
};

// Reads `CODE=error|warning|off`; false, with `error` saying why, for any other text or a
// code that is not one of langtool's warnings.
[[nodiscard]] bool ParseSeverity(const std::string& text, std::pair<int32_t, Severity>& out,
                                 std::string& error);
// A code prefix of --select or --ignore is decimal digits; false with `error` otherwise.
[[nodiscard]] bool CheckCodePrefix(const std::string& text, std::string& error);
// The selection of the command line's --select, --ignore and --severity into `out`; false,
// with `error` saying why, for a prefix or severity that cannot be one.
[[nodiscard]] bool ReadCommandLineSettings(const std::vector<std::string>& select,
                                           const std::vector<std::string>& ignore,
                                           const std::vector<std::string>& severity,
                                           CommandLineSettings& out, std::string& error);

// The settings in force for one file, each with its origin.
struct FileSettings {
  std::string config;           // the config file's path, or empty
  std::string configNote;       // how it was chosen, or why there is none
  std::string excludedBy;       // the exclude pattern that matches the file, or empty
  std::vector<Setting> select;  // empty: every warning
  std::vector<Setting> ignore;
  std::vector<Setting> severity;  // CODE=LEVEL
  CodeSelection selection;        // all of the above, as the check applies it
};

// The config files of one run, each read once: the configs of all the files of a run are
// read before any is checked, so nothing is checked under a half-read config.
class ConfigSet {
 public:
  explicit ConfigSet(CommandLineSettings commandLine);
  ConfigSet(const ConfigSet&) = delete;
  ConfigSet& operator=(const ConfigSet&) = delete;

  // The settings for the file at `path` (a file name; "-" is named by the caller). False,
  // with `error` as ReadConfig gives it, when its config cannot be read.
  [[nodiscard]] bool SettingsFor(const std::string& path, FileSettings& out, std::string& error);

 private:
  const ConfigFile* ConfigFor(const std::string& path, std::string& note, std::string& error);
  const ConfigFile* Load(const std::string& path, std::string& error);
  CommandLineSettings commandLine_;
  std::map<std::string, std::unique_ptr<ConfigFile>> byPath_;
  std::map<std::string, std::string> nearestByDirectory_;  // "" for none
};

// The settings as `langtool config` prints them, one per line.
[[nodiscard]] std::string DescribeSettings(const std::string& file, const FileSettings& settings);

// The files of a run, each with the options of its settings, which `options` holds.
struct ConfiguredInputs {
  ConfiguredInputs() = default;
  ConfiguredInputs(const ConfiguredInputs&) = delete;  // the files point into `options`
  ConfiguredInputs& operator=(const ConfiguredInputs&) = delete;
  std::deque<CheckOptions> options;
  std::vector<InputFile> files;
};

// The paths expanded (ExpandPaths) and each file given `base` with the selection of its
// settings, found from the name `nameOf` gives its path. Every config is read before any
// file is checked, and a file a config excludes is dropped when it was found in a
// directory. False, with `error` as ReadConfig gives it, when a config cannot be read.
[[nodiscard]] bool ConfigureInputs(const std::vector<std::string>& paths,
                                   const std::function<std::string(const std::string&)>& nameOf,
                                   const CommandLineSettings& commandLine, const CheckOptions& base,
                                   ConfiguredInputs& out, std::string& error);

}  // namespace langtool
