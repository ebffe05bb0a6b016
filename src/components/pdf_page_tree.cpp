#include "components/pdf_page_tree.h"

#include <qpdf/QPDFObjGen.hh>

#include <set>

namespace kv {
namespace {

struct Frame {
  QPDFObjectHandle kids;
  int next = 0;
  PageLeaf inherited;  // what the node passes down; `page` unused
};

// The node's own value of `key`, else what it inherits.
QPDFObjectHandle OwnOr(QPDFObjectHandle node, const char* key, const QPDFObjectHandle& inherited) {
  QPDFObjectHandle value = node.getKey(key);
  return value.isNull() ? inherited : value;
}

PageLeaf Inherit(QPDFObjectHandle node, const PageLeaf& from) {
  PageLeaf leaf;
  leaf.page = node;
  leaf.mediaBox = OwnOr(node, "/MediaBox", from.mediaBox);
  leaf.cropBox = OwnOr(node, "/CropBox", from.cropBox);
  leaf.rotate = OwnOr(node, "/Rotate", from.rotate);
  return leaf;
}

}  // namespace

std::vector<PageLeaf> CollectPages(QPDF& pdf) {
  std::vector<PageLeaf> pages;
  QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
  if (!root.isDictionary()) return pages;

  std::set<QPDFObjGen> onPath;  // the indirect nodes of the stack: a kid among them is a loop
  std::vector<Frame> stack;
  std::size_t nodes = 1;
  auto enter = [&](QPDFObjectHandle node, const PageLeaf& from) {
    if (node.isIndirect()) onPath.insert(node.getObjGen());
    stack.push_back({node.getKey("/Kids"), 0, Inherit(node, from)});
  };
  enter(root, PageLeaf{});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (!top.kids.isArray() || top.next >= top.kids.getArrayNItems()) {
      if (top.inherited.page.isIndirect()) onPath.erase(top.inherited.page.getObjGen());
      stack.pop_back();
      continue;
    }
    QPDFObjectHandle kid = top.kids.getArrayItem(top.next++);
    if (!kid.isDictionary()) continue;
    if (++nodes > kMaxPageTreeNodes) break;
    if (kid.hasKey("/Kids")) {
      if (kid.isIndirect() && onPath.count(kid.getObjGen())) continue;
      PageLeaf from = top.inherited;
      enter(kid, from);
    } else {
      pages.push_back(Inherit(kid, top.inherited));
    }
  }
  return pages;
}

}  // namespace kv
