// CInputTxt: a named text assembled from the tables (lines) added to it.
#pragma once

#include <string>

#include "language_export.h"

namespace LanugageV4 {

// Accumulates the text of declaration tables: each table becomes one entry ended by
// a line feed, and getFile joins the entries in the order they were added.
class LANGUAGE_EXPORT CInputTxt {
 public:
  // An object without tables; `name` is kept with it.
  explicit CInputTxt(std::string name);
  CInputTxt(const CInputTxt&) = delete;
  CInputTxt& operator=(const CInputTxt&) = delete;
  // Frees the accumulated text.
  ~CInputTxt();

  // Adds `table` followed by "\n", byte for byte (inner line breaks included).
  void setTable(std::string table);
  // Every table added since construction or the last clear, in order, each followed
  // by "\n". Repeated calls return the same text. O(length of the new tables) plus
  // the copy of the result.
  [[nodiscard]] std::string getFile();
  // Forgets every table.
  void clear();

 private:
  class CInputTxtPrivate;
  CInputTxtPrivate* d;
};

}  // namespace LanugageV4
