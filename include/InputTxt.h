#pragma once

#include <string>

#include "language_export.h"

namespace LanugageV4 {

// Accumulates the text of a declaration table.
class LANGUAGE_EXPORT CInputTxt {
 public:
  explicit CInputTxt(std::string name);
  CInputTxt(const CInputTxt&) = delete;
  CInputTxt& operator=(const CInputTxt&) = delete;
  ~CInputTxt();

  void setTable(std::string table);
  std::string getFile();
  void clear();

 private:
  class CInputTxtPrivate;
  CInputTxtPrivate* d;
};

}  // namespace LanugageV4
