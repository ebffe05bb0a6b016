#pragma once
// A little-endian TIFF opened by libtiff through its document's reads (or
// straight from bytes in memory), with an index of its directories so that
// any page is reached without walking the chain from the first one again.
// libtiff's messages are kept quiet: a hostile file is our caller's to report.
#include <tiffio.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/bytes.h"

namespace kv {

class OpenedDocument;

class TiffDocument {
 public:
  // Nothing unless the bytes start "II*\0" and libtiff reads the first directory.
  // Reading tags never needs a single allocation much beyond the file's size
  // (the default ceiling); decoding pixels does (a page compresses far below
  // its decoded strips), so an image reader names its own.
  static std::unique_ptr<TiffDocument> Open(const OpenedDocument& source, std::size_t allocationLimit = 0);
  // The same over bytes that must outlive the document.
  static std::unique_ptr<TiffDocument> Open(ByteSpan bytes, std::size_t allocationLimit = 0);
  ~TiffDocument();
  TiffDocument(const TiffDocument&) = delete;
  TiffDocument& operator=(const TiffDocument&) = delete;

  TIFF* get() const { return tiff_; }
  std::uint64_t size() const;
  // Up to `size` bytes at `offset`: the count, fewer at the end, -1 on an error.
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const;

  // The directories libtiff counts in the chain, each one page.
  std::uint32_t PageCount() const { return pageCount_; }
  // Makes the page (from 1) the current directory.
  bool SelectPage(std::int64_t page);
  // The bytes of a tag of type BYTE or UNDEFINED in the current directory;
  // nothing when the directory lacks it or it has another type.
  std::optional<Bytes> ByteTag(std::uint32_t tag) const;
  // A byte tag of a page as ByteTag gives it, read once for each page:
  // `selected` is false when the page cannot be made current.
  struct PageTag {
    bool selected = false;
    std::optional<Bytes> bytes;
  };
  const PageTag& PageByteTag(std::int64_t page, std::uint32_t tag);

  // Errors (not mere warnings) libtiff reported since opening: a directory
  // chain or tag data that leads outside the file.
  int ErrorCount() const { return errors_; }

  // The TIFF component's check of the digest, once it has been made: the
  // answer does not change while the document stays open.
  std::optional<std::int32_t> checkAnswer;

 private:
  TiffDocument(const OpenedDocument* source, ByteSpan bytes) : source_(source), bytes_(bytes) {}
  static std::unique_ptr<TiffDocument> OpenTiff(std::unique_ptr<TiffDocument> tiff, std::size_t allocationLimit);
  void IndexDirectories();
  // `size` bytes at `offset` through the window; false when they are not all there.
  bool ReadSmall(std::uint64_t offset, std::uint8_t* out, std::size_t size);

  static tmsize_t Read(thandle_t self, void* buffer, tmsize_t size);
  static tmsize_t Write(thandle_t, void*, tmsize_t);
  static toff_t Seek(thandle_t self, toff_t offset, int whence);
  static int Close(thandle_t);
  static toff_t Size(thandle_t self);
  static int CountError(TIFF*, void* self, const char*, const char*, va_list);

  const OpenedDocument* source_;  // null for bytes in memory
  ByteSpan bytes_;
  toff_t position_ = 0;
  TIFF* tiff_ = nullptr;
  int errors_ = 0;
  std::uint32_t pageCount_ = 0;
  std::int64_t currentPage_ = 1;
  std::vector<std::uint64_t> directoryOffsets_;  // from the chain, page order
  std::map<std::pair<std::int64_t, std::uint32_t>, PageTag> pageTags_;
  // Directories and tags are read in small pieces: they come from a window
  // of the file read at once.
  Bytes window_;
  std::uint64_t windowStart_ = 0;
};

}  // namespace kv
