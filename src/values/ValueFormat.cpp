// Printing of values: printf-style formatting into a text of any length, and the
// nine-digit fraction form of floating values, printed in the C locale.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "values/ClassicLocale_p.h"

namespace LanugageV4 {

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
  {
    // printf follows LC_NUMERIC; printed numbers always use a point.
    const ScopedClassicNumbers classic;
    std::snprintf(buffer, sizeof buffer, "%.18Lg", value);
  }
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
