// Statement lexer and parser of the front end (not part of the front end's interface).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BasicData.h"
#include "Log.h"
#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "frontend/Text.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

struct LANGUAGE_FRONTEND_EXPORT Lexeme {
  enum class Kind { Name, Literal, String, Operator };
  Lexeme() = default;
  // Builds the text in place, as the lexer keeps it.
  Lexeme(Kind kind, std::string_view text, int32_t pos) : kind(kind), text(text), pos(pos) {}

  Kind kind = Kind::Name;
  std::string text;
  int32_t pos = 0;  // 1-based column in characters
  const LanugageV4::COperator* op = nullptr;
  // A number's value as lexing read it, and its type; Parse moves it into the number's
  // leaf, so the text is converted once. Mutable because the parser reads the lexemes
  // as constant otherwise.
  mutable std::unique_ptr<LanugageV4::CBasicData> value;
  LanugageV4::DataType valueType = LanugageV4::DataType::Unknow;
};

// Cuts `line` into lexemes. A fault is logged (ErrorCode::kUnmatchedDoubleQuote,
// kUnrecognizedTokenType or kDataOutOfRange) and ends the cut with false; the last lexeme
// is then the one the fault is about, when there is one: a number the library cannot
// read (without a value), or a string without its closing quote (up to the line's last
// character that is not blank). A byte that starts no lexeme leaves none. After a whole
// cut, `endColumn`, when not null, is the column after the line's last character: lexing
// counts the columns anyway, so the parser's place for a missing terminator costs no
// second pass over the line.
LANGUAGE_FRONTEND_EXPORT bool Lex(std::string_view line, int32_t row,
                                  const LanugageV4::COperatorData& operators,
                                  LanugageV4::CLanguageLogger& logger, std::vector<Lexeme>& out,
                                  int32_t* endColumn = nullptr);

// Parses the lexemes of one statement into a tree that the caller owns, or logs the
// fault (ErrorCode::kTerminatorExpected, kSyntaxErrorNear, kAssignmentLeftNotIdentifier)
// and returns null. Iterative: nesting depth costs heap, not stack. Names become
// Identifier tokens whose ID is the name, literals Literal tokens with their value, calls
// Function tokens; parentheses become bracket nodes.
LANGUAGE_FRONTEND_EXPORT LanugageV4::CSyntaxTreeNode* Parse(const std::vector<Lexeme>& lexemes,
                                                            int32_t row, int32_t endPos,
                                                            LanugageV4::CLanguageLogger& logger);

// Reads one statement line as `check` and the language server both do: lexes it into
// `lexemes` (cleared first; what was cut stays there even after a fault), parses it,
// and hands the tree, when there is one, to `use` before it is deleted.
template <typename Use>
void ReadStatement(std::string_view line, int32_t row, const LanugageV4::COperatorData& operators,
                   LanugageV4::CLanguageLogger& logger, std::vector<Lexeme>& lexemes, Use&& use) {
  lexemes.clear();
  int32_t endColumn = 0;
  if (!Lex(line, row, operators, logger, lexemes, &endColumn)) return;
  const std::unique_ptr<LanugageV4::CSyntaxTreeNode> root(Parse(lexemes, row, endColumn, logger));
  if (root != nullptr) use(root.get());
}

}  // namespace LanguageFrontend
