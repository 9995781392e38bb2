// Checks a rule text through the installed front end: its header folder, its library and
// the base library it requires must all be found the way a caller finds them.
#include <iostream>
#include <string>

#include "ErrorCodes.h"
#include "frontend/Check.h"

int main() {
  // One declared variable and a statement that assigns it a name nobody declared.
  const std::string rules =
      "[variables]\n"
      "speed\tv_speed\tint32\t[0, 300]\n"
      "[statements]\n"
      "speed = gear !\n";
  const LanguageFrontend::CheckReport report = LanguageFrontend::CheckRules(rules);
  std::cout << "frontend consumer: " << report.diagnostics.size() << " diagnostic(s)\n";
  if (report.diagnostics.size() != 1 || report.errors != 1) return 1;
  const LanguageFrontend::Diagnostic& found = report.diagnostics.front();
  const auto name = found.keywords.find("name");
  const bool ok = found.code == LanugageV4::ErrorCode::kUndeclaredIdentifier && found.row == 4 &&
                  found.pos == 9 && name != found.keywords.end() && name->second == "gear";
  std::cout << (ok ? "frontend consumer ok" : "frontend consumer failed") << '\n';
  return ok ? 0 : 1;
}
