// The post-order walk of syntax trees without recursion.
#include "frontend/TreeWalk.h"

namespace LanguageFrontend {

// Lists children before their parent, with an explicit stack of nodes and next child indices;
// `root` must not be null, and the next call overwrites the returned list.
const std::vector<LanugageV4::CSyntaxTreeNode*>& PostOrderWalk::Walk(
    LanugageV4::CSyntaxTreeNode* root) {
  order_.clear();
  stack_.assign(1, {root, 0});
  while (!stack_.empty()) {
    auto& [node, next] = stack_.back();
    if (next < node->GetChilds().size()) {
      // The index advances before the push, which may invalidate `next`.
      LanugageV4::CSyntaxTreeNode* child = node->GetChilds()[next++];
      stack_.push_back({child, 0});
    } else {
      order_.push_back(node);
      stack_.pop_back();
    }
  }
  return order_;
}

}  // namespace LanguageFrontend
