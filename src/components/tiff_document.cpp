/*
 * Puts libtiff over an OpenedDocument or a byte span through client callbacks. Read, Seek and Size
 * share position_, Write always fails, errors are counted and warnings dropped. OpenTiff checks
 * the header, caps libtiff's single allocations and opens without mapping; IndexDirectories then
 * walks the directory chain itself so that SelectPage can jump straight to any page. PageByteTag
 * keeps each page's tag once read.
 */
#include "components/tiff_document.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "components/opened_document.h"
#include "components/tiff_field_type.h"

namespace kv {
namespace {

// Small reads (directories, tag data) are served from a window this large:
// a directory and its tag data usually fit, and pages lie far apart.
constexpr std::size_t kReadWindow = 4096;

// A nonzero return tells libtiff the per-file handler dealt with the message, so it is not passed
// on to the global handler.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Frees the open options on every way out of OpenTiff.
struct OptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

std::unique_ptr<TiffDocument> TiffDocument::Open(const OpenedDocument& source, std::size_t allocationLimit) {
  return OpenTiff(std::unique_ptr<TiffDocument>(new TiffDocument(&source, {})), allocationLimit);
}

std::unique_ptr<TiffDocument> TiffDocument::Open(ByteSpan bytes, std::size_t allocationLimit) {
  return OpenTiff(std::unique_ptr<TiffDocument>(new TiffDocument(nullptr, bytes)), allocationLimit);
}

std::uint64_t TiffDocument::size() const { return source_ ? source_->size() : bytes_.size(); }

std::int64_t TiffDocument::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
  return source_ ? source_->ReadAt(offset, out, size) : CopyAt(bytes_, offset, out, size);
}

std::unique_ptr<TiffDocument> TiffDocument::OpenTiff(std::unique_ptr<TiffDocument> tiff, std::size_t allocationLimit) {
  static constexpr std::uint8_t kLittleEndianTiff[] = {0x49, 0x49, 0x2a, 0x00};
  std::uint8_t head[4];
  // At least 8 bytes: the 4-byte header and the offset of the first directory.
  if (tiff->size() < 8 || tiff->ReadAt(0, head, 4) != 4 || std::memcmp(head, kLittleEndianTiff, 4) != 0)
    return nullptr;

  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) return nullptr;
  // The document itself is the handler's user data, so errors land in its own counter.
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), CountError, tiff.get());
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
  // Reading raw tags never needs more than the file holds; a lying count must
  // not make libtiff ask for gigabytes.
  if (allocationLimit == 0)
    allocationLimit = static_cast<std::size_t>(std::min<std::uint64_t>(tiff->size(), 1ull << 40)) + (1 << 20);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(allocationLimit));

  // "m": no memory mapping, every read goes through Read() and its bounds.
  tiff->tiff_ = TIFFClientOpenExt("document", "rm", tiff.get(), Read, Write, Seek, Close, Size, nullptr,
                                  nullptr, options.get());
  // Null when libtiff cannot read the first directory.
  if (tiff->tiff_ == nullptr) return nullptr;
  tiff->IndexDirectories();
  return tiff;
}

TiffDocument::~TiffDocument() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

void TiffDocument::IndexDirectories() {
  // Our own walk along the chain, which lets SelectPage jump. When it ends
  // cleanly it counts what libtiff counts; a chain that loops or leaves the
  // file is counted by libtiff, as it always was.
  std::uint8_t word[4];
  // The first directory's offset is the u32 at byte 4.
  bool clean = ReadSmall(4, word, 4);
  std::uint64_t offset = clean ? ReadU32(word) : 0;
  std::set<std::uint64_t> seen;
  while (clean && offset != 0) {
    std::uint8_t count[2];
    // A directory is a u16 entry count, 12 bytes per entry, then the u32 offset of the next one.
    // For a directory at 8 with 10 entries, the next offset is read at 8 + 2 + 120 = 130. An
    // offset seen before ends the walk as unclean.
    clean = seen.insert(offset).second && ReadSmall(offset, count, 2) &&
            ReadSmall(offset + 2 + 12ull * ReadU16(count), word, 4);
    if (!clean) break;
    directoryOffsets_.push_back(offset);
    offset = ReadU32(word);
  }
  // When the walk was unclean, libtiff's count stands, and only the directories indexed before the
  // failure can be jumped to.
  pageCount_ = clean ? static_cast<std::uint32_t>(directoryOffsets_.size()) : TIFFNumberOfDirectories(tiff_);
  // Keeps the index from holding more directories than the page count allows.
  if (directoryOffsets_.size() > pageCount_) directoryOffsets_.resize(pageCount_);
}

bool TiffDocument::ReadSmall(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  // position_ is libtiff's stream position too, so it is restored after the read to leave
  // libtiff's view unchanged.
  const toff_t saved = position_;
  position_ = offset;
  const tmsize_t n = Read(this, out, static_cast<tmsize_t>(size));
  position_ = saved;
  return n == static_cast<tmsize_t>(size);
}

const TiffDocument::PageTag& TiffDocument::PageByteTag(std::int64_t page, std::uint32_t tag) {
  // A failed selection is cached as well, so a page that does not read is not tried again for that
  // tag. std::map keeps the returned reference valid as entries are added.
  auto known = pageTags_.find({page, tag});
  if (known != pageTags_.end()) return known->second;
  PageTag read;
  read.selected = SelectPage(page);
  if (read.selected) read.bytes = ByteTag(tag);
  return pageTags_.emplace(std::pair{page, tag}, std::move(read)).first->second;
}

