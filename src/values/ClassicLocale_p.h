// Not part of the public interface: numbers read and printed with a decimal point
// whatever LC_NUMERIC the host program has set (a German locale writes "1,5").
#pragma once

#include <locale.h>

namespace LanugageV4 {

// The C locale's number conventions, for the *_l functions; (locale_t)0 where the
// system cannot make one. glibc hands out its built-in C locale for this request, so
// nothing is allocated and nothing needs freeing.
inline locale_t ClassicNumericLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

// While it lives, the calling thread reads and prints numbers in the C locale, also when
// the conversion inside throws; uselocale changes that thread's locale only.
class ScopedClassicNumbers {
 public:
  ScopedClassicNumbers() {
    const locale_t classic = ClassicNumericLocale();
    if (classic != static_cast<locale_t>(0)) previous_ = uselocale(classic);
  }
  ~ScopedClassicNumbers() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }
  ScopedClassicNumbers(const ScopedClassicNumbers&) = delete;
  ScopedClassicNumbers& operator=(const ScopedClassicNumbers&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace LanugageV4
