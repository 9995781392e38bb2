// A post-order walk of a syntax tree without recursion, shared by the statement checks
// and the explanations: trees may be as deep as a statement is long.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "SyntaxTreeNode.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

class LANGUAGE_FRONTEND_EXPORT PostOrderWalk {
 public:
  // The nodes below and including `root`, children before their parent. The list and the
  // walk's stack are kept between calls, so walking many statements allocates once; the
  // list stays valid until the next call. O(nodes).
  const std::vector<LanugageV4::CSyntaxTreeNode*>& Walk(LanugageV4::CSyntaxTreeNode* root);

 private:
  std::vector<LanugageV4::CSyntaxTreeNode*> order_;
  std::vector<std::pair<LanugageV4::CSyntaxTreeNode*, size_t>> stack_;
};

}  // namespace LanguageFrontend
