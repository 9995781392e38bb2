// Small trees written as bracketed text, for the tree suites.
//
// "(&& a (|| b c))" is a node with its children. A head that starts with a letter is a
// call (token type Function, ID "id_" + name); any other head is an operator (no token
// type). An atom that starts with a letter is a name (Identifier, ID "id_" + name), one
// that starts with a digit a literal, anything else an operator without children. Each
// token's position is the index of its item in the text, counted from 0.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "Token.h"

namespace treetest {

using LanugageV4::CSyntaxTreeNode;
using LanugageV4::CToken;
using LanugageV4::NodeList;
using LanugageV4::TokenTypeE;
using Tree = std::unique_ptr<CSyntaxTreeNode>;

inline CSyntaxTreeNode* MakeNode(const std::string& text, TokenTypeE type, int pos = 0) {
  const bool named = type == TokenTypeE::Identifier || type == TokenTypeE::Function;
  return new CSyntaxTreeNode(new CToken(text, pos, 1, 1, type, named ? "id_" + text : "-1"));
}

inline CSyntaxTreeNode* Leaf(const std::string& text, int pos = 0) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  const TokenTypeE type = std::isalpha(first)   ? TokenTypeE::Identifier
                          : std::isdigit(first) ? TokenTypeE::Literal
                                                : TokenTypeE::Unset;
  return MakeNode(text, type, pos);
}

inline CSyntaxTreeNode* Op(const std::string& text, std::vector<CSyntaxTreeNode*> childs,
                           int pos = 0) {
  CSyntaxTreeNode* node = MakeNode(text, TokenTypeE::Unset, pos);
  for (CSyntaxTreeNode* child : childs) node->Add(child);
  return node;
}

namespace detail {

inline std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  for (char c : text) {
    if (c == '(' || c == ')' || c == ' ') {
      if (!item.empty()) items.push_back(item);
      item.clear();
      if (c != ' ') items.emplace_back(1, c);
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

inline CSyntaxTreeNode* ParseAt(const std::vector<std::string>& items, size_t& at, int& pos) {
  if (items[at] != "(") return Leaf(items[at++], pos++);
  ++at;
  const std::string& head = items[at++];
  const bool call = std::isalpha(static_cast<unsigned char>(head[0])) != 0;
  CSyntaxTreeNode* node = MakeNode(head, call ? TokenTypeE::Function : TokenTypeE::Unset, pos++);
  while (items[at] != ")") node->Add(ParseAt(items, at, pos));
  ++at;
  return node;
}

}  // namespace detail

// The tree written in `text`; the caller owns it.
inline CSyntaxTreeNode* Parse(const std::string& text) {
  const std::vector<std::string> items = detail::Items(text);
  size_t at = 0;
  int pos = 0;
  return detail::ParseAt(items, at, pos);
}

// The bracketed text of a small tree (recursive: for test-sized trees only). A call is
// always written as a list, so that "(f)" tells a call without arguments from a name.
inline std::string Show(const CSyntaxTreeNode* node) {
  if (node == nullptr) return "null";
  const std::string& value = node->GetToken()->GetTokenValue();
  auto* mutableNode = const_cast<CSyntaxTreeNode*>(node);
  const bool call = node->GetToken()->GetTokenType() == TokenTypeE::Function;
  if (mutableNode->GetChilds().empty() && !call) return value;
  std::string text = "(" + value;
  for (const CSyntaxTreeNode* child : mutableNode->GetChilds()) text += " " + Show(child);
  return text + ")";
}

inline std::vector<std::string> ShowAll(const NodeList& nodes) {
  std::vector<std::string> texts;
  for (const CSyntaxTreeNode* node : nodes) texts.push_back(Show(node));
  return texts;
}

// The token values of a node list, joined by single spaces.
inline std::string Values(const NodeList& nodes) {
  std::string text;
  for (const CSyntaxTreeNode* node : nodes) {
    if (!text.empty()) text += ' ';
    text += node == nullptr ? "null" : node->GetToken()->GetTokenValue();
  }
  return text;
}

// Every child of every node below `root` names its node as parent (iterative).
inline void ExpectLinked(CSyntaxTreeNode* root) {
  NodeList stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    for (CSyntaxTreeNode* child : node->GetChilds()) {
      ASSERT_NE(child, nullptr);
      ASSERT_EQ(child->GetParent(), node) << Show(child) << " under " << Show(node);
      stack.push_back(child);
    }
  }
}

}  // namespace treetest