bool TiffDocument::SelectPage(std::int64_t page) {
  // currentPage_ starts at 1 because libtiff has already read the first directory when it opens
  // the file.
  if (page < 1 || page > static_cast<std::int64_t>(pageCount_)) return false;
  if (page == currentPage_) return true;
  bool read = false;
  // The next page follows the chain from the current one; an indexed page is reached by its
  // offset; any other page goes through TIFFSetDirectory, which walks from the start.
  if (currentPage_ > 0 && page == currentPage_ + 1) {
    read = TIFFReadDirectory(tiff_) == 1;
  } else if (static_cast<std::size_t>(page) <= directoryOffsets_.size()) {
    read = TIFFSetSubDirectory(tiff_, directoryOffsets_[static_cast<std::size_t>(page) - 1]) == 1;
  } else {
    read = TIFFSetDirectory(tiff_, static_cast<tdir_t>(page - 1)) == 1;
  }
  // After a failed read libtiff's current directory is not known.
  currentPage_ = read ? page : 0;
  return read;
}

std::optional<Bytes> TiffDocument::ByteTag(std::uint32_t tag) const {
  const TIFFField* field = TIFFFindField(tiff_, tag, TIFF_ANY);
  if (field == nullptr) return std::nullopt;
  const int type = TiffFieldTypeCode(field);
  // Only this form hands back a byte count and a byte array.
  if ((type != TIFF_UNDEFINED && type != TIFF_BYTE) || !TIFFFieldPassCount(field) ||
      TIFFFieldReadCount(field) != TIFF_VARIABLE2)
    return std::nullopt;
  std::uint32_t count = 0;
  void* data = nullptr;
  if (TIFFGetField(tiff_, tag, &count, &data) != 1) return std::nullopt;
  // Null data with a zero count is an empty tag; null data with a nonzero count is nothing.
  if (data == nullptr) return count == 0 ? std::optional<Bytes>(Bytes{}) : std::nullopt;
  const auto* p = static_cast<const std::uint8_t*>(data);
  return Bytes(p, p + count);
}

tmsize_t TiffDocument::Read(thandle_t self, void* buffer, tmsize_t size) {
  auto* tiff = static_cast<TiffDocument*>(self);
  const std::uint64_t total = tiff->size();
  // Returns 0 at or past the end, so a seek beyond the file reads nothing.
  if (size <= 0 || tiff->position_ >= total) return 0;
  std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                                                      total - tiff->position_));
  auto* out = static_cast<std::uint8_t*>(buffer);
  // In-memory bytes, a source without a file, and reads of at least a window go straight to
  // ReadAt.
  if (tiff->source_ == nullptr || tiff->source_->file() == nullptr || want >= kReadWindow) {
    std::int64_t n = tiff->ReadAt(tiff->position_, out, want);
    if (n < 0) return -1;
    tiff->position_ += static_cast<std::uint64_t>(n);
    return static_cast<tmsize_t>(n);
  }
  const std::uint64_t start = tiff->windowStart_;
  // The window is refilled from the current position when the request is not wholly inside it.
  // With the window at 1000 holding 4096 bytes, 8 bytes at 5090 end at 5098, beyond 5096, so the
  // refill starts at 5090.
  if (tiff->position_ < start || tiff->position_ + want > start + tiff->window_.size()) {
    tiff->window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kReadWindow, total - tiff->position_)));
    std::int64_t n = tiff->ReadAt(tiff->position_, tiff->window_.data(), tiff->window_.size());
    if (n < 0) {
      tiff->window_.clear();
      return -1;
    }
    tiff->window_.resize(static_cast<std::size_t>(n));
    tiff->windowStart_ = tiff->position_;
    // A short refill shrinks the read to what the window got.
    want = std::min(want, tiff->window_.size());
  }
  std::memcpy(out, tiff->window_.data() + (tiff->position_ - tiff->windowStart_), want);
  tiff->position_ += want;
  return static_cast<tmsize_t>(want);
}

// Writing always fails: the document is opened read-only.
tmsize_t TiffDocument::Write(thandle_t, void*, tmsize_t) { return -1; }

// Positions are not checked here; Read answers 0 for any position beyond the file.
toff_t TiffDocument::Seek(thandle_t self, toff_t offset, int whence) {
  auto* tiff = static_cast<TiffDocument*>(self);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = tiff->position_;
  if (whence == SEEK_END) base = tiff->size();
  // toff_t is unsigned: a negative step arrives as a huge value and wraps.
  toff_t target = base + offset;
  if (whence == SEEK_SET) target = offset;
  tiff->position_ = target;
  return target;
}

// Nothing to release: the document owns its data, and TIFFClose only ends libtiff's use of it.
int TiffDocument::Close(thandle_t) { return 0; }

int TiffDocument::CountError(TIFF*, void* self, const char*, const char*, va_list) {
  ++static_cast<TiffDocument*>(self)->errors_;
  return 1;
}

toff_t TiffDocument::Size(thandle_t self) { return static_cast<TiffDocument*>(self)->size(); }

}  // namespace kv
