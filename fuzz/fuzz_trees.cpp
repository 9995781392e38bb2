// Syntax trees: a small random tree is grown from the input (tokens drawn from the
// operator spellings of the rule language and from names, literals and calls, with
// bracket nodes, values, odd arities and token values that differ from the source
// values), then walked, rendered, copied, compared, split, restructured and bound to
// functions, and finally deleted. The walks are compared with plain recursive
// references; restructuring with pairs that distribute must keep the value of the
// tree (read in the Boolean or the integer algebra) and leave no match behind.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "LanguageObject.h"
#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "fuzz_input.h"

using namespace LanugageV4;

// Trees of up to this many nodes; restructuring may multiply them (k disjunctions joined
// by "&&" give 2^k terms), so bigger budgets are for dedicated runs.
#ifndef FUZZ_TREE_NODES
#define FUZZ_TREE_NODES 16
#endif

namespace {

// MakeToken and Grow draw from this table with Below(22), so that bound has to change whenever an
// entry is added or removed; a larger bound would read past the end.
const char* const kOperators[] = {"@",  ":", "?", ",", ";", "=", "||", "&&", "==", "!=", "<=",
                                  ">=", "<", ">", "+", "-", "*", "/",  "(",  ")",  "\"", "!"};
// Repeats act as weights: with ten entries, "&&" and "||" each come up in two draws out of ten.
// Grow hard-codes the length as Below(10).
const char* const kFavoured[] = {"&&", "||", "&&", "||", "+", "*", "-", "==", "@", ","};
// Grow picks from all twelve entries, while Leaf uses Below(6) and so takes only a, b, c, d, x and
// 1. Reordering the table changes what Leaf can produce.
const char* const kOperands[] = {"a", "b", "c", "d", "x", "1", "2", "null", "", "&", "|", "f"};

// Grows one tree depth-first from the input. The builder owns nothing: the nodes belong to the
// tree they are added to and go away when its root is released.
struct Builder {
  fuzz::Input& in;
  // Lowered by Grow but not by Leaf, so a tree can end up slightly larger than the budget.
  // Starting from 4, a binary root with a binary first child uses up the budget on that child's
  // two operands, and the root's second child is then a Leaf: five nodes.
  int budget;
  int32_t nextPos = 0;
  // Creation order, parents before their children. Bracket nodes are left out, so the nodes drawn
  // from this list are tree nodes proper.
  std::vector<CSyntaxTreeNode*> all;

  CToken* MakeToken(const std::string& spelling, TokenTypeE type) {
    // Three tokens in four get rising positions; the fourth takes an arbitrary one, which may be
    // negative, repeated or out of order. The span walk therefore has to compare positions and
    // can't rely on tree order.
    int32_t pos = in.Below(4) == 0 ? in.Int32() : nextPos++;
    auto* token = new CToken(spelling, pos, 1, 1, type, "id_" + spelling);
    // Only the token value is replaced. Code that looks up an operator by source value and code
    // that compares token values can then see two different operators in one node.
    if (in.Below(12) == 0) token->SetTokenValue(kOperators[in.Below(22)]);
    if (in.Below(16) == 0) token->SetTokenID(in.Text(3));
    return token;
  }

  // Twenty draws in twenty-four give Unset. The rest put an operator spelling on a name, literal
  // or call, or cast a raw byte that may match no enumerator, so walks and searches must go by
  // type as well as by spelling.
  TokenTypeE OperatorType() {
    switch (in.Below(24)) {
      case 0:
        return TokenTypeE::Identifier;
      case 1:
        return TokenTypeE::Literal;
      case 2:
        return TokenTypeE::Function;
      case 3:
        return static_cast<TokenTypeE>(in.Byte());
      default:
        return TokenTypeE::Unset;
    }
  }

