// The symbol table that a check leaves behind: each declared name with the place of its
// declaration and the places where statements use it (what a language server answers
// "go to definition" and "find references" from).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/Check.h"
#include "frontend/SymbolTable.h"

namespace {

using Places = std::vector<std::pair<int32_t, int32_t>>;

// Plain pairs can be compared with the expected lists in one step, order included.
Places PlacesOf(const std::vector<LanguageFrontend::SourcePlace>& places) {
  Places out;
  for (const LanguageFrontend::SourcePlace& place : places) out.emplace_back(place.row, place.pos);
  return out;
}

// Rows 1-14; cells separated by tabs, so a column counts a tab as one character.
const std::string kRules =
    "[variables]\n"
    "speed\tv_speed\tint32\t[0, 300]\n"
    "alarm\tv_alarm\tint8\t{off = 0, on = 1}\n"
    "lamp\tv_lamp\tint8\t{on = 5}\n"
    "speed\tv_again\tint32\t\n"
    "[constants]\n"
    "LIMIT\tint32\t120\n"
    "[functions]\n"
    "max\tf_max\tint32,int32\tint32\t\n"
    "max\tf_max8\tint8\tint8\t\n"
    "[statements]\n"
    "speed > LIMIT ? alarm = on : lamp = on !\n"
    "speed = max(speed, 5) ; lamp = max(1) ; alarm = gear !\n"
    "speed = (speed !\n";

// One declared name with its place and its uses, the uses listed by row and then by column.
struct Expected {
  const char* name;
  std::pair<int32_t, int32_t> declared;
  Places uses;
};

// Places are pairs of row and column, both counted from one. In row 13, `speed = max(speed, 5)`
// uses `speed` at column 1 as the target and at column 13 as an argument, and both are recorded.
TEST(LangtoolSymbolTable, NamesKeepTheirDeclarationAndEveryUse) {
  // A repeated name keeps its first declaration; a statement with a syntax fault (row 14)
  // is not checked, so it uses nothing.
  const std::vector<Expected> expected = {
      {"speed", {2, 1}, {{12, 1}, {13, 1}, {13, 13}}},
      {"alarm", {3, 1}, {{12, 17}, {13, 41}}},
      {"lamp", {4, 1}, {{12, 30}, {13, 25}}},
      {"LIMIT", {7, 1}, {{12, 9}}},
  };
  // The expectations sit inside the callback, so if it were not called they would all be skipped
  // and the test would pass. The flag rules that out; it is set before the first ASSERT, which
  // leaves only the lambda when it fails.
  bool inspected = false;
  LanguageFrontend::CheckRules(kRules, {}, [&](const LanguageFrontend::SymbolTable& symbols) {
    inspected = true;
    // Four names come from five declaring rows: the second `speed` adds none, and functions and
    // aliases are kept in lists of their own.
    EXPECT_EQ(symbols.Names().size(), expected.size());
    for (const Expected& row : expected) {
      SCOPED_TRACE(row.name);
      const LanguageFrontend::Symbol* symbol = symbols.FindName(row.name);
      ASSERT_NE(symbol, nullptr);
      EXPECT_EQ(std::make_pair(symbol->declared.row, symbol->declared.pos), row.declared);
      EXPECT_EQ(PlacesOf(symbol->uses), row.uses);
    }
    // Using an undeclared name does not add it to the table, although the other uses in the same
    // statement are kept.
    EXPECT_EQ(symbols.FindName("gear"), nullptr);
  });
  EXPECT_TRUE(inspected);
}

// The argument count settles both calls in row 13: `max(speed, 5)` binds to the two-parameter
// overload of row 9 and `max(1)` to the one-parameter overload of row 10. Overloads keep the order
// of their declarations.
TEST(LangtoolSymbolTable, CallsAreUsesOfTheOverloadTheyBindTo) {
  LanguageFrontend::CheckRules(kRules, {}, [](const LanguageFrontend::SymbolTable& symbols) {
    ASSERT_EQ(symbols.Overloads().count("max"), 1u);
    const std::vector<LanguageFrontend::Overload>& overloads = symbols.Overloads().at("max");
    ASSERT_EQ(overloads.size(), 2u);
    EXPECT_EQ(std::make_pair(overloads[0].declared.row, overloads[0].declared.pos),
              std::make_pair(9, 1));
    EXPECT_EQ(PlacesOf(overloads[0].uses), (Places{{13, 9}}));
    EXPECT_EQ(std::make_pair(overloads[1].declared.row, overloads[1].declared.pos),
              std::make_pair(10, 1));
    EXPECT_EQ(PlacesOf(overloads[1].uses), (Places{{13, 32}}));
  });
}

// Both `alarm` and `lamp` declare an `on`, so the name alone is ambiguous. In row 12 the variable
// being assigned decides: the `on` at column 25 belongs to `alarm`, the one at 37 to `lamp`.
TEST(LangtoolSymbolTable, AnAliasNextToItsVariableIsAUseOfThatVariablesAlias) {
  LanguageFrontend::CheckRules(kRules, {}, [](const LanguageFrontend::SymbolTable& symbols) {
    // Declared in the description cell of their variable's row.
    struct Row {
      const char* alias;
      const char* variable;
      std::pair<int32_t, int32_t> declared;
      Places uses;
    };
    // The declared place is the start of the description cell, not of the alias within it, so
    // `off` and `on` of `alarm` share column 20: 5 + 7 + 4 characters and three tabs come before
    // it.
    const std::vector<Row> expected = {
        {"off", "alarm", {3, 20}, {}},
        {"on", "alarm", {3, 20}, {{12, 25}}},
        {"on", "lamp", {4, 18}, {{12, 37}}},
    };
    // The loop indexes both lists by position, so it must not run when their lengths differ.
    ASSERT_EQ(symbols.Aliases().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const LanguageFrontend::Alias& alias = symbols.Aliases()[i];
      SCOPED_TRACE(alias.alias + " of " + alias.variable);
      EXPECT_EQ(alias.alias, expected[i].alias);
      EXPECT_EQ(alias.variable, expected[i].variable);
      EXPECT_EQ(std::make_pair(alias.declared.row, alias.declared.pos), expected[i].declared);
      EXPECT_EQ(PlacesOf(alias.uses), expected[i].uses);
    }
  });
}

// The table finds names by hashing the text it is given. Checked against ordered maps of
// strings, the way it looked names up before, over names that share prefixes, differ in
// one byte or in case, are empty, not ASCII or hold a NUL, and aliases that several
// variables declare.
TEST(LangtoolSymbolTable, HashedLookUpsFindWhatOrderedMapsOfStringsFind) {
  // The explicit length 4 keeps the NUL and the `l` after it; built from the literal alone, the
  // string would end at `nu`.
  const std::vector<std::string> names = {"speed",
                                          "spee",
                                          "speed2",
                                          "Speed",
                                          "",
                                          "x",
                                          "s\xC3\xBC\xC3\x9F",
                                          "\xE9\x80\x9F\xE5\xBA\xA6",
                                          std::string("nu\0l", 4),
                                          "a_very_long_name_that_is_not_stored_inline_42"};
  const std::vector<std::pair<std::string, std::string>> aliases = {
      // (variable, alias)
      {"speed", "on"},      {"Speed", "on"}, {"speed", "off"}, {"x", "on"},
      {"spee", "\xC3\xBC"}, {"", "empty"},   {"x", ""},        {"speed2", "on"}};
  // The maps built below serve as the model: they hold addresses of the table's own entries, so
  // the look-ups are compared by identity and an equal copy would not pass.
  LanguageFrontend::SymbolTable table;
  std::map<std::string, const LanguageFrontend::Symbol*> declared;
  for (const std::string& name : names) {
    LanguageFrontend::Symbol symbol;
    symbol.id = "id_" + name;
    table.AddName(name, std::move(symbol));
  }
  table.AddName("speed", LanguageFrontend::Symbol{});  // a repeat keeps the first symbol
  // Addresses are taken only after the last AddName, so no later insertion can disturb them; the
  // overload lists are handled the same way.
  for (const auto& [name, symbol] : table.Names()) declared.emplace(name, &symbol);
  std::map<std::string, const std::vector<LanguageFrontend::Overload>*> overloads;
  for (const std::string& name : names) table.AddOverload(name + "()", {});
  table.AddOverload("speed()", {});
  for (const auto& [name, list] : table.Overloads()) overloads.emplace(name, &list);
  // emplace keeps the first entry for a key, so `first` maps `on` to index 0 although four
  // variables declare it. `own` joins variable and alias with a newline, which none of the names
  // contains; without a separator, `speed` with `on` and `spee` with `don` would give the same
  // key.
  std::map<std::string, size_t> first, own;
  for (size_t i = 0; i < aliases.size(); ++i) {
    // The pairs hold the variable first, while Alias takes the alias first, hence the swapped
    // members.
    table.AddAlias({aliases[i].second, aliases[i].first, std::to_string(i), {}, {}});
    first.emplace(aliases[i].second, i);
    own.emplace(aliases[i].first + '\n' + aliases[i].second, i);
  }
  // The index is built after the last AddAlias and before the first FindAlias.
  table.IndexAliases();

  // Near misses matter as much as hits: an added `x`, a lost last byte, another case, a trailing
  // blank. Some of them are declared names in their own right, as `speed2` cut by one byte gives
  // `speed`.
  std::vector<std::string> queries = names;
  for (const std::string& name : names) {
    queries.push_back(name + "()");
    queries.push_back(name + "x");
    // The empty name is left out because size() - 1 would wrap around. For a non-ASCII name the
    // cut leaves part of a character, which must be looked up as plain bytes.
    if (!name.empty()) queries.push_back(name.substr(0, name.size() - 1));
  }
  for (const auto& pair : aliases) queries.push_back(pair.second);
  queries.insert(queries.end(), {"SPEED", "on ", "o", std::string(1, '\0')});
  for (const std::string& query : queries) {
    SCOPED_TRACE("query '" + query + "'");
    const auto name = declared.find(query);
    EXPECT_EQ(table.FindName(std::string_view(query)),
              name == declared.end() ? nullptr : name->second);
    EXPECT_EQ(table.HasName(query), name != declared.end());
    const auto list = overloads.find(query);
    EXPECT_EQ(table.FindOverloads(query), list == overloads.end() ? nullptr : list->second);
    // Each query also serves as the neighbouring variable. There are 10 + 20 + 9 + 8 + 4 = 51
    // queries, so 2601 pairs are tried.
    for (const std::string& variable : queries) {
      const LanguageFrontend::Alias* expected = nullptr;
      // An empty variable means that there is no neighbour, so only the fallback applies, even
      // though one alias is declared under the empty name.
      if (!variable.empty()) {
        const auto found = own.find(variable + '\n' + query);
        if (found != own.end()) expected = &table.Aliases()[found->second];
      }
      // Without an alias of the neighbour's own, the first declared one counts: `on` next to `x`
      // is index 3, but next to `spee`, which declares no `on`, it is index 0.
      if (expected == nullptr) {
        const auto found = first.find(query);
        if (found != first.end()) expected = &table.Aliases()[found->second];
      }
      EXPECT_EQ(table.FindAlias(query, variable), expected) << "next to '" << variable << "'";
    }
  }
  // The repeated AddName passed a symbol with an empty id, so this would fail if it had replaced
  // the first. A repeated overload is appended instead, which gives two.
  EXPECT_EQ(table.FindName("speed")->id, "id_speed");
  EXPECT_EQ(table.FindOverloads("speed()")->size(), 2u);
}

}  // namespace
