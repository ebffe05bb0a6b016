#pragma once
// What the integrity check reads of an open document, for tests that run
// the check over components of their own instead of a session's.
#include <string>

#include "app/check_integrity.h"

namespace kv::test {

// The PDF loaded in `engine`, which must outlive the check.
inline IntegrityCheckContext PdfCheckContext(const std::string& path, DocumentEngine& engine) {
  IntegrityCheckContext context;
  context.documentPath = path;
  context.documentLoaded = true;
  context.isPdfDocument = true;
  context.documentEngine = &engine;
  return context;
}

// The TIFF in `image`, checked by `seal`; both must outlive the check.
inline IntegrityCheckContext TiffCheckContext(const std::string& path, TiffSeal& seal, const GlobalBlock& image) {
  IntegrityCheckContext context;
  context.documentPath = path;
  context.documentLoaded = true;
  context.isTiffDocument = true;
  context.tiffSeal = &seal;
  context.tiffImage = &image;
  return context;
}

}  // namespace kv::test