  void Decorate(CSyntaxTreeNode* node) {
    if (in.Below(6) == 0) {
      // Counts down, so a pair is attached as "(" and then ")", while a single bracket is just
      // ")".
      for (uint32_t n = 1 + in.Below(2); n > 0; --n) {
        auto* bracket = new CSyntaxTreeNode(MakeToken(n == 1 ? ")" : "(", TokenTypeE::Unset));
        if (in.Below(8) == 0)
          bracket->AddBracket(new CSyntaxTreeNode(MakeToken("(", TokenTypeE::Unset)), false);
        // The first attachment must succeed, and attaching the same bracket again, or null, must
        // be refused. These calls do their work inside FUZZ_CHECK, so the macro has to evaluate
        // its argument in every build.
        FUZZ_CHECK(node->AddBracket(bracket, in.Bool()));
        FUZZ_CHECK(!node->AddBracket(bracket, false) && !node->AddBracket(nullptr, true));
      }
    }
    // Draws 5 to 7 attach no value, which leaves the null case that CheckWalks and Bind also have
    // to handle.
    switch (in.Below(8)) {
      case 0:
        node->SetReturnData(new CBasicData(static_cast<int>(in.Int32())));
        break;
      case 1:
        node->SetReturnData(new CBasicData(static_cast<signed char>(in.Byte())));
        break;
      case 2:
        node->SetReturnData(new CBasicData(std::string("s")));
        break;
      case 3:
        node->SetReturnData(new CBasicData(in.Bool()));
        break;
      case 4:
        node->SetReturnData(new CBasicData());
        break;
      default:
        break;
    }
    // Drawn independently of the value above, so the two may disagree. Bind expects the value's
    // type to count when there is a value, and this one otherwise.
    node->SetReturnType(static_cast<DataType>(in.Below(13)));
  }

  // Takes its own unit of budget first, then builds the children left to right, so an early child
  // can use up what later siblings would have had.
  CSyntaxTreeNode* Grow() {
    --budget;
    const uint32_t sel = in.Below(10);
    std::string spelling;
    TokenTypeE type;
    uint32_t arity;
    // Six draws in ten make an operator while more than one unit is left: four from the favoured
    // table and two from the full one. Otherwise the node is an operand, which bounds the
    // recursion.
    if (budget > 1 && sel < 6) {
      spelling = sel < 4 ? kFavoured[in.Below(10)] : kOperators[in.Below(22)];
      type = OperatorType();
      // Nine operators in ten are binary. The tenth draws 0 to 3 children, giving the childless,
      // unary and ternary nodes that restructuring has to leave alone.
      arity = in.Below(10) == 0 ? in.Below(4) : 2;
    } else {
      spelling = kOperands[in.Below(12)];
      const uint32_t k = in.Below(8);
      type = k < 5    ? TokenTypeE::Identifier
             : k == 5 ? TokenTypeE::Literal
             : k == 6 ? TokenTypeE::Function
                      : TokenTypeE::Unset;
      // Among operands only calls take arguments, at most two, and only while budget remains.
      arity = type == TokenTypeE::Function && budget > 1 ? in.Below(3) : 0;
    }
    auto* node = new CSyntaxTreeNode(MakeToken(spelling, type));
    // Recorded before the children are grown, so the top node of the tree is at index 0.
    all.push_back(node);
    Decorate(node);
    for (uint32_t i = 0; i < arity; ++i) {
      // Once the budget is gone the missing children are plain leaves, so the arity already drawn
      // is still honoured without further recursion.
      CSyntaxTreeNode* child = budget > 0 ? Grow() : Leaf();
      // Inserting at index size() must behave like Add, so child order is the same whichever call
      // is drawn.
      FUZZ_CHECK(in.Below(4) == 0 ? node->Insert(static_cast<int>(node->GetChilds().size()), child)
                                  : node->Add(child));
      // A child that already has its place, a null and the node itself must all be refused;
      // accepting one would break the tree shape that CheckShape and the final release depend on.
      FUZZ_CHECK(!node->Add(child) && !node->Add(nullptr) && !node->Add(node));
    }
    return node;
  }

