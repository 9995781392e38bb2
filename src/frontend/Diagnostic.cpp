// The words a diagnostic is printed with, and its keywords under English keys.
#include "frontend/Diagnostic.h"

#include <iterator>
#include <map>
#include <string>

#include "ErrorCodes.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

namespace {

using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
namespace ErrorCode = LanugageV4::ErrorCode;

// The keys of the value and function descriptions' faults, as the library writes them.
const char kLibraryName[] = "\xE5\x90\x8D\xE7\xA7\xB0";                     // name
const char kLibraryAlias[] = "\xE5\x88\xAB\xE5\x90\x8D";                    // alias
const char kLibraryDescription[] = "\xE5\x80\xBC\xE6\x8F\x8F\xE8\xBF\xB0";  // description
const char kLibraryDescriptionName[] =
    "\xE5\x80\xBC\xE6\x8F\x8F\xE8\xBF\xB0\xE5\x90\x8D\xE7\xA7\xB0";  // description item

void AppendKeywordList(std::string& out, const std::map<std::string, std::string>& keywords) {
  if (keywords.empty()) return;
  out += " (";
  bool first = true;
  for (const auto& [key, value] : keywords) {
    if (!first) out += ", ";
    AppendPrintable(out, key);
    out += ": ";
    AppendPrintable(out, value);
    first = false;
  }
  out += ')';
}

}  // namespace

std::string LevelWord(CompileLogLevel level) {
  switch (level) {
    case CompileLogLevel::Debug:
      return "debug";
    case CompileLogLevel::Info:
      return "info";
    case CompileLogLevel::Warning:
      return "warning";
    case CompileLogLevel::Error:
      return "error";
  }
  return "level" + std::to_string(static_cast<int>(level));
}

std::string ModuleName(CompileModule module) {
  const int index = static_cast<int>(module);
  if (index >= 0 && static_cast<size_t>(index) < std::size(LanugageV4::kCompileModuleNames))
    return std::string(LanugageV4::kCompileModuleNames[index]);
  return "module" + std::to_string(index);
}

std::map<std::string, std::string> EnglishKeywords(const Diagnostic& d) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : d.keywords) {
    if (key == kLibraryName || key == kLibraryDescriptionName) {
      out["item"] = value;
    } else if (key == kLibraryAlias) {
      out["alias"] = value;
    } else if (key == kLibraryDescription) {
      out["description"] = value;
    } else if (d.module == CompileModule::LanguageData &&
               (d.code == ErrorCode::kValueDescriptionAliasRedefined ||
                d.code == ErrorCode::kValueDescriptionDataMismatchesType)) {
      // These two take the description itself as the key and the faulty part as value.
      out["description"] = key;
      out[d.code == ErrorCode::kValueDescriptionAliasRedefined ? "alias" : "item"] = value;
    } else {
      out[key] = value;
    }
  }
  return out;
}

void AppendDiagnosticText(std::string& out, const Diagnostic& d) {
  AppendPrintable(out, d.message);
  AppendKeywordList(out, EnglishKeywords(d));
}

std::string DiagnosticText(const Diagnostic& d) {
  std::string out;
  AppendDiagnosticText(out, d);
  return out;
}

}  // namespace LanguageFrontend
