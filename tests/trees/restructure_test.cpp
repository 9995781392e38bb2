#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BasicData.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "TreeText.h"

namespace {

using LanugageV4::CSyntaxTreeVistor;
using namespace treetest;

CSyntaxTreeNode* Follow(CSyntaxTreeNode* node, const std::vector<int>& path) {
  for (int index : path) node = node->GetChilds()[index];
  return node;
}

// ---------------------------------------------------------------------------
// The span of source positions.

struct Span {
  int32_t smallest;
  int32_t largest;
};

Span SpanOf(CSyntaxTreeNode* tree, Span start = {100, -1}) {
  CSyntaxTreeVistor vistor;
  vistor.InOrder(tree, &start.smallest, &start.largest);
  return start;
}

TEST(TreeSpan, CoversOwnTokensAndBracketsButOnlyTheBracketsOfACall) {
  // "+" at 5 over a (3) and b (7), with bracket nodes at 2 and 8.
  Tree sum(Op("+",
              {MakeNode("a", TokenTypeE::Identifier, 3), MakeNode("b", TokenTypeE::Identifier, 7)},
              5));
  sum->AddBracket(Leaf("(", 2), false);
  sum->AddBracket(Leaf(")", 8), false);
  Span span = SpanOf(sum.get());
  EXPECT_EQ(span.smallest, 2);
  EXPECT_EQ(span.largest, 8);
  // The positions passed in only narrow towards what the walk visits.
  span = SpanOf(sum.get(), {0, 10});
  EXPECT_EQ(span.smallest, 0);
  EXPECT_EQ(span.largest, 10);

  // A call at 1 with brackets at 4 and 9 and arguments at 5 and 7.
  Tree call(MakeNode("f", TokenTypeE::Function, 1));
  call->Add(MakeNode("x", TokenTypeE::Identifier, 5));
  call->Add(MakeNode("y", TokenTypeE::Identifier, 7));
  call->AddBracket(Leaf("(", 4), false);
  call->AddBracket(Leaf(")", 9), false);
  span = SpanOf(call.get());
  EXPECT_EQ(span.smallest, 4);
  EXPECT_EQ(span.largest, 9);

  // Below an operator, a call without brackets adds nothing, and a bracket node's own
  // children and brackets do not count.
  CSyntaxTreeNode* inner = MakeNode("g", TokenTypeE::Function, 0);
  inner->Add(MakeNode("z", TokenTypeE::Identifier, 50));
  Tree mixed(Op("*", {inner, MakeNode("w", TokenTypeE::Identifier, 12)}, 11));
  CSyntaxTreeNode* bracket = Leaf("(", 10);
  bracket->Add(Leaf("deep", -5));
  bracket->AddBracket(Leaf("deeper", 99), false);
  mixed->AddBracket(bracket, false);
  span = SpanOf(mixed.get());
  EXPECT_EQ(span.smallest, 10);
  EXPECT_EQ(span.largest, 12);
}

TEST(TreeSpan, NullStartOrNullBoundsAreHarmless) {
  EXPECT_EQ(SpanOf(nullptr).smallest, 100);
  Tree tree(Parse("(+ a b)"));  // positions 0, 1, 2
  CSyntaxTreeVistor vistor;
  int32_t largest = INT32_MIN;
  vistor.InOrder(tree.get(), nullptr, &largest);
  EXPECT_EQ(largest, 2);
  int32_t smallest = INT32_MAX;
  vistor.InOrder(tree.get(), &smallest, nullptr);
  EXPECT_EQ(smallest, 0);
}

// ---------------------------------------------------------------------------
// Lifting an operator over another.

struct Rewrite {
  const char* before;
  std::vector<int> start;  // path from the root to the start node
  const char* inner;
  const char* outer;
  const char* after;
};

void ExpectRewrites(const std::vector<Rewrite>& cases) {
  for (const Rewrite& c : cases) {
    Tree root(Parse(c.before));
    CSyntaxTreeVistor vistor;
    vistor.DownHighLevelOperator(Follow(root.get(), c.start), c.inner, c.outer);
    EXPECT_EQ(Show(root.get()), c.after) << c.before << " " << c.inner << " " << c.outer;
    ExpectLinked(root.get());
  }
}

TEST(DownHighLevelOperator, DistributesTheOuterOperatorUntilNoMatchIsLeft) {
  ExpectRewrites({
      {"(@ (&& a (|| b c)))", {}, "||", "&&", "(@ (|| (&& a b) (&& a c)))"},
      {"(@ (&& (|| a b) c))", {}, "||", "&&", "(@ (|| (&& a c) (&& b c)))"},
      {"(@ (&& a b))", {}, "||", "&&", "(@ (&& a b))"},
      {"(@ (|| a b))", {}, "||", "&&", "(@ (|| a b))"},
      // Breadth-first: the left operand is distributed first, then each copy of the
      // right one, so the "||" nodes nest this way.
      {"(@ (&& (|| a b) (|| c d)))",
       {},
       "||",
       "&&",
       "(@ (|| (|| (&& a c) (&& a d)) (|| (&& b c) (&& b d))))"},
      // Three disjunctions in a parser's left-leaning chain: the right-most is nearest
      // the top and is lifted first; each later search restarts at the statement node.
      {"(@ (&& (&& (|| a1 b1) (|| a2 b2)) (|| a3 b3)))",
       {},
       "||",
       "&&",
       "(@ (|| (|| (|| (&& (&& a1 a2) a3) (&& (&& a1 b2) a3)) (|| (&& (&& b1 a2) a3) (&& (&& b1 "
       "b2) "
       "a3))) (|| (|| (&& (&& a1 a2) b3) (&& (&& a1 b2) b3)) (|| (&& (&& b1 a2) b3) (&& (&& b1 b2) "
       "b3)))))"},
      {"(@ (&& a (&& b (|| c d))))", {}, "||", "&&", "(@ (|| (&& a (&& b c)) (&& a (&& b d))))"},
      // "&&" binds tighter than "||" and is never entered.
      {"(@ (|| a (&& b c)))", {}, "&&", "||", "(@ (|| a (&& b c)))"},
      // A comparison is not entered, but the "||" beside it is lifted.
      {"(@ (&& (== a b) (|| b c)))", {}, "||", "&&", "(@ (|| (&& (== a b) b) (&& (== a b) c)))"},
      // Nothing below a tighter operator or a call is reshaped; a looser one is entered.
      {"(@ (&& a (+ b (&& c (|| d e)))))", {}, "||", "&&", "(@ (&& a (+ b (&& c (|| d e)))))"},
      {"(@ (&& a (g (&& c (|| d e)))))", {}, "||", "&&", "(@ (&& a (g (&& c (|| d e)))))"},
      {"(@ (&& a (= b (&& c (|| d e)))))",
       {},
       "||",
       "&&",
       "(@ (&& a (= b (|| (&& c d) (&& c e)))))"},
      // The start node bounds the search: the "||" beside it stays.
      {"(@ (&& (|| a b) (@ (&& c (|| d e)))))",
       {0, 1},
       "||",
       "&&",
       "(@ (&& (|| a b) (@ (|| (&& c d) (&& c e)))))"},
      // Any spelling may be the inner one.
      {"(@ (&& a (%% b c)))", {}, "%%", "&&", "(@ (%% (&& a b) (&& a c)))"},
  });
}

TEST(DownHighLevelOperator, MovesOriginalsCopiesTheOtherOperandAndCarriesBrackets) {
  Tree root(Parse("(@ (&& x (|| y z)))"));
  CSyntaxTreeNode* andNode = root->GetChilds()[0];
  CSyntaxTreeNode* x = andNode->GetChilds()[0];
  CSyntaxTreeNode* orNode = andNode->GetChilds()[1];
  CSyntaxTreeNode* y = orNode->GetChilds()[0];
  CSyntaxTreeNode* z = orNode->GetChilds()[1];
  andNode->AddBracket(Leaf("[", 20), false);
  orNode->AddBracket(Leaf("(", 30), false);
  orNode->AddBracket(Leaf(")", 31), false);

  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(root.get(), "||", "&&");
  ASSERT_EQ(Show(root.get()), "(@ (|| (&& x y) (&& x z)))");
  ExpectLinked(root.get());
  CSyntaxTreeNode* lifted = root->GetChilds()[0];
  CSyntaxTreeNode* left = lifted->GetChilds()[0];
  CSyntaxTreeNode* right = lifted->GetChilds()[1];
  // The new nodes are lone copies of the rewritten ones, which are gone.
  for (CSyntaxTreeNode* node : {lifted, left, right}) {
    EXPECT_NE(node, andNode);
    EXPECT_NE(node, orNode);
  }
  EXPECT_EQ(left->GetChilds()[0], x);
  EXPECT_EQ(left->GetChilds()[1], y);
  EXPECT_NE(right->GetChilds()[0], x);
  EXPECT_EQ(right->GetChilds()[0]->GetToken()->GetTokenID(), "id_x");
  EXPECT_EQ(right->GetChilds()[1], z);
  EXPECT_EQ(Values(lifted->GetBrackets()), "( )");
  EXPECT_EQ(lifted->GetBrackets()[0]->GetToken()->GetPos(), 30);
  EXPECT_EQ(Values(left->GetBrackets()), "[");
  EXPECT_EQ(Values(right->GetBrackets()), "[");
  EXPECT_NE(left->GetBrackets()[0], right->GetBrackets()[0]);

  NodeList nodes;
  std::string text;
  vistor.InOrderStr(lifted, nodes, text);
  EXPECT_EQ(text, " x  &&  y  ||  x  &&  z ");
}

// The depth of the chain of first bracket nodes below a node.
size_t BracketDepth(CSyntaxTreeNode* node) {
  size_t depth = 0;
  while (!node->GetBrackets().empty()) {
    EXPECT_EQ(node->GetBrackets().size(), 1u);
    node = node->GetBrackets()[0];
    ++depth;
  }
  return depth;
}

TEST(DownHighLevelOperator, TheCopiedOperandKeepsItsDataAndNestedBracketsExactly) {
  Tree root(Parse("(@ (&& (+ p q) (|| y z)))"));
  CSyntaxTreeNode* andNode = root->GetChilds()[0];
  CSyntaxTreeNode* sum = andNode->GetChilds()[0];
  sum->SetReturnType(LanugageV4::DataType::Int32);
  sum->SetReturnData(new LanugageV4::CBasicData(5));
  // Brackets inside brackets, far deeper than any call stack would take.
  constexpr size_t kDepth = 200000;
  CSyntaxTreeNode* level = sum;
  for (size_t i = 0; i < kDepth; ++i) {
    CSyntaxTreeNode* bracket = Leaf(i % 2 == 0 ? "(" : "[", static_cast<int>(i));
    level->AddBracket(bracket, false);
    level = bracket;
  }
  andNode->AddBracket(Leaf("{", 40), false);
  andNode->GetBrackets()[0]->AddBracket(Leaf("<", 41), false);

  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(root.get(), "||", "&&");
  ASSERT_EQ(Show(root.get()), "(@ (|| (&& (+ p q) y) (&& (+ p q) z)))");
  ExpectLinked(root.get());
  CSyntaxTreeNode* left = root->GetChilds()[0]->GetChilds()[0];
  CSyntaxTreeNode* right = root->GetChilds()[0]->GetChilds()[1];
  CSyntaxTreeNode* copy = right->GetChilds()[0];
  EXPECT_EQ(left->GetChilds()[0], sum);
  ASSERT_NE(copy, sum);
  EXPECT_EQ(copy->GetReturnType(), LanugageV4::DataType::Int32);
  ASSERT_NE(copy->GetBasicData(), nullptr);
  EXPECT_NE(copy->GetBasicData(), sum->GetBasicData());
  EXPECT_TRUE(*copy->GetBasicData() == LanugageV4::CBasicData(5));
  EXPECT_EQ(BracketDepth(copy), kDepth);
  EXPECT_EQ(BracketDepth(sum), kDepth);
  EXPECT_NE(copy->GetBrackets()[0], sum->GetBrackets()[0]);
  EXPECT_EQ(copy->GetBrackets()[0]->GetBrackets()[0]->GetToken()->GetTokenValue(), "[");
  // Both outer nodes carry the bracket of the one they replace, nested bracket included.
  for (CSyntaxTreeNode* outer : {left, right}) {
    EXPECT_EQ(BracketDepth(outer), 2u);
    EXPECT_EQ(outer->GetBrackets()[0]->GetBrackets()[0]->GetToken()->GetPos(), 41);
  }
}

TEST(DownHighLevelOperator, AStartThatIsTheOuterNodeIsReplacedWithinItsParent) {
  Tree root(Parse("(@ (&& a (|| b c)) tail)"));
  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(root->GetChilds()[0], "||", "&&");  // that pointer dies
  EXPECT_EQ(Show(root.get()), "(@ (|| (&& a b) (&& a c)) tail)");
  ExpectLinked(root.get());
}

TEST(DownHighLevelOperator, UnsettledShapesAreLeftAloneWithoutHarm) {
  ExpectRewrites({
      // The start node as the inner node: its parent lies outside; only the subtree
      // below it is rewritten.
      {"(&& x (|| a (&& b (|| c d))))", {1}, "||", "&&", "(&& x (|| a (|| (&& b c) (&& b d))))"},
      // The start node as a parentless outer node: nothing could take its place.
      {"(&& a (|| b c))", {}, "||", "&&", "(&& a (|| b c))"},
      {"(&& a (|| b (&& c (|| d e))))", {}, "||", "&&", "(&& a (|| b (|| (&& c d) (&& c e))))"},
      // Other than two operands on either side.
      {"(@ (&& a (|| b c d)))", {}, "||", "&&", "(@ (&& a (|| b c d)))"},
      {"(@ (&& a b (|| c d)))", {}, "||", "&&", "(@ (&& a b (|| c d)))"},
      {"(@ (&& (|| a)))", {}, "||", "&&", "(@ (&& (|| a)))"},
      {"(@ (&& (||) b))", {}, "||", "&&", "(@ (&& || b))"},
      // Equal spellings would rewrite forever; an outer spelling that is no operator
      // has no priority to bound the search.
      {"(@ (&& a (&& b c)))", {}, "&&", "&&", "(@ (&& a (&& b c)))"},
      {"(@ (%% a (|| b c)))", {}, "||", "%%", "(@ (%% a (|| b c)))"},
  });
  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(nullptr, "||", "&&");
}

TEST(DownHighLevelOperator, BackLinksThatDisagreeWithTheListsStopTheRewrite) {
  CSyntaxTreeVistor vistor;
  // The outer start node names a parent that does not hold it.
  Tree stranger(Leaf("stranger"));
  Tree root(Parse("(&& a (|| b c))"));
  root->SetParent(stranger.get());
  vistor.DownHighLevelOperator(root.get(), "||", "&&");
  EXPECT_EQ(Show(root.get()), "(&& a (|| b c))");
  EXPECT_TRUE(stranger->GetChilds().empty());

  // An inner node whose parent pointer names another node.
  Tree statement(Parse("(@ (&& a (|| b c)))"));
  CSyntaxTreeNode* orNode = statement->GetChilds()[0]->GetChilds()[1];
  orNode->SetParent(statement.get());
  vistor.DownHighLevelOperator(statement.get(), "||", "&&");
  EXPECT_EQ(Show(statement.get()), "(@ (&& a (|| b c)))");
}

// Operands put into a list directly keep whatever parent they had. The search never
// goes into an operand nor asks for its parent, and the rewrite links those it moves,
// so such a link does not keep the operators around it from being rewritten.
TEST(DownHighLevelOperator, OperandsWithoutABackLinkAreRewrittenLikeOthers) {
  struct Case {
    const char* before;
    std::vector<int> operand;  // path from the root to the operand that is unlinked
    bool toRoot;               // link it to the root instead of to nothing
    const char* after;
  } cases[] = {
      {"(@ (&& a (|| b c)))", {0, 1, 0}, false, "(@ (|| (&& a b) (&& a c)))"},
      {"(@ (&& a (|| b c)))", {0, 0}, false, "(@ (|| (&& a b) (&& a c)))"},
      {"(@ (&& a (|| b c)))", {0, 1, 1}, true, "(@ (|| (&& a b) (&& a c)))"},
      {"(@ (&& (f x) (|| b c)))", {0, 0, 0}, false, "(@ (|| (&& (f x) b) (&& (f x) c)))"},
      {"(@ (; q (&& a (|| b c))))", {0, 0}, true, "(@ (; q (|| (&& a b) (&& a c))))"},
  };
  CSyntaxTreeVistor vistor;
  for (const Case& c : cases) {
    Tree root(Parse(c.before));
    Follow(root.get(), c.operand)->SetParent(c.toRoot ? root.get() : nullptr);
    vistor.DownHighLevelOperator(root.get(), "||", "&&");
    EXPECT_EQ(Show(root.get()), c.after) << c.before;
  }
}

// ---------------------------------------------------------------------------
// Splitting a condition.

TEST(TreeSplit, ListsTheMaximalPartsBelowLooseSeparatorsBreadthFirst) {
  struct Case {
    const char* tree;
    std::vector<std::string> parts;
  } cases[] = {
      {"(@ (|| a (&& b c)))", {"a", "(&& b c)"}},
      {"(@ (|| (|| a b) c))", {"c", "a", "b"}},
      {"(@ (|| a a))", {"(|| a a)"}},
      {"(@ (|| 1 2))", {"(|| 1 2)"}},  // literals are no names
      {"(@ (; x x))", {"(; x x)"}},
      {"(@ (; (= x 1) (|| y z)))", {"x", "1", "y", "z"}},
      {"(@ (|| (f x y) b))", {"(f x y)", "b"}},
      {"(@ (|| (== a b) (&& c (|| d e))))", {"(== a b)", "(&& c (|| d e))"}},
      {"(@ (! (|| a b)))", {"a", "b"}},
      {"(@ (|| a b) (|| c d))", {"a", "b"}},  // only the first operand
      {"(? (|| a b))", {}},
      {"(@)", {}},
      {"a", {}},
  };
  CSyntaxTreeVistor vistor;
  for (const Case& c : cases) {
    Tree tree(Parse(c.tree));
    EXPECT_EQ(ShowAll(vistor.Split(tree.get())), c.parts) << c.tree;
  }
  EXPECT_TRUE(vistor.Split(nullptr).empty());
}

TEST(TreeSplit, AStatementIsKnownByItsTokenValueOrItsSourceValue) {
  CSyntaxTreeVistor vistor;
  Tree renamed(Parse("(# (|| a b))"));
  renamed->GetToken()->SetTokenValue("@");
  EXPECT_EQ(ShowAll(vistor.Split(renamed.get())), (std::vector<std::string>{"a", "b"}));
  Tree original(Parse("(@ (|| a b))"));
  original->GetToken()->SetTokenValue("#");
  EXPECT_EQ(ShowAll(vistor.Split(original.get())), (std::vector<std::string>{"a", "b"}));
}

TEST(TreeSplit, SplitNodeBoundsTheSplitByTheSeparatorsPriority) {
  struct Case {
    const char* tree;
    const char* separator;
    std::vector<std::string> parts;
  } cases[] = {
      {"(|| a (&& b c))", "||", {"a", "(&& b c)"}},
      {"(|| a (&& b c))", "&&", {"a", "b", "c"}},
      {"(; (|| a b) c)", ";", {"(|| a b)", "c"}},
      // A spelling that is no operator splits like "||".
      {"(|| a (&& b c))", "and", {"a", "(&& b c)"}},
      {"(|| a (&& b c))", "", {"a", "(&& b c)"}},
  };
  CSyntaxTreeVistor vistor;
  for (const Case& c : cases) {
    Tree tree(Parse(c.tree));
    EXPECT_EQ(ShowAll(vistor.SplitNode(tree.get(), c.separator)), c.parts)
        << c.tree << " at " << c.separator;
  }
  EXPECT_EQ(vistor.SplitNode(nullptr, "||"), NodeList{nullptr});
}

}  // namespace