  // Spends no budget, has no children and skips Decorate, so it ends a branch. The type is
  // Identifier even when the spelling is "1".
  CSyntaxTreeNode* Leaf() {
    auto* node = new CSyntaxTreeNode(MakeToken(kOperands[in.Below(6)], TokenTypeE::Identifier));
    all.push_back(node);
    return node;
  }
};

// ---- Recursive references (the trees here are shallow) ----

bool IsCall(const CSyntaxTreeNode* n) {
  return n->GetToken()->GetTokenType() == TokenTypeE::Function;
}

// The reference walks follow child lists only, so a stray parent link has no effect on them.
void RefPre(CSyntaxTreeNode* n, NodeList& out) {
  out.push_back(n);
  for (CSyntaxTreeNode* c : n->GetChilds()) RefPre(c, out);
}
void RefPost(CSyntaxTreeNode* n, NodeList& out) {
  for (CSyntaxTreeNode* c : n->GetChilds()) RefPost(c, out);
  out.push_back(n);
}
// A node comes after its first child and before the rest: with children a, b, c the order is a,
// node, b, c. A call is skipped while its arguments are still listed, unlike in RefInStr, which
// lists the call first.
void RefIn(CSyntaxTreeNode* n, NodeList& out) {
  auto& kids = n->GetChilds();
  if (IsCall(n)) {
    for (CSyntaxTreeNode* c : kids) RefIn(c, out);
    return;
  }
  if (!kids.empty()) RefIn(kids[0], out);
  out.push_back(n);
  for (size_t i = 1; i < kids.size(); ++i) RefIn(kids[i], out);
}
// Spacing is part of the comparison. Each word carries a blank on both sides, and so do the
// brackets and commas, so a call f with a and b renders as " f  (  a  ,  b  ) ". With ids set,
// only names and calls print their ID; other tokens keep their value.
void RefInStr(CSyntaxTreeNode* n, NodeList& out, std::string& text, bool ids) {
  const CToken* t = n->GetToken();
  const bool byId = ids && (t->GetTokenType() == TokenTypeE::Identifier || IsCall(n));
  const std::string word = " " + (byId ? t->GetTokenID() : t->GetTokenValue()) + " ";
  auto& kids = n->GetChilds();
  if (IsCall(n)) {
    out.push_back(n);
    text += word + " ( ";
    for (size_t i = 0; i < kids.size(); ++i) {
      RefInStr(kids[i], out, text, ids);
      if (i + 1 < kids.size()) text += " , ";
    }
    text += " ) ";
    return;
  }
  if (!kids.empty()) RefInStr(kids[0], out, text, ids);
  out.push_back(n);
  text += word;
  for (size_t i = 1; i < kids.size(); ++i) RefInStr(kids[i], out, text, ids);
}
// Widens lo and hi in place, so callers start them at INT32_MAX and INT32_MIN.
void RefSpan(CSyntaxTreeNode* n, int32_t& lo, int32_t& hi) {
  auto take = [&](int32_t p) {
    if (lo >= p) lo = p;
    if (hi <= p) hi = p;
  };
  for (CSyntaxTreeNode* b : n->GetBrackets()) take(b->GetToken()->GetPos());
  // A call contributes its brackets but neither its own position nor its arguments. A tree that is
  // one unbracketed call leaves lo and hi at their starting values.
  if (IsCall(n)) return;
  auto& kids = n->GetChilds();
  if (!kids.empty()) RefSpan(kids[0], lo, hi);
  take(n->GetToken()->GetPos());
  for (size_t i = 1; i < kids.size(); ++i) RefSpan(kids[i], lo, hi);
}
// The loop stops at the first empty level, so no empty list is stored at the end.
std::vector<NodeList> RefLevels(CSyntaxTreeNode* n) {
  std::vector<NodeList> levels;
  NodeList current = {n};
  while (!current.empty()) {
    levels.push_back(current);
    NodeList next;
    for (CSyntaxTreeNode* m : current)
      for (CSyntaxTreeNode* c : m->GetChilds()) next.push_back(c);
    current = next;
  }
  return levels;
}
// The parent is read through the parent link, not from the level above, so a stray node shows the
// root's value. For a + b the second line is "树层序1:  a(+)  b(+)  ".
std::string RefInfo(CSyntaxTreeNode* n) {
  std::string s;
  std::vector<NodeList> levels = RefLevels(n);
  for (size_t i = 0; i < levels.size(); ++i) {
    s += "树层序" + std::to_string(i) + ":  ";
    for (CSyntaxTreeNode* m : levels[i]) {
      s += m->GetToken()->GetTokenValue();
      s += m->GetParent() ? "(" + m->GetParent()->GetToken()->GetTokenValue() + ")"
                          : "(Parent:NULL)";
      s += "  ";
    }
    s += "\n";
  }
  return s;
}

// The fallback differs by caller: RefSplitNode passes 6 for an unknown separator, SearchRegion
// passes 0 for an unknown outer operator.
int8_t Priority(const COperatorData& ops, const std::string& spelling, int8_t otherwise) {
  const COperator* op = ops.GetOperator(spelling);
  return op ? op->GetPriority() : otherwise;
}

NodeList RefSplitNode(const COperatorData& ops, CSyntaxTreeNode* n, const std::string& sep) {
  if (!n) return {nullptr};
  NodeList post;
  RefPost(n, post);
  std::set<std::string> names;
  for (CSyntaxTreeNode* m : post)
    if (m->GetToken()->GetTokenType() == TokenTypeE::Identifier)
      names.insert(m->GetToken()->GetTokenValue());
  // Distinct names count, not occurrences: a && a has one name and comes back whole, while a && b
  // can be split.
  if (names.size() < 2) return {n};
  const int8_t bound = Priority(ops, sep, 6);
  NodeList out, queue = {n};
  // Indexed because the body appends to the queue. Pieces come out breadth-first, not left to
  // right: if both operators are within the bound, (a && b) || c yields c, a, b.
  for (size_t i = 0; i < queue.size(); ++i) {
    CSyntaxTreeNode* m = queue[i];
    const COperator* op = ops.GetOperator(m->GetToken()->GetSrcValue());
    // Looked up by source value, so a token whose value was changed still splits as the operator
    // it was created as. An operator within the bound that has no children adds no piece at all.
    if (op && op->GetPriority() <= bound) {
      for (CSyntaxTreeNode* c : m->GetChilds()) queue.push_back(c);
    } else {
      out.push_back(m);
    }
  }
  return out;
}

// Value of a tree in an algebra where `inner` and `outer` mean something; every other
// node mixes its token and its children's values, so only the rewritten skeleton is
// interpreted.
enum class Algebra { None, Boolean, Ring };

// Order-sensitive, so swapping the children of an uninterpreted node changes the result except by
// chance collision.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}
// Depends only on token type and value. Distribution duplicates subtrees, and each duplicate has
// to evaluate to the same number as its source although it is a different node.
uint64_t Atom(const CSyntaxTreeNode* n) {
  uint64_t h = static_cast<uint64_t>(n->GetToken()->GetTokenType()) + 1;
  for (unsigned char c : n->GetToken()->GetTokenValue()) h = Mix(h, c);
  return Mix(h, 77);
}
uint64_t Value(CSyntaxTreeNode* n, Algebra algebra) {
  const std::string& v = n->GetToken()->GetTokenValue();
  auto& kids = n->GetChilds();
  if (algebra == Algebra::Boolean && (v == "&&" || v == "||")) {
    // Works on all 64 bits at once, like 64 truth assignments side by side. Starting from the
    // identity, all ones for "&&" and zero for "||", gives childless and unary nodes a value too.
    uint64_t acc = v == "&&" ? ~0ull : 0;
    for (CSyntaxTreeNode* c : kids)
      acc = v == "&&" ? acc & Value(c, algebra) : acc | Value(c, algebra);
    return acc;
  }
  if (algebra == Algebra::Ring && (v == "+" || v == "*")) {
    // Unsigned arithmetic wraps modulo 2^64, where multiplication still distributes over addition
    // and subtraction, so overflow can't cause a false mismatch.
    uint64_t acc = v == "*" ? 1 : 0;
    for (CSyntaxTreeNode* c : kids)
      acc = v == "*" ? acc * Value(c, algebra) : acc + Value(c, algebra);
    return acc;
  }
  // Only binary minus is interpreted; with any other number of children the node falls through to
  // the hash below.
  if (algebra == Algebra::Ring && v == "-" && kids.size() == 2)
    return Value(kids[0], algebra) - Value(kids[1], algebra);
  uint64_t h = Atom(n);
  for (CSyntaxTreeNode* c : kids) h = Mix(h, Value(c, algebra));
  return h;
}

// A node whose parent link was turned to the root while it stays in its parent's child
// list, or null. Such a link must not lead the operations astray; restructuring does
// nothing when it belongs to an operator that the search goes into.
CSyntaxTreeNode* g_stray = nullptr;
// The one foreign parent that CheckShape accepts for the stray node. Both globals are set anew for
// every input, before the first walk.
CSyntaxTreeNode* g_root = nullptr;

// Searches child lists rather than climbing parent links, because the stray node's link skips its
// real ancestors. The top node itself doesn't count as below.
bool Below(CSyntaxTreeNode* top, CSyntaxTreeNode* node) {
  NodeList queue = {top};
  for (size_t i = 0; i < queue.size(); ++i)
    for (CSyntaxTreeNode* c : queue[i]->GetChilds()) {
      if (c == node) return true;
      queue.push_back(c);
    }
  return false;
}

// Every parent link matches the child lists (but for the stray one) and no node is
// reachable twice.
void CheckShape(CSyntaxTreeNode* root, size_t* count) {
  std::set<CSyntaxTreeNode*> seen;
  NodeList queue = {root};
  for (size_t i = 0; i < queue.size(); ++i) {
    CSyntaxTreeNode* n = queue[i];
    // The failed insertion on a second visit also ends the loop on a cycle, which would otherwise
    // keep the queue growing. The walks recurse over child lists, so this check has to come before
    // them.
    FUZZ_CHECK(n != nullptr && seen.insert(n).second && n->GetToken() != nullptr);
    for (CSyntaxTreeNode* c : n->GetChilds()) {
      FUZZ_CHECK(c != nullptr &&
                 (c->GetParent() == n || (c == g_stray && c->GetParent() == g_root)));
      queue.push_back(c);
    }
  }
  *count = queue.size();
}

// Expects the top of the whole tree and leaves it unchanged, so it can run both before and after
// restructuring.
void CheckWalks(CSyntaxTreeVistor& v, const COperatorData& ops, CSyntaxTreeNode* root) {
  size_t count = 0;
  CheckShape(root, &count);
  // Each output list starts with one null entry that must still be there afterwards: the walks
  // append to the caller's list and must not clear it. The text starting with "<" and the empty
  // first level below serve the same purpose.
  auto withSentinel = [](const NodeList& l) {
    NodeList s = {nullptr};
    s.insert(s.end(), l.begin(), l.end());
    return s;
  };
  NodeList got = {nullptr}, ref;
  v.PreOrder(root, got);
  RefPre(root, ref);
  FUZZ_CHECK(got == withSentinel(ref) && ref.size() == count);
  got = {nullptr}, ref.clear();
  v.PostOrder(root, got);
  RefPost(root, ref);
  FUZZ_CHECK(got == withSentinel(ref));
  got = {nullptr}, ref.clear();
  v.InOrder(root, got);
  RefIn(root, ref);
  FUZZ_CHECK(got == withSentinel(ref));
  for (bool ids : {false, true}) {
    got = {nullptr}, ref.clear();
    std::string text = "<", refText = "<";
    if (ids)
      v.InOrderIDStr(root, got, text);
    else
      v.InOrderStr(root, got, text);
    RefInStr(root, ref, refText, ids);
    FUZZ_CHECK(got == withSentinel(ref) && text == refText);
  }
  std::vector<NodeList> levels = {NodeList{}};
  v.LevelOrder(root, levels);
  std::vector<NodeList> refLevels = RefLevels(root);
  refLevels.insert(refLevels.begin(), NodeList{});
  FUZZ_CHECK(levels == refLevels);
  NodeList flat;
  for (const NodeList& l : refLevels) flat.insert(flat.end(), l.begin(), l.end());
  // GetAllNodes must return level order, so the root is first. The index-by-index comparison with
  // the copy further down relies on that.
  const NodeList allNodes = v.GetAllNodes(root);
  FUZZ_CHECK(allNodes == flat);
  FUZZ_CHECK(root->ToInfoString() == RefInfo(root));

  int32_t lo = INT32_MAX, hi = INT32_MIN, rlo = INT32_MAX, rhi = INT32_MIN;
  v.InOrder(root, &lo, &hi);
  RefSpan(root, rlo, rhi);
  FUZZ_CHECK(lo == rlo && hi == rhi);
  // Either bound may be left out. Nothing is compared here; the calls only have to cope with the
  // null pointer.
  v.InOrder(root, nullptr, &hi);
  v.InOrder(root, &lo, nullptr);

  for (size_t i = 0; i < allNodes.size(); ++i) {
    CSyntaxTreeNode* n = allNodes[i];
    FUZZ_CHECK(v.GetIndex(allNodes, n) == static_cast<int32_t>(i));
    CSyntaxTreeNode* leaf = n;
    while (!leaf->GetChilds().empty()) leaf = leaf->GetChilds()[0];
    FUZZ_CHECK(n->GetLeftestLeafNode() == leaf && n->GetRoot() == root->GetRoot());
    // Levels follow parent links, so the stray node counts as one below the root however deep it
    // sits in the child lists.
    FUZZ_CHECK(n->GetLevel() == (n == root ? root->GetLevel() : n->GetParent()->GetLevel() + 1));
  }
  NodeList shrinking = allNodes;
  v.Remove(shrinking, root);
  // Exactly one entry must go, and -1 is the answer for a node that isn't in the list, including
  // an empty list.
  FUZZ_CHECK(shrinking.size() + 1 == allNodes.size() && v.GetIndex(shrinking, root) == -1);
  v.Remove(shrinking, nullptr);
  FUZZ_CHECK(v.GetIndex({}, root) == -1);

  // Equality is asked in both directions, so a comparison that ignores extra parts on one side
  // would show up.
  CSyntaxTreeNode* copy = root->Copy();
  FUZZ_CHECK(copy->GetParent() == nullptr && copy->IsEquals(root) && root->IsEquals(copy) &&
             !root->IsEquals(nullptr));
  const NodeList copied = v.GetAllNodes(copy);
  FUZZ_CHECK(copied.size() == allNodes.size());
  std::set<const void*> originals;
  // The copy must share neither nodes nor tokens with the original, since it is released below
  // while the original stays in use.
  for (CSyntaxTreeNode* n : allNodes) originals.insert(n), originals.insert(n->GetToken());
  for (size_t i = 0; i < copied.size(); ++i) {
    FUZZ_CHECK(!originals.count(copied[i]) && !originals.count(copied[i]->GetToken()));
    FUZZ_CHECK(copied[i]->GetBrackets().size() == allNodes[i]->GetBrackets().size());
    FUZZ_CHECK(copied[i]->GetReturnType() == allNodes[i]->GetReturnType());
    FUZZ_CHECK((copied[i]->GetBasicData() == nullptr) == (allNodes[i]->GetBasicData() == nullptr));
  }
  // Rendering by ID compares the copied token IDs as well. The sink collects the nodes of both
  // walks and is not looked at.
  std::string a, b;
  NodeList sink;
  v.InOrderIDStr(root, sink, a);
  v.InOrderIDStr(copy, sink, b);
  FUZZ_CHECK(a == b);
  CSyntaxTreeNode::ReleaseSyntaxNode(copy);

  // Clone must give a detached single node without children, which is why a plain delete is enough
  // for it.
  CSyntaxTreeNode* one = allNodes[allNodes.size() / 2]->Clone();
  FUZZ_CHECK(one->GetChilds().empty() && one->GetParent() == nullptr);
  FUZZ_CHECK(one->GetToken()->GetTokenValue() ==
             allNodes[allNodes.size() / 2]->GetToken()->GetTokenValue());
  delete one;

  // "nope" is no operator spelling and exercises the default bound of 6 used by RefSplitNode.
  for (const char* sep : {"||", "&&", ",", "@", "+", "nope"})
    FUZZ_CHECK(v.SplitNode(root, sep) == RefSplitNode(ops, root, sep));
  FUZZ_CHECK(v.SplitNode(nullptr, "||") == NodeList{nullptr});
  const std::string& tv = root->GetToken()->GetTokenValue();
  const std::string& sv = root->GetToken()->GetSrcValue();
  NodeList split = v.Split(root);
  // Split acts only on an "@" node, recognised by either its value or its source value, and splits
  // just the first child by "||". Any other root must give an empty list.
  if ((tv == "@" || sv == "@") && !root->GetChilds().empty()) {
    FUZZ_CHECK(split == RefSplitNode(ops, root->GetChilds()[0], "||"));
  } else {
    FUZZ_CHECK(split.empty());
  }
  FUZZ_CHECK(v.Split(nullptr).empty());
}

// The operators the restructuring search from `start` goes into, breadth-first: it
// passes only through operators no tighter than `outer` and never into names,
// literals or calls.
NodeList SearchRegion(const COperatorData& ops, CSyntaxTreeNode* start, const std::string& outer) {
  const int8_t outerPriority = Priority(ops, outer, 0);
  NodeList region;
  NodeList queue = {start};
  for (size_t i = 0; i < queue.size(); ++i) {
    CSyntaxTreeNode* m = queue[i];
    const TokenTypeE t = m->GetToken()->GetTokenType();
    if (t == TokenTypeE::Function || t == TokenTypeE::Identifier || t == TokenTypeE::Literal)
      continue;
    const COperator* op = ops.GetOperator(m->GetToken()->GetSrcValue());
    // A node with no operator entry is not a barrier: unless its type is a name, literal or call,
    // the search goes through it. The start is tested like any other node, so the region can be
    // empty.
    if (op && op->GetPriority() > outerPriority) continue;
    region.push_back(m);
    for (CSyntaxTreeNode* c : m->GetChilds()) queue.push_back(c);
  }
  return region;
}

// Whether the restructuring search from `start` goes into `node`.
bool Entered(const COperatorData& ops, CSyntaxTreeNode* start, CSyntaxTreeNode* node,
             const std::string& outer) {
  const NodeList region = SearchRegion(ops, start, outer);
  return std::find(region.begin(), region.end(), node) != region.end();
}

// Matches the restructuring search would still find, other than those it leaves alone.
bool HasOpenMatch(const COperatorData& ops, CSyntaxTreeNode* start, const std::string& inner,
                  const std::string& outer) {
  for (CSyntaxTreeNode* m : SearchRegion(ops, start, outer)) {
    CSyntaxTreeNode* p = m->GetParent();
    // Matches compare token values, whereas SearchRegion judges priority by source value; the two
    // can differ within one node.
    if (m->GetToken()->GetTokenValue() == inner && p && p->GetToken()->GetTokenValue() == outer) {
      // A match needs two children on both nodes and room above the outer one. With a && (b || c)
      // as the whole tree, "&&" is the start and has no parent, so it is left alone; under an "@"
      // root the same expression counts as open.
      const bool leftAlone = m->GetChilds().size() != 2 || p->GetChilds().size() != 2 ||
                             m == start || (p == start && p->GetParent() == nullptr);
      if (!leftAlone) return true;
    }
  }
  return false;
}

// Runs one random rewrite in place and returns whether the tree changed, which tells the caller to
// walk it again. Pointers in nodes may be stale afterwards.
bool Restructure(CSyntaxTreeVistor& v, const COperatorData& ops, fuzz::Input& in,
                 CSyntaxTreeNode* root, const NodeList& nodes) {
  struct Pair {
    const char* inner;
    const char* outer;
    Algebra algebra;
  };
  // The doubled first pair gets twice the weight. Algebra::None marks pairs with no value to
  // preserve: distributing "+" over "-" would turn 10-(2+3), which is 5, into (10-2)+(10-3), which
  // is 15.
  static const Pair pairs[] = {{"||", "&&", Algebra::Boolean}, {"||", "&&", Algebra::Boolean},
                               {"&&", "||", Algebra::Boolean}, {"+", "*", Algebra::Ring},
                               {"-", "*", Algebra::Ring},      {"==", "&&", Algebra::None},
                               {"&&", "&&", Algebra::None},    {"||", "nope", Algebra::None},
                               {",", "@", Algebra::None},      {"+", "-", Algebra::None}};
  const Pair& pair = pairs[in.Below(10)];
  CSyntaxTreeNode* start =
      in.Below(3) == 0 ? nodes[in.Below(static_cast<uint32_t>(nodes.size()))] : root;
  // The value and the snapshot have to be taken first, because the rewrite changes the tree
  // itself.
  const uint64_t before = Value(root, pair.algebra);
  CSyntaxTreeNode* snapshot = root->Copy();
  // An inner start node may be gone after the rewrite, so the search for leftover matches is made
  // only when the start was the root.
  const bool startSurvives = start == root;
  // Worked out beforehand, since it describes the tree the search is about to enter. Below leaves
  // out the start itself, whose own stray link is handled separately next.
  const bool strayBelow =
      g_stray && Below(start, g_stray) && Entered(ops, start, g_stray, pair.outer);
  if (g_stray == start) {
    // Not promised anything but safety: the start's own link leads outside the tree.
    v.DownHighLevelOperator(start, pair.inner, pair.outer);
    CSyntaxTreeNode::ReleaseSyntaxNode(snapshot);
    return false;
  }
  v.DownHighLevelOperator(start, pair.inner, pair.outer);
  if (strayBelow && !root->IsEquals(snapshot)) {
    std::fprintf(stderr, "inner %s, outer %s, start %s, stray %s\nbefore:\n%safter:\n%s",
                 pair.inner, pair.outer, start == root ? "root" : "inner node",
                 g_stray->GetToken()->GetTokenValue().c_str(), snapshot->ToInfoString().c_str(),
                 root->ToInfoString().c_str());
    // A negated string literal is false, so this check fails whenever it is reached and carries
    // its message in the condition.
    FUZZ_CHECK(!"a tree with a stray parent link was restructured");
  }
  size_t count = 0;
  CheckShape(root, &count);
  FUZZ_CHECK(Value(root, pair.algebra) == before || pair.algebra == Algebra::None);
  // With equal operators, or an outer one missing from the operator table, the call must leave the
  // tree exactly as it was.
  const bool inert = std::string(pair.inner) == pair.outer || !ops.GetOperator(pair.outer);
  if (inert) FUZZ_CHECK(root->IsEquals(snapshot));
  if (!inert && !strayBelow && startSurvives && HasOpenMatch(ops, root, pair.inner, pair.outer)) {
    std::fprintf(stderr, "inner %s, outer %s\nbefore:\n%safter:\n%s", pair.inner, pair.outer,
                 snapshot->ToInfoString().c_str(), root->ToInfoString().c_str());
    FUZZ_CHECK(!"a match is left after restructuring");
  }
  // Compared before the snapshot is released on the next line.
  const bool changed = !root->IsEquals(snapshot);
  CSyntaxTreeNode::ReleaseSyntaxNode(snapshot);
  return changed;
}

// Binding call arguments: the documented verdict, and the node takes the parameter type.
void Bind(fuzz::Input& in, CSyntaxTreeNode* root, const NodeList& nodes) {
  for (int round = 0; round < 3; ++round) {
    CSyntaxTreeNode* arg = nodes[in.Below(static_cast<uint32_t>(nodes.size()))];
    const DataType type = static_cast<DataType>(in.Below(13));
    // The expected verdict is worked out from the value and return type before the call, because
    // binding may change both. Afterwards old is only tested for null and must not be read
    // through.
    const CBasicData* old = arg->GetBasicData();
    bool expect;
    if (old) {
      expect = CCommonMethod::CheckDataTypeCompatibility(type, old->GetDataType());
      // A string parameter is stricter than the compatibility table: an existing value must itself
      // be a string.
      if (type == DataType::String) expect = expect && old->GetDataType() == DataType::String;
    } else if (arg->GetToken()->GetTokenValue() == "null") {
      expect = CCommonMethod::CheckDataTypeCompatibility(type, type);
    } else {
      expect = CCommonMethod::CheckDataTypeCompatibility(type, arg->GetReturnType());
    }
    // Relies on the declaration order of DataType, with the numeric types between Bool and Double.
    const bool numericOrBool = type >= DataType::Bool && type <= DataType::Double;
    FUZZ_CHECK(CCommonMethod::CBasicDataSameType(type, arg) == expect);
    // The parameter type is taken over even when the verdict is false. Later rounds may pick the
    // same node and then start from that type.
    FUZZ_CHECK(arg->GetReturnType() == type);
    if (old && expect && numericOrBool) FUZZ_CHECK(arg->GetBasicData()->GetDataType() == type);
  }
  std::vector<CFunction*> functions;
  CSyntaxTreeNode* call = nodes[in.Below(static_cast<uint32_t>(nodes.size()))];
  const size_t args = call->GetChilds().size();
  bool tooMany = false;
  for (uint32_t k = in.Below(3); k > 0; --k) {
    std::vector<DataType> params;
    // One function in eight asks for one parameter more than the call has arguments; the others
    // ask for anything from none to exactly that many.
    const size_t n = in.Below(8) == 0 ? args + 1 : in.Below(static_cast<uint32_t>(args + 1));
    for (size_t j = 0; j < n; ++j) params.push_back(static_cast<DataType>(in.Below(12)));
    tooMany = tooMany || n > args;
    functions.push_back(
        new CFunction("f", "f", 1, static_cast<DataType>(in.Below(12)), params, nullptr));
  }
  bool threw = false;
  // Only std::out_of_range is expected here; any other exception escapes and ends the run.
  try {
    CCommonMethod::InterFuncAnalyzer(call, functions);
  } catch (const std::out_of_range&) {
    threw = true;
  }
  // Binding stops at a string parameter for a non-string argument, so a short call may
  // still pass; but a throw needs a function with too many parameters.
  FUZZ_CHECK(!threw || tooMany);
  // With several functions the last one decides the type: after two candidates, the call must
  // carry the return type of the second.
  if (!threw && !functions.empty())
    FUZZ_CHECK(call->GetReturnType() == functions.back()->GetReturnDT());
  // Placed after the catch so the functions are freed on both paths.
  for (CFunction* f : functions) delete f;
  (void)root;
}

}  // namespace

