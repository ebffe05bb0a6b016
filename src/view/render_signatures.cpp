#include "view/render_signatures.h"

#include "base/output_file.h"
#include "view/signature_image.h"
#include "view/view_texts.h"

namespace kv {
namespace {

constexpr int kStoreFailed = 2029;

void WriteSignatureSvg(Session& session, const std::string& baseName, ByteSpan record, ExportResult& result) {
  if (record.empty()) return;
  SignaturePicture picture;
  DecodePicture(record, picture);
  const std::string svg = SignatureSvg(picture, SignatureDrawingTexts(session.options.language).noPoints);
  std::string path = WriteToFreeName(baseName, ".svg", AsBytes(svg));
  if (path.empty()) {
    session.Tell(kStoreFailed, BoxIcon::Exclamation, {}, false);
    return;
  }
  result.files.push_back(path);
  ++result.written;
}

}  // namespace

ExportResult RenderSignatures(Session& session) {
  return ExportSignatures(session, WriteSignatureSvg, false);
}

}  // namespace kv
