/*
 * Renders a signature picture onto a white RGB32 QImage and saves it as PNG or SVG, or puts both
 * forms on the clipboard. SaveSignatureImage picks the format from the path's extension and writes
 * through OutputFile in replace mode. PNG bytes are encoded in memory first, so a failed encoding
 * writes nothing.
 */
#include "view/qt/signature_image_file.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include "base/output_file.h"
#include "canvas/qt/qpainter_canvas.h"
#include "view/signature_image.h"

namespace kv {
namespace {

bool EndsWithSvg(const std::string& path) {
  return QString::fromStdString(path).endsWith(".svg", Qt::CaseInsensitive);
}

bool WriteReplacing(const std::string& path, ByteSpan bytes) {
  OutputFile file(path, OutputFile::Mode::Replace);
  // True only when both the write and the close succeed.
  return file.Write(bytes) && file.Close();
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An empty array stands for a failed encoding, which SaveSignatureImage checks before it writes.
  return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

}  // namespace

QImage SignatureQImage(const SignaturePicture& picture, const std::string& note) {
  const ImageSize size = SignatureImageSize(picture);
  QImage image(size.width, size.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  {
    QPainterCanvas canvas(painter);
    DrawSignatureImage(canvas, picture, size, note);
  }
  return image;
}

bool SaveSignatureImage(const SignaturePicture& picture, const std::string& path, const std::string& note) {
  if (EndsWithSvg(path)) return WriteReplacing(path, AsBytes(SignatureSvg(picture, note)));
  QByteArray png = PngBytes(SignatureQImage(picture, note));
  if (png.isEmpty()) return false;
  return WriteReplacing(path, ByteSpan(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                       static_cast<std::size_t>(png.size())));
}

void CopySignatureImage(const SignaturePicture& picture, const std::string& note) {
  auto* data = new QMimeData;  // the clipboard takes it
  data->setImageData(SignatureQImage(picture, note));
  data->setData("image/svg+xml", QByteArray::fromStdString(SignatureSvg(picture, note)));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace kv
