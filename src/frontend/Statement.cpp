// The statement lexer and parser of the front end: the lexemes of one statement line,
// then its syntax tree by operator priority.
#include "frontend/Statement.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "StringUtil.h"
#include "Token.h"
#include "frontend/Check.h"
#include "frontend/NumberRules.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
using LanugageV4::COperatorData;
using LanugageV4::CStringUtil;
using LanugageV4::CSyntaxTreeNode;
using LanugageV4::CToken;
using LanugageV4::DataType;
using LanugageV4::TokenTypeE;
namespace ErrorCode = LanugageV4::ErrorCode;

bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What a byte can be in a statement. Lexing classifies every byte, so the classes are
// read once into a table.
enum class ByteClass : uint8_t { Blank, Operator, Word, Control };

// The bytes of the operator and separator spellings, the quote that opens a string
// literal among them, come from the library's table, so they follow its operators.
const std::array<ByteClass, 256>& ByteClasses() {
  static const std::array<ByteClass, 256> classes = [] {
    std::array<ByteClass, 256> table{};
    for (int c = 0; c < 256; ++c)
      table[c] = IsBlank(c)              ? ByteClass::Blank
                 : c < 0x20 || c == 0x7F ? ByteClass::Control
                                         : ByteClass::Word;
    const COperatorData operators;
    for (const LanugageV4::COperator* op : operators.GetOperators()) {
      for (const char byte : op->GetName()) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (table[c] != ByteClass::Blank) table[c] = ByteClass::Operator;
      }
    }
    return table;
  }();
  return classes;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

void Report(CLanguageLogger& logger, CompileModule module, int32_t code, int32_t row, int32_t pos,
            const std::string& key, std::string_view value) {
  logger.Logout(CompileLogLevel::Error, module, code, row, pos,
                {{key, CutAtCharacter(value, kMaxKeywordBytes)}});
}

// Reads the number `lexeme` spells into its value and type, or logs why it is none.
bool ReadNumberValue(Lexeme& lexeme, int32_t row, CLanguageLogger& logger) {
  const std::string& word = lexeme.text;
  const NumberReading reading = ReadNumber(word);
  if (reading.verdict != NumberVerdict::Kept) {
    ReportNumber(logger, CompileModule::Lexer, row, lexeme.pos, word, reading, true);
    return false;
  }
  DataType type = DataType::Unknow;
  std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(word, &type));
  if (type == DataType::Unknow) {
    const bool number = CStringUtil::IsIntegerNumber(word) || CStringUtil::IsFloatNumber(word);
    Report(logger, CompileModule::Lexer,
           number ? ErrorCode::kDataOutOfRange : ErrorCode::kUnrecognizedTokenType, row, lexeme.pos,
           "token", word);
    return false;
  }
  lexeme.value = std::move(value);
  lexeme.valueType = type;
  return true;
}

}  // namespace

