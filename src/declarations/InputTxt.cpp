// CInputTxt: a named text assembled from the tables (lines) added to it.
#include "InputTxt.h"

#include <string>
#include <utility>
#include <vector>

namespace LanugageV4 {

class LANGUAGE_NO_EXPORT CInputTxt::CInputTxtPrivate {
 public:
  explicit CInputTxtPrivate(std::string name) : name(std::move(name)) {}

  void setTable(std::string table) {
    table.push_back('\n');
    lines.push_back(std::move(table));
  }

  // The joined text grows by the lines added since the last call, so repeated
  // calls return the same text and each line is copied into it once.
  std::string getFile() {
    for (; joinedLines < lines.size(); ++joinedLines) {
      joined += lines[joinedLines];
    }
    return joined;
  }

  void clear() {
    joined.clear();
    lines.clear();
    joinedLines = 0;
  }

  std::string name;
  std::string joined;
  std::vector<std::string> lines;
  size_t joinedLines = 0;  // how many entries of `lines` `joined` already holds
};

CInputTxt::CInputTxt(std::string name) : d(new CInputTxtPrivate(std::move(name))) {}

CInputTxt::~CInputTxt() {
  d->clear();
  delete d;
}

void CInputTxt::setTable(std::string table) { d->setTable(std::move(table)); }

std::string CInputTxt::getFile() { return d->getFile(); }

void CInputTxt::clear() { d->clear(); }

}  // namespace LanugageV4
