/*
 * Draws each signature that the export walk hands over into an SVG file, and optionally writes its
 * graph files as well, each under a name that WriteToFreeName finds free. ExportSignatures runs
 * the walk over the session's request and calls one writer per record. The writers add every
 * written path to the result. A failed write is reported through the session and ends that
 * record's output.
 */
#include "view/render_signatures.h"

#include "base/output_file.h"
#include "biometric/point_decoder.h"
#include "export/export_names.h"
#include "graphs/graph_export.h"
#include "view/signature_image.h"
#include "view/view_texts.h"

namespace kv {
namespace {

void WriteSignatureSvg(Session& session, const std::string& baseName, ByteSpan record, ExportResult& result) {
  // An empty record writes nothing and is not counted.
  if (record.empty()) return;
  SignaturePicture picture;
  FormatCiphers ciphers(session.formatKeys);
  DecodePicture(record, picture, ciphers);
  const std::string svg = SignatureSvg(picture, SignatureDrawingTexts(session.options.language).noPoints);
  std::string path = WriteToFreeName(baseName, ".svg", AsBytes(svg));
  // An empty path means the file could not be written, so the message is shown and nothing is
  // added to the result.
  if (path.empty()) {
    session.Tell(MessageId::SignDataNotStored, BoxIcon::Exclamation, {}, false);
    return;
  }
  result.files.push_back(path);
  ++result.written;
}

// The graphs of the graph window, titled with the signature's file name.
void WriteSignatureGraphs(Session& session, const std::string& baseName, ByteSpan record, ExportResult& result) {
  if (record.empty()) return;
  FormatCiphers ciphers(session.formatKeys);
  DecodedRecord decoded = DecodeRecord(record, &ciphers);
  // Graph files only add paths, while written counts the SVGs alone, so withGraphs does not change
  // the number of signatures reported.
  for (const GraphFile& file : SignatureGraphFiles(decoded.data, decoded.data.hwType, DocumentName(baseName))) {
    std::string path = WriteToFreeName(baseName + file.suffix, file.extension, AsBytes(file.content));
    if (path.empty()) {
      session.Tell(MessageId::SignDataNotStored, BoxIcon::Exclamation, {}, false);
      return;
    }
    result.files.push_back(path);
  }
}

}  // namespace

ExportResult RenderSignatures(Session& session, bool withGraphs) {
  // Without graphs the SVG writer is passed on its own; otherwise writeBoth runs it first and the
  // graph writer after it, for each record.
  if (!withGraphs) return ExportSignatures(session, session.Request(), WriteSignatureSvg, false);
  auto writeBoth = [](Session& session, const std::string& baseName, ByteSpan record, ExportResult& result) {
    WriteSignatureSvg(session, baseName, record, result);
    WriteSignatureGraphs(session, baseName, record, result);
  };
  return ExportSignatures(session, session.Request(), writeBoth, false);
}

}  // namespace kv
