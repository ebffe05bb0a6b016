#pragma once
// The shown signature as a PNG or SVG file and on the clipboard.
#include <QImage>
#include <string>

#include "view/signature_picture.h"

namespace kv {

QImage SignatureQImage(const SignaturePicture& picture, const std::string& note);

// SVG when `path` ends in ".svg", PNG otherwise; replaces a regular file
// there but never writes through a symbolic link. False when it fails.
bool SaveSignatureImage(const SignaturePicture& picture, const std::string& path, const std::string& note);

// The image on the clipboard, as a bitmap and as SVG.
void CopySignatureImage(const SignaturePicture& picture, const std::string& note);

}  // namespace kv
