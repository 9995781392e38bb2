// CSyntaxTreeNode: a node of a syntax tree, holding a token and its ordered children.
#pragma once

#include <cstdint>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CToken;
class CSyntaxTreeNode;
class CSyntaxTreeNodePrivate;

// A list of nodes. Lists filled by the walks point into a tree and own nothing; a list
// given to ReleaseSyntaxNode owns its nodes.
using NodeList = std::vector<CSyntaxTreeNode*>;

// A node of a syntax tree. A node owns its token, its return value, its children
// and its bracket nodes.
//
// Nodes are created with new and passed by pointer. Deleting a node deletes its token,
// its return data, its whole subtree and its bracket nodes (null entries are skipped);
// it does not take the node out of its parent's child list. Trees may be as deep as
// memory allows: no operation uses the call stack in proportion to the depth.
// The operations rely on the lists forming a tree: a node stands in at most one child
// or bracket list, and neither the lists nor the parent links lead back to a node.
class LANGUAGE_EXPORT CSyntaxTreeNode {
 public:
  // Takes ownership of the token and of the value, which becomes the return data; a
  // null token is replaced by a default token. The parent is only stored: the node is
  // not entered in the parent's child list.
  explicit CSyntaxTreeNode(CToken* token = nullptr, CSyntaxTreeNode* parent = nullptr,
                           CBasicData* data = nullptr);
  CSyntaxTreeNode(const CSyntaxTreeNode&) = delete;
  CSyntaxTreeNode& operator=(const CSyntaxTreeNode&) = delete;
  // Deletes the token, the return data, the whole subtree and the bracket nodes,
  // without using the call stack in proportion to the depth.
  ~CSyntaxTreeNode();

  // Deletes every non-null node of the list, setting each slot to null, then empties
  // the list.
  static void ReleaseSyntaxNode(NodeList& nodes);
  // Deletes the node; null is ignored.
  static void ReleaseSyntaxNode(CSyntaxTreeNode* node);

  // The child list, for direct edits; these bypass the parent bookkeeping.
  [[nodiscard]] NodeList& GetChilds();
  // The bracket list, for direct edits.
  [[nodiscard]] NodeList& GetBrackets();
  // True when the bracket list is not empty.
  [[nodiscard]] bool GetWithBracket() const;
  // The parent, or null for a root. Not owning.
  [[nodiscard]] CSyntaxTreeNode* GetParent() const;
  // The number of ancestors: 0 for a root. O(depth).
  [[nodiscard]] int32_t GetLevel() const;
  // The ancestor without a parent (the node itself for a root). O(depth).
  [[nodiscard]] CSyntaxTreeNode* GetRoot();
  // Follows the first child down to a node without children (or whose first entry is
  // null) and returns it; the node itself for a leaf. O(depth).
  [[nodiscard]] CSyntaxTreeNode* GetLeftestLeafNode();
  // The token; never null, owned by the node.
  [[nodiscard]] CToken* GetToken() const;
  // The return type, initially DataType::Unknow.
  [[nodiscard]] DataType GetReturnType() const;
  // The return data or null, owned by the node.
  [[nodiscard]] CBasicData* GetBasicData() const;

  // Stores the parent link and nothing else.
  void SetParent(CSyntaxTreeNode* parent);
  // Stores the type; the return data is not changed.
  void SetReturnType(DataType type);
  // Stores the value and takes ownership; the value it replaces is not deleted.
  // Note: to replace a value, take GetBasicData() first and delete it after the call.
  void SetReturnData(CBasicData* data);

  // Appends the child and makes this node its parent. False, with no change, for a
  // null child, one already in the list, or the node itself. A child still listed by
  // another node stays listed there. O(child count), for the look-up.
  bool Add(CSyntaxTreeNode* child);
  // Inserts the child before the child at `index` (the child count appends) and makes
  // this node its parent. False, with no change, for a null child, one already in the
  // list, the node itself, or an index outside 0 to the child count. O(child count).
  bool Insert(int index, CSyntaxTreeNode* child);
  // Puts the bracket node at the front of the bracket list or at its end; its parent is
  // not set. False, with no change, for a null node, one already in the list, or the
  // node itself.
  bool AddBracket(CSyntaxTreeNode* bracket, bool atFront);
  // Takes the first occurrence of the child out of the child list; the child is
  // neither deleted nor given another parent. False when it is not there.
  bool Remove(CSyntaxTreeNode* child);
  // Erases the first occurrence of the node from any list, keeping the order of the
  // others. False for a null node or one not in the list.
  static bool Remove(NodeList& nodes, CSyntaxTreeNode* node);

  // False for every node; operator classes are tested on spellings (COperator).
  [[nodiscard]] bool IsLogicalOperation() const;
  [[nodiscard]] bool IsRelationalOperation() const;
  [[nodiscard]] bool IsAssignOperation() const;

  // A new node copying this one alone: a token copy, clones of the bracket nodes (with
  // their own bracket nodes), the return type and a copy of the return data. No parent,
  // no children. The caller owns it.
  [[nodiscard]] CSyntaxTreeNode* Clone() const;
  // A new tree copying the subtree rooted here, every node cloned, made breadth first.
  // The new root has no parent. The caller owns it. O(size).
  [[nodiscard]] CSyntaxTreeNode* Copy() const;
  // True when both subtrees have the same shape and the same token values node by
  // node; types, positions, brackets, return types and data play no part. False for
  // null. O(size).
  [[nodiscard]] bool IsEquals(const CSyntaxTreeNode* other) const;
  // The subtree level by level, one line per depth i: "树层序" i ":  ", then per node
  // its token value, "(" parent's token value ")" or "(Parent:NULL)", and two spaces;
  // each line ends with "\n". O(size).
  [[nodiscard]] std::string ToInfoString() const;

 private:
  CSyntaxTreeNodePrivate* d;
};

}  // namespace LanugageV4
