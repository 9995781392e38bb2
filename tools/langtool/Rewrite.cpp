// Files replaced through a temporary file and a rename, and unified diffs of line-aligned
// texts.
#include "Rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "Langtool.h"

namespace langtool {

namespace {

// Where the file named by `path` lives, with links resolved, so that the rename replaces
// the file a link points at instead of the link.
bool ResolvedPath(const std::string& path, std::string& resolved, std::string& fault) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    fault = ErrorText(errno);
    return false;
  }
  resolved = real;
  std::free(real);
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Writes `text` into the open temporary file and makes it the file's twin in all but its
// contents; false with errno set on the first failure.
bool FillTemporary(int fd, const std::string& text, const struct stat& original) {
  if (!WriteAll(fd, text)) return false;
  if (fchmod(fd, original.st_mode & 07777) != 0) return false;
  return fsync(fd) == 0;
}

std::vector<std::string_view> SplitLines(const std::string& text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.emplace_back(text.data() + start, end - start);
    start = end;
  }
  return lines;
}

// One line of a diff: its mark and its text, with a line break added (and the diff
// convention's note) when the text's last line has none.
void AppendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out.append(line.data(), line.size());
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

std::string HunkRange(size_t start, size_t count) {
  // A range of no lines names the line before it, as diff does.
  const size_t first = count == 0 ? start : start + 1;
  return std::to_string(first) + (count == 1 ? "" : "," + std::to_string(count));
}

constexpr size_t kContext = 3;

// The hunks of two texts of as many lines, paired one to one: each run of changed pairs
// with up to three lines of context around it, runs closer than twice that joined.
void PairedHunks(std::string& out, const std::vector<std::string_view>& a,
                 const std::vector<std::string_view>& b) {
  const size_t n = a.size();
  size_t i = 0;
  while (i < n) {
    if (a[i] == b[i]) {
      ++i;
      continue;
    }
    // [i, last): the changed run, grown while the next change is near.
    size_t last = i;
    for (size_t j = i; j < n && j < last + 2 * kContext + 1; ++j)
      if (a[j] != b[j]) last = j + 1;
    const size_t from = i - std::min(i, kContext);
    const size_t to = std::min(n, last + kContext);
    out += "@@ -" + HunkRange(from, to - from) + " +" + HunkRange(from, to - from) + " @@\n";
    for (size_t k = from; k < to; ++k) {
      if (a[k] == b[k]) {
        AppendLine(out, ' ', a[k]);
        continue;
      }
      size_t end = k;
      while (end < to && a[end] != b[end]) ++end;
      for (size_t m = k; m < end; ++m) AppendLine(out, '-', a[m]);
      for (size_t m = k; m < end; ++m) AppendLine(out, '+', b[m]);
      k = end - 1;
    }
    i = to;
  }
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& text, std::string& fault) {
  std::string target;
  if (!ResolvedPath(path, target, fault)) return false;
  struct stat original {};
  if (stat(target.c_str(), &original) != 0) {
    fault = ErrorText(errno);
    return false;
  }
  if (!S_ISREG(original.st_mode)) {
    fault = "not a regular file";
    return false;
  }
  std::string temporary = target + ".langtool-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    fault = ErrorText(errno);
    return false;
  }
  const bool filled = FillTemporary(fd, text, original);
  const int fillError = errno;
  const bool closed = ::close(fd) == 0;
  if (!filled || !closed || rename(temporary.c_str(), target.c_str()) != 0) {
    fault = ErrorText(filled && closed ? errno : (filled ? EIO : fillError));
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::string UnifiedDiff(const std::string& name, const std::string& before,
                        const std::string& after) {
  if (before == after) return {};
  const std::vector<std::string_view> a = SplitLines(before);
  const std::vector<std::string_view> b = SplitLines(after);
  std::string out = "--- a/" + name + "\n+++ b/" + name + "\n";
  if (a.size() == b.size()) {
    PairedHunks(out, a, b);
    return out;
  }
  // Different line counts: the shared start and end as context, the middle replaced.
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const size_t from = head - std::min(head, kContext);
  const size_t after_context = std::min(tail, kContext);
  const size_t aEnd = a.size() - tail + after_context;
  const size_t bEnd = b.size() - tail + after_context;
  out += "@@ -" + HunkRange(from, aEnd - from) + " +" + HunkRange(from, bEnd - from) + " @@\n";
  for (size_t k = from; k < head; ++k) AppendLine(out, ' ', a[k]);
  for (size_t k = head; k < a.size() - tail; ++k) AppendLine(out, '-', a[k]);
  for (size_t k = head; k < b.size() - tail; ++k) AppendLine(out, '+', b[k]);
  for (size_t k = a.size() - tail; k < aEnd; ++k) AppendLine(out, ' ', a[k]);
  return out;
}

}  // namespace langtool
