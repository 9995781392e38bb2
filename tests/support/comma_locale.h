// Test support: switches LC_NUMERIC to a locale whose decimal separator is a comma,
// the way a host program might, for the lifetime of the object.
#pragma once

#include <clocale>
#include <string>

namespace testsupport {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "ru_RU.UTF-8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) {
        active_ = true;
        return;
      }
    }
  }
  ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // False when no such locale is installed (the test then has nothing to show).
  bool active() const { return active_; }
  // The program's LC_NUMERIC now, to show an operation left it as it found it.
  static std::string Current() { return std::setlocale(LC_NUMERIC, nullptr); }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace testsupport
