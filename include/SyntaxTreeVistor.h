// CSyntaxTreeVistor: walks, renderings and restructuring of syntax trees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "language_export.h"

namespace LanugageV4 {

// Walks, renders and restructures syntax trees.
//
// The restructuring reads operator priorities from the library's operator definitions,
// which every visitor shares and nothing changes. The walks never change the tree,
// append to the caller's lists and texts without emptying them, and do nothing for a
// null start node. Children are visited in list order; null entries in a child list
// are treated as empty subtrees; bracket nodes are never visited. A node of token type
// Function is a call: its children are its arguments. Every walk works through trees
// of any depth without using the call stack for it.
class LANGUAGE_EXPORT CSyntaxTreeVistor {
 public:
  // Makes a visitor. Never fails.
  CSyntaxTreeVistor();
  CSyntaxTreeVistor(const CSyntaxTreeVistor&) = delete;
  CSyntaxTreeVistor& operator=(const CSyntaxTreeVistor&) = delete;
  // Trees handed to the visitor are never owned by it, so it leaves them alone.
  ~CSyntaxTreeVistor();

  // Each node before its children.
  void PreOrder(CSyntaxTreeNode* root, NodeList& out);
  // Each node after its children.
  void PostOrder(CSyntaxTreeNode* root, NodeList& out);
  // Each node after its first child and before the others; calls are left out (their
  // arguments are listed).
  void InOrder(CSyntaxTreeNode* root, NodeList& out);
  // One list per depth, appended in order: the start node, its children, theirs, ...
  void LevelOrder(CSyntaxTreeNode* root, std::vector<NodeList>& out);
  // The subtree breadth first; empty for null.
  [[nodiscard]] NodeList GetAllNodes(CSyntaxTreeNode* root);
  // In-order rendering by token values, each between single spaces; a call is written
  // as its name, " ( ", the arguments separated by " , ", and " ) ". No parentheses are
  // written for bracket nodes. The nodes are listed in the order they were written.
  void InOrderStr(CSyntaxTreeNode* root, NodeList& out, std::string& text);
  // As InOrderStr, but names and calls (token types Identifier and Function) are
  // written by their token ID.
  void InOrderIDStr(CSyntaxTreeNode* root, NodeList& out, std::string& text);
  // The index of the first entry equal to the node (by pointer, null included), or -1.
  [[nodiscard]] int32_t GetIndex(const NodeList& nodes, CSyntaxTreeNode* node);
  // Erases the first entry equal to the node (null included); the node is not deleted.
  void Remove(NodeList& nodes, CSyntaxTreeNode* node);

  // Narrows *smallest and *largest towards the token positions of the subtree: every
  // node's own token and its bracket nodes, except that a call counts only its bracket
  // nodes. The caller initialises both; either pointer may be null and is then skipped.
  void InOrder(CSyntaxTreeNode* root, int32_t* smallest, int32_t* largest);
  // Distributes `outer` over `inner` below `start`: while a breadth-first search from
  // the start node finds a node spelled `inner` whose parent is spelled `outer`, the
  // parent P with operands I (the inner node) and O is replaced by an inner node over
  // two outer nodes, x && (y || z) becoming (x && y) || (x' && z) with x' a copy of x.
  // Token values are matched; the search does not enter operands (names, literals,
  // calls) nor nodes whose source value is an operator binding tighter than `outer`.
  // Rewritten nodes are deleted; pointers to them die. A start node that is itself the
  // outer node of a match is replaced within its parent, and the caller's pointer to it
  // dies.
  // Left alone, without harm: a match whose inner or outer node has other than two
  // (distinct, non-null) children; the start node as the inner node (its parent lies
  // outside the subtree handed over); the start node as the outer node when it has no
  // parent holding it (nothing could take its place); equal spellings, or an outer
  // spelling that names no operator (nothing is done); a tree in which an operator the
  // search goes into does not name, as its parent, the node listing it (nothing is
  // done). The parent links of operands play no part.
  // Cost: one walk of the tree, then per rewrite the copy of O plus O(log m * depth)
  // for m pending matches; the tree itself may grow exponentially (k two-way
  // disjunctions joined by "&&" give 2^k terms).
  void DownHighLevelOperator(CSyntaxTreeNode* start, const std::string& inner,
                             const std::string& outer);
  // The parts of the subtree joined by loose operators, breadth first: operators of a
  // priority at most that of `separator` are split through, anything else is listed.
  // A separator that names no operator bounds the split like "||". When the subtree
  // holds fewer than two distinct names (token type Identifier), the result is the
  // start node alone, also for null. The list points into the tree.
  [[nodiscard]] NodeList SplitNode(CSyntaxTreeNode* root, const std::string& separator);
  // For a statement node (token value or source value "@") with children: SplitNode of
  // its first child at "||". Empty for anything else and for null.
  // Note: for "cond ? a : b" the first child is the ":" node, which is split through
  // with everything below it; to split the condition alone, find it (the first child
  // of the "?" node, itself the first child of ":") and call SplitNode(cond, "||").
  [[nodiscard]] NodeList Split(CSyntaxTreeNode* root);

 private:
  class CSyntaxTreeVistorPrivate;
  CSyntaxTreeVistorPrivate* d;
};

}  // namespace LanugageV4
