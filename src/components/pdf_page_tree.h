#pragma once
// The pages of a PDF in document order, from a walk of its page tree that
// keeps its own stack: a document can nest its page tree far deeper than the
// call stack reaches, and qpdf's page listing recurses once per level.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <vector>

namespace kv {

// A real page tree has a node per page or fewer; this bounds the walk of a
// made-up one (each node costs a parse) without refusing any real document.
inline constexpr std::size_t kMaxPageTreeNodes = 1000000;

// The leaves under the catalog's /Pages. A node met again on the way down (a
// loop) is not entered again; a tree larger than kMaxPageTreeNodes gives the
// pages found until then. May throw what qpdf throws on a damaged file.
std::vector<QPDFObjectHandle> CollectPages(QPDF& pdf);

}  // namespace kv