bool Lex(std::string_view line, int32_t row, const COperatorData& operators,
         CLanguageLogger& logger, std::vector<Lexeme>& out, int32_t* endColumn) {
  const std::array<ByteClass, 256>& classes = ByteClasses();
  auto classOf = [&](size_t at) { return classes[static_cast<unsigned char>(line[at])]; };
  const size_t n = line.size();
  size_t i = 0;
  // Columns are counted only up to where a lexeme starts, not byte by byte.
  int32_t column = 1;
  size_t counted = 0;
  auto columnAt = [&](size_t offset) {
    for (; counted < offset; ++counted)
      column += !IsContinuationByte(static_cast<unsigned char>(line[counted]));
    return column;
  };
  auto add = [&](Lexeme::Kind kind, std::string_view text, int32_t pos) -> Lexeme& {
    return out.emplace_back(kind, text, pos);
  };
  // A sign right before a digit belongs to the number where an operand is expected, so
  // x = -5 needs no unary operator, which the rule language does not have.
  bool expectOperand = true;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const ByteClass byteClass = classes[c];
    if (byteClass == ByteClass::Blank) {
      ++i;
      continue;
    }
    const int32_t pos = columnAt(i);
    if (c == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        Report(logger, CompileModule::Lexer, ErrorCode::kUnmatchedDoubleQuote, row, pos, "token",
               line.substr(i));
        // The string runs to the end of the line: kept as the lexeme the fault is about.
        size_t end = n;
        while (end > i + 1 && classOf(end - 1) == ByteClass::Blank) --end;
        add(Lexeme::Kind::String, line.substr(i, end - i), pos);
        return false;
      }
      add(Lexeme::Kind::String, line.substr(i, close - i + 1), pos);
      i = close + 1;
      expectOperand = false;
      continue;
    }
    const bool signedNumber =
        expectOperand && (c == '-' || c == '+') && i + 1 < n && IsDigit(line[i + 1]);
    if (byteClass == ByteClass::Operator && !signedNumber) {
      const LanugageV4::COperator* op = nullptr;
      size_t length = 2;
      if (i + 1 < n && classOf(i + 1) == ByteClass::Operator)
        op = operators.GetOperator(std::string(line.substr(i, 2)));
      if (op == nullptr) {
        op = operators.GetOperator(std::string(line.substr(i, 1)));
        length = 1;
      }
      if (op == nullptr) {
        Report(logger, CompileModule::Lexer, ErrorCode::kUnrecognizedTokenType, row, pos, "token",
               line.substr(i, 1));
        return false;
      }
      add(Lexeme::Kind::Operator, op->GetName(), pos).op = op;
      i += length;
      expectOperand = op->GetName() != ")"sv;
      continue;
    }
    if (!signedNumber && byteClass != ByteClass::Word) {
      Report(logger, CompileModule::Lexer, ErrorCode::kUnrecognizedTokenType, row, pos, "token",
             Printable(line.substr(i, 1)));
      return false;
    }
    const size_t start = i;
    if (signedNumber) ++i;
    while (i < n && classOf(i) == ByteClass::Word) ++i;
    Lexeme& lexeme = add(Lexeme::Kind::Name, line.substr(start, i - start), pos);
    expectOperand = false;
    const std::string& word = lexeme.text;
    if (CStringUtil::IsBoolean(word) || word == "null"sv) {
      lexeme.kind = Lexeme::Kind::Literal;
    } else if (IsDigit(word[0]) || signedNumber) {
      lexeme.kind = Lexeme::Kind::Literal;
      // A number without a value stays, as the lexeme its fault is about.
      if (!ReadNumberValue(lexeme, row, logger)) return false;
    }
  }
  if (endColumn != nullptr) *endColumn = columnAt(n);
  return true;
}

namespace {

struct Frame {
  enum class Kind { Binary, Paren, Call };
  Kind kind = Kind::Binary;
  const Lexeme* lexeme = nullptr;
  int priority = 0;
  CSyntaxTreeNode* call = nullptr;  // owned while the frame is open
};

CSyntaxTreeNode* Leaf(const Lexeme& lexeme, int32_t row) {
  if (lexeme.kind == Lexeme::Kind::Name)
    return new CSyntaxTreeNode(
        new CToken(lexeme.text, lexeme.pos, row, row, TokenTypeE::Identifier, lexeme.text));
  // null stands for "no value": it carries none, which is how call binding knows it.
  DataType type = DataType::Unknow;
  CBasicData* value = nullptr;
  if (lexeme.value != nullptr) {
    value = lexeme.value.release();
    type = lexeme.valueType;
  } else if (lexeme.text != "null"sv) {
    value = CCommonMethod::ConvertToConstValue(lexeme.text, &type);
  }
  auto* node = new CSyntaxTreeNode(
      new CToken(lexeme.text, lexeme.pos, row, row, TokenTypeE::Literal), nullptr, value);
  node->SetReturnType(type);
  return node;
}

CSyntaxTreeNode* Bracket(const Lexeme& lexeme, int32_t row) {
  return new CSyntaxTreeNode(new CToken(lexeme.text, lexeme.pos, row, row));
}

// A `?` node: the condition and the true result.
bool IsCondition(CSyntaxTreeNode* node) {
  return node->GetToken()->GetTokenType() == TokenTypeE::Unset &&
         node->GetToken()->GetTokenValue() == "?"sv && node->GetChilds().size() == 2;
}

bool Is(const Lexeme& lexeme, std::string_view spelling) {
  return lexeme.kind == Lexeme::Kind::Operator && lexeme.text == spelling;
}

class Parser {
 public:
  // The stacks are the thread's own and kept between statements, so that parsing a file
  // allocates them once; a parser is never nested in another on one thread.
  Parser(const std::vector<Lexeme>& lexemes, int32_t row, CLanguageLogger& logger)
      : lexemes_(lexemes),
        row_(row),
        logger_(logger),
        operands_(Stacks().operands),
        frames_(Stacks().frames) {
    operands_.clear();
    frames_.clear();
  }

