/*
 * Walks the page tree depth first with an explicit stack of Frames, each holding a node, its /Kids
 * array and the index of its next kid, so leaves come out in document order. A kid without /Kids
 * is a page. onPath holds the indirect nodes now on the stack, and a kid already among them is not
 * entered.
 */
#include "components/pdf_page_tree.h"

#include <qpdf/QPDFObjGen.hh>

#include <set>

namespace kv {
namespace {

struct Frame {
  QPDFObjectHandle node;
  QPDFObjectHandle kids;
  int next = 0;
};

}  // namespace

std::vector<QPDFObjectHandle> CollectPages(QPDF& pdf) {
  std::vector<QPDFObjectHandle> pages;
  QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
  if (!root.isDictionary()) return pages;

  std::set<QPDFObjGen> onPath;  // the indirect nodes on the stack: a kid among them is a loop
  std::vector<Frame> stack;
  // The count starts at 1 for the root and each dictionary kid adds one; past the limit the walk
  // stops with the pages found so far.
  std::size_t nodes = 1;
  auto enter = [&](QPDFObjectHandle node) {
    if (node.isIndirect()) onPath.insert(node.getObjGen());
    stack.push_back({node, node.getKey("/Kids"), 0});
  };
  enter(root);
  while (!stack.empty()) {
    // `top` is not used after enter, whose push_back may move the frames.
    Frame& top = stack.back();
    if (!top.kids.isArray() || top.next >= top.kids.getArrayNItems()) {
      if (top.node.isIndirect()) onPath.erase(top.node.getObjGen());
      stack.pop_back();
      continue;
    }
    QPDFObjectHandle kid = top.kids.getArrayItem(top.next++);
    if (!kid.isDictionary()) continue;
    if (++nodes > kMaxPageTreeNodes) break;
    if (!kid.hasKey("/Kids")) {
      pages.push_back(kid);
    } else if (!kid.isIndirect() || onPath.count(kid.getObjGen()) == 0) {
      enter(kid);
    }
  }
  return pages;
}

}  // namespace kv
