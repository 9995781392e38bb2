#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

enum class TokenTypeE : int32_t { Identifier = 1, Literal = 2, Function = 4, Unset = 255 };

// One token of a statement: source text, token value and ID, positions and kind.
class LANGUAGE_EXPORT CToken {
 public:
  CToken();
  explicit CToken(const std::string& src);
  CToken(const std::string& src, int32_t pos, int32_t row);
  CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row);
  CToken(const std::string& src, int32_t pos, int32_t row, TokenTypeE type);
  CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type);
  CToken(const std::string& src, int32_t pos, int32_t srcRow, int32_t row, TokenTypeE type,
         const std::string& id);
  CToken(const CToken& other);
  CToken& operator=(const CToken&) = delete;
  ~CToken();

  const std::string& GetSrcValue() const;
  const std::string& GetTokenValue() const;
  const std::string& GetTokenID() const;
  int32_t GetSrcRowNo() const;
  int32_t GetRowNo() const;
  int32_t GetPos() const;
  TokenTypeE GetTokenType() const;

  void SetTokenValue(const std::string& value);
  void SetTokenID(const std::string& id);
  void SetTokenType(TokenTypeE type);
  void SetRowNo(int32_t row);
  void SetPos(int32_t pos);
  void SetSkip();
  bool IsSkip() const;

  CToken* Copy() const;
  std::string ToString() const;

  static void ReleaseTokens(std::vector<CToken*>& tokens);
  static void ReleaseTokens(std::vector<std::vector<CToken*>>& tokenLists);

 private:
  class CTokenPrivate;
  CTokenPrivate* d;
};

}  // namespace LanugageV4