// Each input builds, checks and releases its own tree. The order of draws from the input gives
// every byte its meaning, so moving a draw changes what saved inputs reproduce.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const bool statement = in.Bool();
  // The budget runs from 4 to FUZZ_TREE_NODES, with the default 4 + 0..12. The macro must be at
  // least 4 for the range to be non-empty.
  Builder builder{in, 4 + static_cast<int>(in.Below(FUZZ_TREE_NODES - 3)), 0, {}};
  CSyntaxTreeNode* root = builder.Grow();
  if (statement) {
    auto* at = new CSyntaxTreeNode(new CToken("@", 0, 0, 0, TokenTypeE::Unset, "-1"));
    FUZZ_CHECK(at->Add(root));
    // Appended at the end, so in a statement the root is the last entry and the expression below
    // it stays at index 0.
    builder.all.push_back(at);
    root = at;
  }
  g_root = root;
  g_stray = nullptr;
  if (builder.all.size() > 3 && in.Below(8) == 0) {
    CSyntaxTreeNode* x = builder.all[1 + in.Below(static_cast<uint32_t>(builder.all.size() - 1))];
    // Children of the root are passed over because their link already points there. SetParent
    // turns the link alone, and the node stays in its real parent's child list.
    if (x != root && x->GetParent() != root) {
      x->SetParent(root);
      g_stray = x;
    }
  }
  // The walks keep no state between calls, so one visitor serves every input.
  static CSyntaxTreeVistor visitor;
  static const COperatorData ops;
  CheckWalks(visitor, ops, root);
  if (Restructure(visitor, ops, in, root, builder.all)) {
    size_t count = 0;
    CheckShape(root, &count);
    // Looking up the index of every node makes the walks quadratic, so trees that restructuring
    // has blown up get only the shape check.
    if (count <= 4096) CheckWalks(visitor, ops, root);
  }
  // Takes a fresh node list, since restructuring may have deleted nodes that builder.all still
  // points to.
  Bind(in, root, visitor.GetAllNodes(root));
  CSyntaxTreeNode::ReleaseSyntaxNode(root);
  return 0;
}