  ~Parser() {
    for (CSyntaxTreeNode* node : operands_) delete node;
    for (Frame& frame : frames_) delete frame.call;
    operands_.clear();
    frames_.clear();
  }

  CSyntaxTreeNode* Run(int32_t endPos) {
    bool terminated = false;
    for (const Lexeme& lexeme : lexemes_) terminated = terminated || Is(lexeme, "!");
    if (!terminated) {
      Report(logger_, CompileModule::Parser, ErrorCode::kTerminatorExpected, row_, endPos, "after",
             lexemes_.empty() ? std::string() : lexemes_.back().text);
      return nullptr;
    }
    const size_t n = lexemes_.size();
    bool expectOperand = true;
    for (size_t k = 0; k < n; ++k) {
      const Lexeme& lexeme = lexemes_[k];
      if (expectOperand) {
        if (lexeme.kind == Lexeme::Kind::Name && k + 1 < n && Is(lexemes_[k + 1], "(")) {
          auto* call = new CSyntaxTreeNode(
              new CToken(lexeme.text, lexeme.pos, row_, row_, TokenTypeE::Function, lexeme.text));
          ++k;
          call->AddBracket(Bracket(lexemes_[k], row_), false);
          if (k + 1 < n && Is(lexemes_[k + 1], ")")) {
            ++k;
            call->AddBracket(Bracket(lexemes_[k], row_), false);
            operands_.push_back(call);
            expectOperand = false;
          } else {
            frames_.push_back({Frame::Kind::Call, &lexemes_[k], 0, call});
          }
          continue;
        }
        if (lexeme.kind != Lexeme::Kind::Operator) {
          operands_.push_back(Leaf(lexeme, row_));
          expectOperand = false;
          continue;
        }
        if (Is(lexeme, "(")) {
          frames_.push_back({Frame::Kind::Paren, &lexeme, 0, nullptr});
          continue;
        }
        return Fail(lexeme);
      }
      if (lexeme.kind != Lexeme::Kind::Operator || Is(lexeme, "(")) return Fail(lexeme);
      if (Is(lexeme, ")")) {
        ReduceBinaries(-128);
        if (frames_.empty()) return Fail(lexeme);
        Frame frame = frames_.back();
        frames_.pop_back();
        CSyntaxTreeNode* inner = operands_.back();
        if (frame.kind == Frame::Kind::Paren) {
          // Only the outermost pair is kept: it bounds the span as well as all of them
          // would, and a node with one pair per level of ((((x)))) would make every
          // further AddBracket scan the whole list.
          std::vector<CSyntaxTreeNode*>& brackets = inner->GetBrackets();
          for (CSyntaxTreeNode* bracket : brackets) delete bracket;
          brackets.clear();
          inner->AddBracket(Bracket(*frame.lexeme, row_), false);
          inner->AddBracket(Bracket(lexeme, row_), false);
        } else {
          operands_.pop_back();
          frame.call->Add(inner);
          frame.call->AddBracket(Bracket(lexeme, row_), false);
          operands_.push_back(frame.call);
        }
        continue;
      }
      if (Is(lexeme, ",")) {
        ReduceBinaries(-128);
        if (frames_.empty() || frames_.back().kind != Frame::Kind::Call) return Fail(lexeme);
        frames_.back().call->Add(operands_.back());
        operands_.pop_back();
        expectOperand = true;
        continue;
      }
      if (Is(lexeme, "!")) {
        ReduceBinaries(-128);
        if (!frames_.empty()) return Fail(*frames_.back().lexeme);
        if (k + 1 < n) return Fail(lexemes_[k + 1]);
        CSyntaxTreeNode* root = operands_.back();
        operands_.pop_back();
        if (faulty_) {
          delete root;
          return nullptr;
        }
        return root;
      }
      const int priority = lexeme.op->GetPriority();
      ReduceBinaries(priority);
      frames_.push_back({Frame::Kind::Binary, &lexeme, priority, nullptr});
      expectOperand = true;
    }
    // Only reached when the terminator stood where an operand was expected.
    return Fail(lexemes_.back());
  }

