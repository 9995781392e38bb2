#pragma once

#include <cstdint>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CToken;
class CSyntaxTreeNode;
class CSyntaxTreeNodePrivate;

using NodeList = std::vector<CSyntaxTreeNode*>;

// A node of a syntax tree. A node owns its token, its return value, its children
// and its bracket nodes.
class LANGUAGE_EXPORT CSyntaxTreeNode {
 public:
  explicit CSyntaxTreeNode(CToken* token = nullptr, CSyntaxTreeNode* parent = nullptr,
                           CBasicData* data = nullptr);
  CSyntaxTreeNode(const CSyntaxTreeNode&) = delete;
  CSyntaxTreeNode& operator=(const CSyntaxTreeNode&) = delete;
  ~CSyntaxTreeNode();

  static void ReleaseSyntaxNode(NodeList& nodes);
  static void ReleaseSyntaxNode(CSyntaxTreeNode* node);

  NodeList& GetChilds();
  NodeList& GetBrackets();
  bool GetWithBracket() const;
  CSyntaxTreeNode* GetParent() const;
  int32_t GetLevel() const;
  CSyntaxTreeNode* GetRoot();
  CSyntaxTreeNode* GetLeftestLeafNode();
  CToken* GetToken() const;
  DataType GetReturnType() const;
  CBasicData* GetBasicData() const;

  void SetParent(CSyntaxTreeNode* parent);
  void SetReturnType(DataType type);
  void SetReturnData(CBasicData* data);

  bool Add(CSyntaxTreeNode* child);
  bool Insert(int index, CSyntaxTreeNode* child);
  bool AddBracket(CSyntaxTreeNode* bracket, bool atFront);
  bool Remove(CSyntaxTreeNode* child);
  static bool Remove(NodeList& nodes, CSyntaxTreeNode* node);

  bool IsLogicalOperation() const;
  bool IsRelationalOperation() const;
  bool IsAssignOperation() const;

  CSyntaxTreeNode* Clone() const;
  CSyntaxTreeNode* Copy() const;
  bool IsEquals(const CSyntaxTreeNode* other) const;
  std::string ToInfoString() const;

 private:
  CSyntaxTreeNodePrivate* d;
};

}  // namespace LanugageV4
