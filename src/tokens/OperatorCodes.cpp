#include "CommonMethod.h"

namespace LanugageV4 {

// The TRG codes are the ASCII capitals 'A' (65) to 'X' (88); 'P' and 'Q' are unused and
// 'X' stands for every text that is not one of the operators below, "," included. A
// switch on the length and the bytes replaces a chain of 21 string comparisons; the
// spellings are those of the operator table.
int32_t CCommonMethod::StrToTRGOperatorCode(const std::string& spelling) {
  constexpr int32_t kUnknown = 88;
  if (spelling.size() == 1) {
    switch (spelling[0]) {
      case '@':
        return 65;
      case ':':
        return 66;
      case ';':
        return 68;
      case '=':
        return 69;
      case '<':
        return 75;
      case '>':
        return 76;
      case '(':
        return 77;
      case ')':
        return 78;
      case '"':
        return 79;
      case '!':
        return 82;
      case '?':
        return 83;
      case '+':
        return 84;
      case '-':
        return 85;
      case '*':
        return 86;
      case '/':
        return 87;
      default:
        return kUnknown;
    }
  }
  if (spelling.size() == 2) {
    const char first = spelling[0];
    const char second = spelling[1];
    if (first == '&' && second == '&') return 67;
    if (first == '|' && second == '|') return 71;
    if (second == '=') {
      switch (first) {
        case '=':
          return 70;
        case '!':
          return 72;
        case '>':
          return 73;
        case '<':
          return 74;
        default:
          return kUnknown;
      }
    }
  }
  return kUnknown;
}

}  // namespace LanugageV4
