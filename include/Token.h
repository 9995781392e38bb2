// CToken: one token of a statement, with its type and position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

// Token kinds. The library gives a meaning to these four; the stages that create tokens
// may store further values.
enum class TokenTypeE : int32_t { Identifier = 1, Literal = 2, Function = 4, Unset = 255 };

// One token of a statement: source text, token value and ID, positions and kind.
// Every constructor sets the token value to the source value and clears the skip flag;
// without a kind argument the kind is Unset, without an ID the token ID is "-1"; with a
// single row argument the source row and the row number are both that row.
class LANGUAGE_EXPORT CToken {
 public:
  // Empty source value, position and rows -1.
  CToken();
  // Position and rows -1.
  explicit CToken(const std::string& src);
  CToken(const std::string& src, int32_t pos, int32_t row);
  CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row);
  CToken(const std::string& src, int32_t pos, int32_t row, TokenTypeE type);
  CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type);
  CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type,
         const std::string& id);
  // Not a full copy: keeps only the other's source value, position and both rows; the
  // kind is Unset, the ID "-1", the token value the source value. Use Copy() for a full
  // copy.
  CToken(const CToken& other);
  CToken& operator=(const CToken&) = delete;
  // Frees the token's texts; a token holds no other object.
  ~CToken();

  // The references stay valid while the token lives (until the matching setter runs).
  [[nodiscard]] const std::string& GetSrcValue() const;
  [[nodiscard]] const std::string& GetTokenValue() const;
  [[nodiscard]] const std::string& GetTokenID() const;
  [[nodiscard]] int32_t GetSrcRowNo() const;
  [[nodiscard]] int32_t GetRowNo() const;
  [[nodiscard]] int32_t GetPos() const;
  [[nodiscard]] TokenTypeE GetTokenType() const;

  // Replace the token value, the ID or the kind; the source value stays.
  void SetTokenValue(const std::string& value);
  void SetTokenID(const std::string& id);
  void SetTokenType(TokenTypeE type);
  // Changes the row number only; the source row stays.
  void SetRowNo(int32_t row);
  // Changes the position.
  void SetPos(int32_t pos);
  // Marks the token as skipped; nothing clears the mark.
  void SetSkip();
  // Whether SetSkip was called on this token (a Copy starts unmarked).
  [[nodiscard]] bool IsSkip() const;

  // A new token equal to this one in every field except the skip flag, which is clear.
  // The caller owns it.
  [[nodiscard]] CToken* Copy() const;
  // "   Token[srcValue:<source value>; pos:<position>; rowNo:<source row>] ", for
  // diagnostics. The row shown is the source row, not the one set with SetRowNo.
  [[nodiscard]] std::string ToString() const;

  // Deletes every non-null token of the list, then empties it. A token may appear only
  // once, since every entry is deleted.
  static void ReleaseTokens(std::vector<CToken*>& tokens);
  // The same for every inner list, in order; then empties the outer list.
  static void ReleaseTokens(std::vector<std::vector<CToken*>>& tokenLists);

 private:
  class CTokenPrivate;
  CTokenPrivate* d;
};

}  // namespace LanugageV4
