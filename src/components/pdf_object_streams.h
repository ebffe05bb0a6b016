#pragma once
// qpdf decodes an object stream whole, and parses every object in it, the
// first time any of its objects is read; a small compressed file can make
// that hundreds of megabytes. The streams are measured first, by decoding
// into nothing, before any object of theirs is read.
#include <cstddef>

class QPDF;

namespace kv {

// The decoded object streams of one document, all together. Object streams
// hold a document's small objects (dictionaries, arrays, numbers): a few
// megabytes even for thousands of pages. Far above that, this still bounds
// what a few compressed kilobytes can make us parse and hold (qpdf's objects
// take several times the text they came from).
inline constexpr std::size_t kMaxObjectStreamBytes = 32u << 20;

// True when every object stream that the cross-reference data names decodes
// within `budget` bytes in all. Streams that cannot be decoded are left for
// qpdf to report when their objects are read.
bool ObjectStreamsWithinBudget(QPDF& pdf, std::size_t budget = kMaxObjectStreamBytes);

}  // namespace kv
