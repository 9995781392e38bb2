// CToken: one token of a statement: its source text and value, identifier, type and
// position (row and column).
#include "Token.h"

#include <memory>
#include <utility>

namespace LanugageV4 {

class LANGUAGE_NO_EXPORT CToken::CTokenPrivate {
 public:
  CTokenPrivate() = default;
  CTokenPrivate(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type,
                std::string id)
      : srcValue(src),
        tokenValue(src),
        srcRowNo(srcRow),
        rowNo(row),
        pos(pos),
        type(type),
        tokenID(std::move(id)) {}

  std::string srcValue;
  std::string tokenValue;
  int32_t srcRowNo = -1;
  int32_t rowNo = -1;
  int32_t pos = -1;
  TokenTypeE type = TokenTypeE::Unset;
  std::string tokenID = "-1";
  bool skip = false;
};

CToken::CToken() : d(new CTokenPrivate) {}

CToken::CToken(const std::string& src)
    : d(new CTokenPrivate(src, -1, -1, -1, TokenTypeE::Unset, "-1")) {}

CToken::CToken(const std::string& src, int32_t pos, int32_t row)
    : d(new CTokenPrivate(src, pos, row, row, TokenTypeE::Unset, "-1")) {}

CToken::CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row)
    : d(new CTokenPrivate(src, pos, srcRow, row, TokenTypeE::Unset, "-1")) {}

CToken::CToken(const std::string& src, int32_t pos, int32_t row, TokenTypeE type)
    : d(new CTokenPrivate(src, pos, row, row, type, "-1")) {}

CToken::CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type)
    : d(new CTokenPrivate(src, pos, srcRow, row, type, "-1")) {}

CToken::CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type,
               const std::string& id)
    : d(new CTokenPrivate(src, pos, srcRow, row, type, id)) {}

// Deliberately not a full copy: the new token starts again from the other's source text
// and place, with no kind, ID or rewritten value. Copy() is the full copy.
CToken::CToken(const CToken& other)
    : d(new CTokenPrivate(other.d->srcValue, other.d->pos, other.d->srcRowNo, other.d->rowNo,
                          TokenTypeE::Unset, "-1")) {}

CToken::~CToken() { delete d; }

const std::string& CToken::GetSrcValue() const { return d->srcValue; }
const std::string& CToken::GetTokenValue() const { return d->tokenValue; }
const std::string& CToken::GetTokenID() const { return d->tokenID; }
int32_t CToken::GetSrcRowNo() const { return d->srcRowNo; }
int32_t CToken::GetRowNo() const { return d->rowNo; }
int32_t CToken::GetPos() const { return d->pos; }
TokenTypeE CToken::GetTokenType() const { return d->type; }

void CToken::SetTokenValue(const std::string& value) { d->tokenValue = value; }
void CToken::SetTokenID(const std::string& id) { d->tokenID = id; }
void CToken::SetTokenType(TokenTypeE type) { d->type = type; }
void CToken::SetRowNo(int32_t row) { d->rowNo = row; }
void CToken::SetPos(int32_t pos) { d->pos = pos; }
void CToken::SetSkip() { d->skip = true; }
bool CToken::IsSkip() const { return d->skip; }

CToken* CToken::Copy() const {
  // Field by field into a default token: each text is copied once.
  // Owned until returned, so a failed text copy frees the new token.
  auto copy = std::make_unique<CToken>();
  *copy->d = *d;
  copy->d->skip = false;
  return copy.release();
}

// The row printed is the source row: diagnostics point at the text as the user wrote it.
std::string CToken::ToString() const {
  std::string text = "   Token[srcValue:";
  text += d->srcValue;
  text += "; pos:";
  text += std::to_string(d->pos);
  text += "; rowNo:";
  text += std::to_string(d->srcRowNo);
  text += "] ";
  return text;
}

void CToken::ReleaseTokens(std::vector<CToken*>& tokens) {
  for (CToken* token : tokens) delete token;  // deleting a null entry is a no-op
  tokens.clear();
}

void CToken::ReleaseTokens(std::vector<std::vector<CToken*>>& tokenLists) {
  for (auto& tokens : tokenLists) {
    for (CToken* token : tokens) delete token;
  }
  tokenLists.clear();
}

}  // namespace LanugageV4
