#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommonMethod.h"

namespace LanugageV4 {

namespace {

// printf follows LC_NUMERIC, which the host program may have set to a locale with a
// decimal comma; printed numbers always use a point. glibc hands out its built-in C
// locale for this request, so nothing is allocated and nothing needs freeing.
locale_t ClassicNumericLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::string CCommonMethod::StdFormat(const char* format, ...) {
  if (format == nullptr) return std::string();
  char buffer[1024] = {};
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string result;
  if (needed < 0) {
    // An encoding error leaves the buffer's content unspecified: report nothing.
  } else if (static_cast<size_t>(needed) < sizeof buffer) {
    result.assign(buffer);
  } else {
    // Longer results are formatted again into a buffer of their full size instead of
    // being cut, so no caller ever gets a silently shortened text.
    std::vector<char> large(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    result.assign(large.data());
  }
  va_end(again);
  return result;
}

std::string CCommonMethod::do_fraction(long double value) {
  // 18 significant digits need at most 26 characters ("-1.23456789012345678e-4951");
  // the buffer leaves room for anything the conversion can print.
  char buffer[64] = {};
  const locale_t classic = ClassicNumericLocale();
  // uselocale changes the calling thread's locale only, and is undone right after.
  const locale_t previous =
      classic != static_cast<locale_t>(0) ? uselocale(classic) : static_cast<locale_t>(0);
  std::snprintf(buffer, sizeof buffer, "%.18Lg", value);
  if (previous != static_cast<locale_t>(0)) uselocale(previous);
  std::string printed(buffer);
  const size_t point = printed.find('.');
  if (point == std::string::npos) return printed;
  // Nine fraction digits are kept, cut rather than rounded. An exponent part is kept
  // behind the cut digits: dropping it would print 1.2345678901234567e20 as
  // 1.234567890, a number twenty orders of magnitude off.
  const size_t exponent = printed.find_first_of("eE", point);
  const size_t fractionEnd = exponent == std::string::npos ? printed.size() : exponent;
  if (fractionEnd - point - 1 <= 9) return printed;
  std::string result = printed.substr(0, point + 10);
  if (exponent != std::string::npos) result += printed.substr(exponent);
  return result;
}

}  // namespace LanugageV4
