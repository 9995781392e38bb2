// What formatting a rule file must keep, shared by the formatter's fuzz target and the
// tests that run it over the corpora: the layout is a fixed point, lines kept as written
// are byte for byte the input's, and check sees the same trees and the same faults.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SyntaxTreeNode.h"
#include "Token.h"
#include "frontend/Check.h"
#include "frontend/Format.h"

namespace fuzz {

// Every statement tree check built, in pre-order with each node's kind, spelling, value,
// id, type, bracket and child count, so that two equal records are two equal trees.
// Iterative: a deep tree costs heap, not stack.
struct CheckedTrees {
  std::vector<std::pair<int32_t, std::string>> trees;  // row, tree
  std::vector<std::pair<int32_t, int32_t>> faults;     // row, code; sorted
};

inline std::string TreeRecord(LanugageV4::CSyntaxTreeNode* root) {
  std::string record;
  std::vector<LanugageV4::CSyntaxTreeNode*> pending{root};
  while (!pending.empty()) {
    LanugageV4::CSyntaxTreeNode* node = pending.back();
    pending.pop_back();
    const LanugageV4::CToken* token = node->GetToken();
    record += std::to_string(static_cast<int>(token->GetTokenType())) + '|' + token->GetSrcValue() +
              '|' + token->GetTokenValue() + '|' + token->GetTokenID() + '|' +
              std::to_string(static_cast<int>(node->GetReturnType())) + '|' +
              std::to_string(node->GetBrackets().size()) + '|' +
              std::to_string(node->GetChilds().size()) + '\n';
    const auto& children = node->GetChilds();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back(*child);
  }
  return record;
}

inline CheckedTrees CheckTrees(const std::string& text) {
  CheckedTrees checked;
  LanguageFrontend::CheckOptions options;
  options.visit = [&](const LanguageFrontend::CheckedStatement& statement) {
    checked.trees.emplace_back(statement.row, TreeRecord(statement.root));
  };
  const LanguageFrontend::CheckReport report = LanguageFrontend::CheckRules(text, options);
  for (const LanguageFrontend::Diagnostic& diagnostic : report.diagnostics)
    checked.faults.emplace_back(diagnostic.row, diagnostic.code);
  // Within a row, diagnostics come by column, which the layout moves.
  std::sort(checked.faults.begin(), checked.faults.end());
  return checked;
}

// Row `row` (from 1) of `text` without its '\n', after a byte-order mark; empty past the end.
inline std::string_view RowOf(std::string_view text, int32_t row) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  for (int32_t r = 1; r < row; ++r) {
    const size_t next = text.find('\n');
    if (next == std::string_view::npos) return {};
    text.remove_prefix(next + 1);
  }
  return text.substr(0, text.find('\n'));
}

// The first property `text` breaks when formatted, or the empty text when it keeps all.
inline std::string FormatPropertyFault(const std::string& text) {
  const LanguageFrontend::Formatted once = LanguageFrontend::FormatRules(text);
  const LanguageFrontend::Formatted twice = LanguageFrontend::FormatRules(once.text);
  if (twice.text != once.text) return "formatting the formatted text changes it";
  for (const LanguageFrontend::KeptLine& kept : once.kept) {
    std::string_view before = RowOf(text, kept.row);
    std::string_view after = RowOf(once.text, kept.row);
    // The last line may have gained its break, and with it a '\r' of CRLF.
    if (after.size() == before.size() + 1 && after.back() == '\r') after.remove_suffix(1);
    if (before != after) return "row " + std::to_string(kept.row) + " kept but changed";
  }
  const CheckedTrees was = CheckTrees(text);
  const CheckedTrees is = CheckTrees(once.text);
  if (was.trees != is.trees) return "check builds other trees from the formatted text";
  if (was.faults != is.faults) return "check reports other faults of the formatted text";
  return "";
}

}  // namespace fuzz