 private:
  CSyntaxTreeNode* Fail(const Lexeme& near) {
    Report(logger_, CompileModule::Parser, ErrorCode::kSyntaxErrorNear, row_, near.pos, "token",
           near.text);
    return nullptr;
  }

  // Every operator binds its operands from the left: an open operator of the same or a
  // tighter priority is complete before the next one starts.
  void ReduceBinaries(int priority) {
    while (!frames_.empty() && frames_.back().kind == Frame::Kind::Binary &&
           frames_.back().priority >= priority) {
      const Lexeme& op = *frames_.back().lexeme;
      frames_.pop_back();
      CSyntaxTreeNode* right = operands_.back();
      operands_.pop_back();
      CSyntaxTreeNode* left = operands_.back();
      operands_.pop_back();
      auto* node = new CSyntaxTreeNode(new CToken(op.text, op.pos, row_, row_));
      node->Add(left);
      node->Add(right);
      operands_.push_back(node);
      // A parenthesised name is no name to assign to: the library's parser takes only a
      // bare one. The parentheses are then the fault, and the keywords say so.
      if (op.text == "="sv && (left->GetToken()->GetTokenType() != TokenTypeE::Identifier ||
                               !left->GetBrackets().empty())) {
        const std::string& name = left->GetToken()->GetTokenValue();
        std::map<std::string, std::string> keywords{
            {"operand", CutAtCharacter(name, kMaxKeywordBytes)}};
        if (left->GetToken()->GetTokenType() == TokenTypeE::Identifier) {
          keywords["operand"] = CutAtCharacter("(" + name + ")", kMaxKeywordBytes);
          keywords["write"] = CutAtCharacter(name, kMaxKeywordBytes);
        }
        logger_.Logout(CompileLogLevel::Error, CompileModule::Parser,
                       ErrorCode::kAssignmentLeftNotIdentifier, row_, op.pos, keywords);
        faulty_ = true;
      }
      // `?` and `:` share a priority and bind from the left, so the false result's `:`
      // stands right above its `?`; anything else is a `:` without a condition.
      if (op.text == ":"sv && !IsCondition(left)) {
        Report(logger_, CompileModule::Parser, ErrorCode::kSyntaxErrorNear, row_, op.pos, "token",
               op.text);
        faulty_ = true;
      }
    }
  }

  struct WorkStacks {
    std::vector<CSyntaxTreeNode*> operands;
    std::vector<Frame> frames;
  };
  static WorkStacks& Stacks() {
    thread_local WorkStacks stacks;
    return stacks;
  }

  const std::vector<Lexeme>& lexemes_;
  int32_t row_;
  CLanguageLogger& logger_;
  std::vector<CSyntaxTreeNode*>& operands_;
  std::vector<Frame>& frames_;
  bool faulty_ = false;  // a fault was reported while the tree was built
};

}  // namespace

CSyntaxTreeNode* Parse(const std::vector<Lexeme>& lexemes, int32_t row, int32_t endPos,
                       CLanguageLogger& logger) {
  Parser parser(lexemes, row, logger);
  return parser.Run(endPos);
}

}  // namespace LanguageFrontend
