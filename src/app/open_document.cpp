#include "app/open_document.h"

#include "app/document_files.h"
#include "components/component_status.h"
#include "components/tiff_pages.h"

namespace kv {
namespace {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Tells message `id` and gives the failure it stands for.
OpenResult Fail(Session& session, OpenFailure why, MessageId id, BoxIcon icon = BoxIcon::Stop,
                const std::vector<MessageArg>& args = {}) {
  session.Tell(id, icon, args);
  return OpenResult::Fail(why);
}

// Reads the TIFF into the session and has the TIFF component accept it.
OpenResult LoadTiff(Session& session, const std::string& path) {
  if (!ReadFileToGlobal(path, session.tiffImage, session.documents.get()))
    return Fail(session, OpenFailure::TiffUnreadable, MessageId::TiffUnreadable);
  if (session.tiffImage.PageCount() > static_cast<std::int64_t>(kMaxTiffPages)) {
    session.tiffImage.Free();
    return Fail(session, OpenFailure::TooManyTiffPages, MessageId::TooManyTiffPages, BoxIcon::Stop, {kMaxTiffPages});
  }
  // The component's check hashes every page: the long part of opening a
  // large TIFF, so it reports progress and may be cancelled.
  std::int32_t check = -1;
  const Status status = session.tiffSeal ? session.tiffSeal->CheckTiff(session.tiffImage, check, ProgressTo(session.port))
                                         : kFail;
  if (status == kOperationCancelled) {
    // A cancelled open leaves no document loaded.
    session.tiffImage.Free();
    session.isTiffDocument = false;
    return {OpenOutcome::Cancelled};
  }
  if (!Succeeded(status)) return Fail(session, OpenFailure::TiffRefused, MessageId::TiffEngineLoadFailed);
  return {OpenOutcome::Opened};
}

// Has the engine parse the PDF; `unreadable` is the message for a document
// it cannot read.
OpenResult LoadPdf(Session& session, const std::string& path, MessageId unreadable) {
  std::int32_t loaded = 0;
  if (DocumentEngine* engine = session.documentEngine.get()) {
    engine->WatchLoading(ProgressTo(session.port));
    loaded = engine->LoadFromFile(path);
    engine->WatchLoading({});
  }
  if (Loaded(loaded)) return {OpenOutcome::Opened};
  if (loaded == kLoadStopped) return {OpenOutcome::Cancelled};
  session.Tell(unreadable, BoxIcon::Stop);
  if (loaded != kLoadNeedsPassword) return OpenResult::Fail(OpenFailure::PdfUnreadable);
  return Fail(session, OpenFailure::PdfNeedsPassword, MessageId::NeedsPassword);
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

OpenResult Session::OpenFromCommandLine(const std::string& path) {
  if (IsPdfFile(path)) {
    isPdfDocument = true;
  } else {
    isPdfDocument = false;
    isTiffDocument = IsTiffFile(path);
    if (!isTiffDocument) return Fail(*this, OpenFailure::NotADocument, MessageId::SpecifiedFileNotADocument);
  }
  OpenResult loaded = isPdfDocument ? LoadPdf(*this, path, MessageId::PdfEngineLoadFailed) : LoadTiff(*this, path);
  if (!loaded.opened()) return loaded;
  if (!documentView || !Displayed(documentView->LoadDocument(path)))
    return Fail(*this, OpenFailure::DisplayFailed, MessageId::PdfDisplayLoadFailed, BoxIcon::Information);
  documentPath = path;
  ShowLoaded(*this);
  return {OpenOutcome::Opened};
}

OpenResult OpenDocument(Session& session) {
  if (!session.documentView) return OpenResult::Fail(OpenFailure::NoView);
  std::optional<std::string> chosen = session.port.PickDocument(FolderOf(session.documentPath));
  if (!chosen) return {OpenOutcome::NotChosen};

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
      return Fail(session, OpenFailure::NotADocument, MessageId::NotADocument);
    }
    session.isTiffDocument = true;
    if (OpenResult tiff = LoadTiff(session, session.documentPath); !tiff.opened()) return tiff;

    std::optional<Bytes> pdf = EmbeddedPdf(session);
    if (!pdf) break;  // the TIFF itself is shown
    std::string written;
    const ExtractedPdfWrite write = WriteExtractedPdf(ExtractedPdfPath(session.documentPath), std::move(*pdf),
                                        session.messenger(), written, ProgressTo(session.port));
    if (write == ExtractedPdfWrite::Stopped) {
      // The TIFF is let go too: a cancelled open leaves no document loaded.
      session.tiffImage.Free();
      session.isTiffDocument = false;
      return {OpenOutcome::Cancelled};
    }
    if (write != ExtractedPdfWrite::Written) return Fail(session, OpenFailure::ExtractedPdfNotSaved, MessageId::ExtractedPdfNotSaved);
    session.documentPath = written;
    session.isTiffDocument = false;
    extracted = true;
  }

  if (session.isPdfDocument) {
    if (OpenResult pdf = LoadPdf(session, session.documentPath, MessageId::DocumentEngineLoadFailed); !pdf.opened()) return pdf;
  }
  if (!Displayed(session.documentView->LoadDocument(session.documentPath)))
    return Fail(session, OpenFailure::DisplayFailed, MessageId::DisplayLoadFailed);
  ShowLoaded(session);
  return {OpenOutcome::Opened};
}

}  // namespace kv
