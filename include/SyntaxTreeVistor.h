#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "language_export.h"

namespace LanugageV4 {

// Walks, renders and restructures syntax trees.
class LANGUAGE_EXPORT CSyntaxTreeVistor {
 public:
  CSyntaxTreeVistor();
  CSyntaxTreeVistor(const CSyntaxTreeVistor&) = delete;
  CSyntaxTreeVistor& operator=(const CSyntaxTreeVistor&) = delete;
  ~CSyntaxTreeVistor();

  void PreOrder(CSyntaxTreeNode* root, NodeList& out);
  void PostOrder(CSyntaxTreeNode* root, NodeList& out);
  void InOrder(CSyntaxTreeNode* root, NodeList& out);
  void LevelOrder(CSyntaxTreeNode* root, std::vector<NodeList>& out);
  NodeList GetAllNodes(CSyntaxTreeNode* root);
  void InOrderStr(CSyntaxTreeNode* root, NodeList& out, std::string& text);
  void InOrderIDStr(CSyntaxTreeNode* root, NodeList& out, std::string& text);
  int32_t GetIndex(const NodeList& nodes, CSyntaxTreeNode* node);
  void Remove(NodeList& nodes, CSyntaxTreeNode* node);

  void InOrder(CSyntaxTreeNode* root, int32_t* smallest, int32_t* largest);
  void DownHighLevelOperator(CSyntaxTreeNode* start, const std::string& inner,
                             const std::string& outer);
  NodeList SplitNode(CSyntaxTreeNode* root, const std::string& separator);
  NodeList Split(CSyntaxTreeNode* root);

 private:
  class CSyntaxTreeVistorPrivate;
  CSyntaxTreeVistorPrivate* d;
};

}  // namespace LanugageV4
