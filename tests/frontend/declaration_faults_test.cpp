// What follows from a faulty declaration: no warning that it is unused, no "undeclared"
// for the aliases of a refused description, and the row and cell faults themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"

namespace {

using frontend_test::Codes;
using frontend_test::Diagnose;
using frontend_test::Find;

TEST(FrontendDeclarationFaults, AFaultyDeclarationIsNotAlsoCalledUnused) {
  struct Case {
    const char* what;
    std::string rows;  // rows 2 and 3 of the file, the faulty declaration on row 3
    int32_t code;
  };
  const std::string functions = "used\tv_used\tint8\t\n[functions]\n";
  const std::vector<Case> cases = {
      {"empty variable identifier", "used\tv_used\tint8\t\na\t\tint8\t", 3010},
      {"variable identifier twice", "used\tv_used\tint8\t\na\tv_used\tint8\t", 3011},
      {"description refused", "used\tv_used\tint8\t\na\tv_a\tint8\t[0, 300]", 3036},
      {"alias equal to a name", "used\tv_used\tint8\t\na\tv_a\tint8\t{used = 1}", 3045},
      {"empty function identifier", "used\tv_used\tint8\t\n[functions]\ng\t\tint8\tint8\t", 3110},
      {"function description of too few parameters",
       "used\tv_used\tint8\t\n[functions]\ng\tf_g\tint8,int8\tint8\t{1}", 3038},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto diagnostics = Diagnose("[variables]\n" + c.rows + "\n[statements]\nused = 1 !\n");
    EXPECT_NE(Find(diagnostics, c.code), nullptr) << Codes(diagnostics);
    EXPECT_EQ(Find(diagnostics, 7006), nullptr) << Codes(diagnostics);
  }
  // The same declarations without their fault are unused.
  const auto clean = Diagnose(
      "[variables]\nused\tv_used\tint8\t\na\tv_a\tint8\t{b = 1}\n[functions]\n"
      "g\tf_g\tint8\tint8\t\n[statements]\nused = 1 !\n");
  EXPECT_EQ(Codes(clean), "3:7006 5:7006");
  // A repeated function identifier makes the second declaration the faulty one.
  const auto repeated = Diagnose(
      "[variables]\nused\tv_used\tint8\t\n[functions]\ng\tf_g\tint8\tint8\t\n"
      "h\tf_g\tint8\tint8\t\n[statements]\nused = 1 !\n");
  EXPECT_EQ(Codes(repeated), "4:7006 5:3111");
}

TEST(FrontendDeclarationFaults, TheAliasesOfARefusedDescriptionAreNotUndeclared) {
  const std::string head =
      "[variables]\nmode\tv_m\tint8\t{off = 0, on = 1, off = 2, idle = 3}\n"
      "x\tv_x\tint8\t{idle = 7}\ny\tv_y\tint8\t\n[statements]\n";
  struct Case {
    const char* statement;
    const char* codes;  // besides the description's 3035 on row 2
  };
  const std::vector<Case> cases = {
      {"mode = on !", ""},
      {"mode = idle !", ""},
      {"y = on + 1 !", ""},
      // An accepted description's alias still stands for its value.
      {"y = idle !", ""},
      {"x = idle !", ""},
      {"x = 5 !", "6:3040"},
      // A name that no description writes is undeclared.
      {"mode = standby !", "6:4100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto diagnostics = Diagnose(head + c.statement + "\n", false);
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics.front().code, 3035);
    EXPECT_EQ(Codes({diagnostics.begin() + 1, diagnostics.end()}), c.codes);
  }
  // What is written for such an alias is no value of the variable: 300 assigned to an
  // int8 would be a type fault, but the alias stands for nothing.
  EXPECT_EQ(Codes(Diagnose("[variables]\nlevel\tv_l\tint8\t{high = 300, low = 1}\n"
                           "[statements]\nlevel = high !\nlevel = low + high !\n")),
            "2:3036");
}

TEST(FrontendDeclarationFaults, RowsAndCellsTheTablesRefuse) {
  struct Case {
    const char* what;
    std::string file;
    const char* codes;
  };
  const std::string statements = "[statements]\nok = 1 !\n";
  const std::vector<Case> cases = {
      {"variable row of five cells",
       "[variables]\nok\tv_ok\tint8\t\na\tv_a\tint8\t[0, 1]\textra\n" + statements, "3:3091"},
      {"variable row of four cells",
       "[variables]\nok\tv_ok\tint8\t\na\tv_a\tint8\t[0, 1]\n" + statements, "3:7006"},
      {"void parameter",
       "[variables]\nok\tv_ok\tint8\t\n[functions]\ng\tf_g\tvoid\tint8\t\n" + statements, "4:3120"},
      {"void among parameters",
       "[variables]\nok\tv_ok\tint8\t\n[functions]\ng\tf_g\tint8, void\tint8\t\n" + statements,
       "4:3120"},
      {"void result",
       "[variables]\nok\tv_ok\tint8\t\n[functions]\ng\tf_g\tint8\tvoid\t\n" + statements, "4:7006"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Codes(Diagnose(c.file)), c.codes);
  }
}

TEST(FrontendDeclarationFaults, AStatementLineRefusedUnreadHidesWhatIsUnused) {
  const std::string head = "[variables]\nused\tv_u\tint8\t\nidle\tv_i\tint8\t\n[statements]\n";
  EXPECT_EQ(Codes(Diagnose(head + "used = 1 !\n")), "3:7006");
  // The long line might have used `idle`, and a comment is no exception to the limit.
  const std::string overlong = "idle = 1 ! " + std::string(LanguageFrontend::kMaxLineBytes, ' ');
  EXPECT_EQ(Codes(Diagnose(head + "used = 1 !\n" + overlong + "\n")), "6:5001");
  EXPECT_EQ(Codes(Diagnose(head + "used = 1 !\n#" + overlong + "\n")), "6:5001");
}

}  // namespace
