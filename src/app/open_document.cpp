#include "app/open_document.h"

#include "app/document_files.h"
#include "components/tiff_pages.h"

namespace kv {
namespace {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads the TIFF into the session and has the TIFF component accept it.
bool LoadTiff(Session& session, const std::string& path) {
  if (!ReadFileToGlobal(path, session.tiffImage, session.documents.get())) {
    session.Tell(MessageId::TiffUnreadable, BoxIcon::Stop);
    return false;
  }
  if (session.tiffImage.PageCount() > static_cast<std::int64_t>(kMaxTiffPages)) {
    session.tiffImage.Free();
    session.Tell(MessageId::TooManyTiffPages, BoxIcon::Stop, {kMaxTiffPages});
    return false;
  }
  std::int32_t check = -1;
  if (!session.tiffSeal || !Succeeded(session.tiffSeal->CheckTiff(session.tiffImage, check))) {
    session.Tell(MessageId::TiffEngineLoadFailed, BoxIcon::Stop);
    return false;
  }
  return true;
}

// The PDF that the TIFF carries, when it carries one.
std::optional<Bytes> EmbeddedPdf(Session& session) {
  Bytes pdf;
  std::string identity, timeText;
  std::optional<std::int32_t> status;
  if (!session.tiffSeal) return std::nullopt;
  Status result = session.tiffSeal->GetSignatureData(session.tiffImage, pdf, identity, timeText,
                                                     status, kEmbeddedPdfIndex);
  if (!Succeeded(result) || status != kEmbeddedPdfStatus) return std::nullopt;
  return pdf;
}

void ShowLoaded(Session& session) {
  session.documentView->Refresh(0);
  session.windowTitle = session.documentPath;
  session.documentLoaded = true;
  session.UpdateButtons();
}

}  // namespace

bool Session::OpenFromCommandLine(const std::string& path) {
  if (IsPdfFile(path)) {
    isPdfDocument = true;
  } else {
    isPdfDocument = false;
    isTiffDocument = IsTiffFile(path);
    if (!isTiffDocument) {
      Tell(MessageId::SpecifiedFileNotADocument, BoxIcon::Stop);
      return false;
    }
  }
  if (isPdfDocument) {
    std::int32_t loaded = documentEngine ? documentEngine->LoadFromFile(path) : 0;
    if (!Loaded(loaded)) {
      Tell(MessageId::PdfEngineLoadFailed, BoxIcon::Stop);
      if (loaded == kLoadNeedsPassword) Tell(MessageId::NeedsPassword, BoxIcon::Stop);
      return false;
    }
  } else if (!LoadTiff(*this, path)) {
    return false;
  }
  if (!documentView || !Displayed(documentView->LoadDocument(path))) {
    Tell(MessageId::PdfDisplayLoadFailed, BoxIcon::Information);
    return false;
  }
  documentPath = path;
  ShowLoaded(*this);
  return true;
}

void OpenDocument(Session& session) {
  if (!session.documentView) return;
  std::optional<std::string> chosen = session.port.PickDocument(FolderOf(session.documentPath));
  if (!chosen) return;

  session.documentPath = *chosen;
  session.documentLoaded = false;
  session.isPdfDocument = false;
  session.isTiffDocument = false;
  session.UpdateButtons();

  // One extraction at most: a TIFF whose PDF is again a TIFF is no document.
  bool extracted = false;
  for (;;) {
    if (session.documentEngine) session.documentEngine->LoadFromFile("");
    session.documentView->CloseDocument();
    session.tiffImage.Free();

    if (IsPdfFile(session.documentPath)) {
      session.isPdfDocument = true;
      break;
    }
    session.isPdfDocument = false;
    if (extracted || !IsTiffFile(session.documentPath)) {
      session.isTiffDocument = false;
      session.Tell(MessageId::NotADocument, BoxIcon::Stop);
      return;
    }
    session.isTiffDocument = true;
    if (!LoadTiff(session, session.documentPath)) return;

    std::optional<Bytes> pdf = EmbeddedPdf(session);
    if (!pdf) break;  // the TIFF itself is shown
    std::string written;
    if (WriteExtractedPdf(ExtractedPdfPath(session.documentPath), std::move(*pdf),
                          session.messenger(), written) != ExtractedPdfWrite::Written) {
      session.Tell(MessageId::ExtractedPdfNotSaved, BoxIcon::Stop);
      return;
    }
    session.documentPath = written;
    session.isTiffDocument = false;
    extracted = true;
  }

  if (session.isPdfDocument) {
    std::int32_t loaded =
        session.documentEngine ? session.documentEngine->LoadFromFile(session.documentPath) : 0;
    if (!Loaded(loaded)) {
      session.Tell(MessageId::DocumentEngineLoadFailed, BoxIcon::Stop);
      if (loaded == kLoadNeedsPassword) session.Tell(MessageId::NeedsPassword, BoxIcon::Stop);
      return;
    }
  }
  if (!Displayed(session.documentView->LoadDocument(session.documentPath))) {
    session.Tell(MessageId::DisplayLoadFailed, BoxIcon::Stop);
    return;
  }
  ShowLoaded(session);
}

}  // namespace kv
