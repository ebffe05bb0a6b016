#pragma once
// A little-endian TIFF opened by libtiff straight from bytes in memory, with
// libtiff's messages kept quiet: a hostile file is our caller's to report.
#include <tiffio.h>

#include <memory>
#include <optional>

#include "base/bytes.h"

namespace kv {

class MemoryTiff {
 public:
  // Nothing unless the bytes start "II*\0" and libtiff reads the first directory.
  // Reading tags never needs a single allocation much beyond the file's size;
  // decoding pixels does (a page compresses far below its decoded strips), so
  // an image reader names its own ceiling.
  static std::unique_ptr<MemoryTiff> Open(ByteSpan bytes, std::size_t allocationLimit = 0);
  ~MemoryTiff();
  MemoryTiff(const MemoryTiff&) = delete;
  MemoryTiff& operator=(const MemoryTiff&) = delete;

  TIFF* get() const { return tiff_; }
  ByteSpan bytes() const { return bytes_; }

  std::uint32_t DirectoryCount() const;
  // Makes the page (from 1) the current directory.
  bool SelectPage(std::int64_t page);
  // The bytes of a tag of type BYTE or UNDEFINED in the current directory;
  // nothing when the directory lacks it or it has another type.
  std::optional<Bytes> ByteTag(std::uint32_t tag) const;
  // Whether libtiff reported an error (not a mere warning) since opening:
  // a directory chain or tag data that leads outside the file.
  bool HadErrors() const { return errors_ > 0; }

 private:
  explicit MemoryTiff(ByteSpan bytes) : bytes_(bytes) {}

  static tmsize_t Read(thandle_t self, void* buffer, tmsize_t size);
  static tmsize_t Write(thandle_t, void*, tmsize_t);
  static toff_t Seek(thandle_t self, toff_t offset, int whence);
  static int Close(thandle_t);
  static toff_t Size(thandle_t self);
  static int CountError(TIFF*, void* self, const char*, const char*, va_list);

  ByteSpan bytes_;
  toff_t position_ = 0;
  TIFF* tiff_ = nullptr;
  int errors_ = 0;
};

}  // namespace kv
