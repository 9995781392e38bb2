// fmt: rule files laid out by the front end's formatter, printed, rewritten in place,
// listed or shown as a diff, on a pool of threads in the order of the paths.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Langtool.h"
#include "Rewrite.h"
#include "Streams.h"
#include "frontend/Format.h"

namespace langtool {

namespace {

// Exit statuses, as check's: 1 would change (with --check), 2 could not read or write.
constexpr int kChanges = 1;
constexpr int kFault = 2;

// One file's outcome, made on a worker thread and printed on the calling one.
struct FileFormat {
  std::string name;   // as printed: "<stdin>" for "-"
  std::string fault;  // why it could not be read or written; empty when it was
  bool changed = false;
  std::string out;   // what goes to standard output
  std::string kept;  // the lines left as written, for standard error
};

std::string KeptLines(const std::string& name, const Formatted& formatted) {
  std::string told;
  for (const KeptLine& line : formatted.kept)
    told += name + ":" + std::to_string(line.row) +
            ": left as written: " + KeptReasonText(line.reason) + "\n";
  return told;
}

FileFormat FormatOne(const InputFile& input, FmtMode mode) {
  FileFormat result;
  const bool standardInput = input.path == "-";
  result.name = standardInput ? "<stdin>" : input.path;
  // A device or a pipe cannot be replaced through a rename, and reading one (/dev/full,
  // /dev/zero) may never end: -w refuses it unread.
  struct stat status {};
  if (mode == FmtMode::Write && !standardInput && input.fault.empty() &&
      stat(input.path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    result.fault = "cannot write " + result.name + ": not a regular file";
    return result;
  }
  std::string text;
  result.fault = ReadFault(input, text);
  if (!result.fault.empty()) {
    result.fault = "cannot read " + result.name + ": " + result.fault;
    return result;
  }
  Formatted formatted = FormatRules(text);
  result.changed = formatted.text != text;
  result.kept = KeptLines(result.name, formatted);
  switch (mode) {
    case FmtMode::Print:
      result.out = std::move(formatted.text);
      break;
    case FmtMode::Write:
      if (standardInput) {
        result.out = std::move(formatted.text);
      } else if (result.changed) {
        std::string why;
        if (!ReplaceFile(input.path, formatted.text, why))
          result.fault = "cannot write " + result.name + ": " + why;
      }
      break;
    case FmtMode::Check:
      if (result.changed) result.out = result.name + "\n";
      break;
    case FmtMode::Diff:
      result.out = UnifiedDiff(result.name, text, formatted.text);
      break;
  }
  return result;
}

}  // namespace

int FormatFiles(const std::vector<InputFile>& inputs, FmtMode mode, unsigned jobs) {
  std::vector<std::optional<FileFormat>> slots(inputs.size());
  int status = 0;
  auto work = [&](size_t i) { slots[i] = FormatOne(inputs[i], mode); };
  auto deliver = [&](size_t i) {
    const FileFormat result = std::move(*slots[i]);
    slots[i].reset();
    // A formatted text that never reached standard output (a full disk, a closed pipe)
    // ends the run as a failure, as for every command.
    WriteOrExit(stdout, result.out);
    FlushOrExit(stdout);
    WriteOrExit(stderr, result.kept);
    if (!result.fault.empty()) {
      WriteOrExit(stderr, "langtool fmt: " + result.fault + "\n");
      status = kFault;
    } else if (mode == FmtMode::Check && (result.changed || !result.kept.empty()) && status == 0) {
      status = kChanges;
    }
  };
  ForEachInOrder(inputs.size(), jobs, work, deliver);
  return status;
}

}  // namespace langtool
