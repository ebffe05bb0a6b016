#pragma once
// The document files the main window opens and writes: recognising PDF and
// TIFF by their first bytes, holding an open TIFF, and writing the PDF that a
// TIFF carries next to it.
#include <string>

#include "app/messenger.h"
#include "base/byte_progress.h"
#include "base/bytes.h"
#include "components/global_block.h"
#include "components/shared_documents.h"

namespace kv {

// "%PDF-1." at the start of a file of at least 8 bytes.
bool IsPdfFile(const std::string& path);
// 49 49 2A 00 at the start: a little-endian TIFF. Big-endian TIFFs are not ours.
bool IsTiffFile(const std::string& path);
// The same tests on a file's first bytes (at least kDocumentHeadBytes of them
// when the file is that long), for callers that read them once for both.
inline constexpr std::size_t kDocumentHeadBytes = 8;
bool IsPdfHead(ByteSpan head);
bool IsTiffHead(ByteSpan head);

// The file into `block`: opened and held there (through `documents` when
// given, so that the other components read the same opened file), never
// copied whole into memory. False for a path of fewer than 4 characters, a
// file that cannot be read or an empty file; `block` is then left as it was.
bool ReadFileToGlobal(const std::string& path, GlobalBlock& block, SharedDocuments* documents = nullptr);

// Where the PDF extracted from the TIFF at `tiffPath` goes: the file name
// with every ".tif" removed and ".pdf" appended, in the TIFF's folder.
std::string ExtractedPdfPath(const std::string& tiffPath);

// Writes the extracted PDF at `path` (a 'Z' as its ninth byte becomes a line
// feed). A file already at `path` is never replaced: holding the same bytes
// it is used as it is, else the PDF goes under a free name beside it
// ("scan-extracted.pdf", "scan-extracted-2.pdf", ...). `writtenPath` gets the
// path used. NotStored (after message 2029, a warning in an ordinary box) when
// the file could not be written; Stopped when `progress` answered to stop, and
// then nothing is left at any of the names.
enum class ExtractedPdfWrite { Written, NothingToWrite, NotStored, Stopped };
ExtractedPdfWrite WriteExtractedPdf(const std::string& path, Bytes pdf, const Messenger& messenger,
                                    std::string& writtenPath, const ByteProgress& progress = {});

}  // namespace kv
