// The baseline of check as a JSON file: each known warning's file, code, fingerprint and
// how many such a file had.
#include "Baseline.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Langtool.h"
#include "Rewrite.h"

namespace langtool {

namespace {

using LanguageFrontend::CheckReport;
using LanguageFrontend::Diagnostic;
using LanugageV4::CompileLogLevel;

// Keeps known warnings out of a check's result by counting them per file, code and fingerprint.
// Record adds a report's warnings to the counts, Text and Read carry them to JSON and back, and
// Filter later removes as many matching warnings from a fresh report. File names pass through
// FileKey on each of these ways in, so that keys made in different runs meet. The two file
// functions at the end add the disk access and put the path into the error text.
constexpr int kBaselineVersion = 1;

// The one spelling of a file's name in a baseline: `./a.rules` and `a.rules` are one file.
std::string FileKey(const std::string& file) {
  // Works on the text alone and does not ask the disk: `rules/../a.rules` becomes `a.rules`, but a
  // relative and an absolute path to one file stay two keys.
  return std::filesystem::path(file).lexically_normal().generic_string();
}

// Record and Filter share this test, so an error is neither recorded nor held back.
bool IsRecorded(const Diagnostic& diagnostic) {
  return diagnostic.level == CompileLogLevel::Warning;
}

}  // namespace

void Baseline::Record(const std::string& file, const CheckReport& report) {
  const std::string key = FileKey(file);
  for (const Diagnostic& diagnostic : report.diagnostics)
    if (IsRecorded(diagnostic)) ++counts_[{key, diagnostic.code, diagnostic.fingerprint}];
}

std::string Baseline::Text() const {
  // Made an array from the start, so that an empty baseline is written as [] and not as null,
  // which Read would refuse.
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [key, count] : counts_)
    entries.push_back({{"file", std::get<0>(key)},
                       {"code", std::get<1>(key)},
                       {"fingerprint", std::get<2>(key)},
                       {"count", count}});
  const nlohmann::json root = {{"version", kBaselineVersion}, {"warnings", entries}};
  return root.dump(2) + "\n";
}

bool Baseline::Read(const std::string& text, std::string& error) {
  counts_.clear();
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not JSON";
    return false;
  }
  // The object test must come first, since value() throws on anything else. A missing version
  // reads as 0 and is refused.
  if (!root.is_object() || root.value("version", 0) != kBaselineVersion ||
      !root.contains("warnings") || !root["warnings"].is_array()) {
    error = "not a langtool baseline of version 1 (an object with \"version\" and \"warnings\")";
    return false;
  }
  size_t index = 0;
  for (const nlohmann::json& entry : root["warnings"]) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string() ||
        !entry.contains("code") || !entry["code"].is_number_integer() ||
        !entry.contains("fingerprint") || !entry["fingerprint"].is_string() ||
        !entry.contains("count") || !entry["count"].is_number_unsigned()) {
      error = "warning " + std::to_string(index) +
              " is not an object of file, code, fingerprint and count";
      return false;
    }
    // Adds instead of assigning: entries for `./a.rules` with count 1 and `a.rules` with count 2
    // make one key with 3.
    counts_[{FileKey(entry["file"].get<std::string>()), entry["code"].get<int32_t>(),
             entry["fingerprint"].get<std::string>()}] += entry["count"].get<size_t>();
    ++index;
  }
  return true;
}

void Baseline::Filter(const std::string& file, CheckReport& report) const {
  const std::string key = FileKey(file);
  std::map<Key, size_t> left;
  std::vector<Diagnostic> kept;
  report.errors = 0;
  report.warnings = 0;
  for (Diagnostic& diagnostic : report.diagnostics) {
    if (IsRecorded(diagnostic)) {
      const Key entry{key, diagnostic.code, diagnostic.fingerprint};
      const auto recorded = counts_.find(entry);
      // `left` counts the matches met so far. With 2 recorded, the first two see 0 and 1 and are
      // dropped, the third sees 2 and is kept.
      if (recorded != counts_.end() && left[entry]++ < recorded->second) continue;
    }
    report.errors += diagnostic.level == CompileLogLevel::Error;
    report.warnings += diagnostic.level == CompileLogLevel::Warning;
    kept.push_back(std::move(diagnostic));
  }
  report.diagnostics = std::move(kept);
}

bool ReadBaselineFile(const std::string& path, Baseline& baseline, std::string& error) {
  std::string text;
  std::string why;
  if (!ReadInputFile(path, text, why)) {
    error = path + ": cannot read: " + why;
    return false;
  }
  if (baseline.Read(text, error)) return true;
  error = path + ": " + error;
  return false;
}

bool WriteBaselineFile(const std::string& path, const Baseline& baseline, std::string& error) {
  // ReplaceFile keeps the mode of the file it replaces, so a new one is made first.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  std::string fault;
  if (ReplaceFile(path, baseline.Text(), fault)) return true;
  error = "cannot write " + path + ": " + fault;
  return false;
}

}  // namespace langtool
