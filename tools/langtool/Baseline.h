// The baseline of check: the warnings a tree had when a team adopted langtool, recorded by
// file, code and the fingerprint of the statement's text, so that only new ones are
// reported and moving lines revives none.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "frontend/Check.h"

namespace langtool {

class Baseline {
 public:
  // Records the warnings of `report` for the file named `file`.
  void Record(const std::string& file, const LanguageFrontend::CheckReport& report);
  // The recorded warnings as JSON text, sorted, so that the file diffs well.
  [[nodiscard]] std::string Text() const;
  // Reads what Text wrote. False, with `error` saying what and where, for any other text.
  [[nodiscard]] bool Read(const std::string& text, std::string& error);
  // Drops from `report` the warnings recorded for `file`: of each file, code and
  // fingerprint as many as were recorded, the first ones. Counts the report anew.
  void Filter(const std::string& file, LanguageFrontend::CheckReport& report) const;

 private:
  using Key = std::tuple<std::string, int32_t, std::string>;  // file, code, fingerprint
  std::map<Key, size_t> counts_;
};

// Reads the baseline file at `path`. False, with `error` naming the file and the fault,
// when it cannot be read or is not a baseline.
[[nodiscard]] bool ReadBaselineFile(const std::string& path, Baseline& baseline,
                                    std::string& error);
// Writes `baseline` to `path`, whole or not at all (ReplaceFile), creating the file when it
// is missing. False, with `error` saying why, when it cannot.
[[nodiscard]] bool WriteBaselineFile(const std::string& path, const Baseline& baseline,
                                     std::string& error);

}  // namespace langtool
