/*
 * Opens a little-endian TIFF held in memory through libtiff's client callbacks, so every read is
 * served from the byte span with its bounds checked, and writes always fail. Open installs an
 * error handler that counts into the object and a warning handler that drops warnings, and caps
 * any single allocation. It then hands the object itself to libtiff as the client handle, so the
 * object must outlive tiff_, which the destructor closes.
 */
#include "components/memory_tiff.h"
#include "components/tiff_field_type.h"

#include <cstring>

namespace kv {
namespace {

// Returning nonzero tells libtiff the warning was handled, so it is dropped.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

std::unique_ptr<MemoryTiff> MemoryTiff::Open(ByteSpan bytes, std::size_t allocationLimit) {
  static constexpr std::uint8_t kLittleEndianTiff[] = {0x49, 0x49, 0x2a, 0x00};
  // Fewer than 8 bytes cannot hold the header and the first directory offset; big-endian and
  // BigTIFF headers fail the 4-byte match.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kLittleEndianTiff, 4) != 0) return nullptr;

  // The object is made before the handle because its address is the client data for every callback
  // and for the error counter.
  std::unique_ptr<MemoryTiff> tiff(new MemoryTiff(bytes));
  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), CountError, tiff.get());
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
  // Reading raw tags never needs more than the file holds; a lying count must
  // not make libtiff ask for gigabytes.
  if (allocationLimit == 0) allocationLimit = bytes.size() + (1 << 20);
  // Example: a 300000-byte file with no limit given caps single allocations at 300000 + 1048576 =
  // 1348576 bytes.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(allocationLimit));

  // "m": no memory mapping, every read goes through Read() and its bounds.
  tiff->tiff_ = TIFFClientOpenExt("memory", "rm", tiff.get(), Read, Write, Seek, Close, Size,
                                  nullptr, nullptr, options.get());
  // On failure the unique_ptr deletes the object; tiff_ is still null, so the destructor skips
  // TIFFClose.
  if (tiff->tiff_ == nullptr) return nullptr;
  return tiff;
}

MemoryTiff::~MemoryTiff() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

std::uint32_t MemoryTiff::DirectoryCount() const { return TIFFNumberOfDirectories(tiff_); }

bool MemoryTiff::SelectPage(std::int64_t page) {
  // Pages count from 1 and directories from 0, so page 3 becomes directory 2; a page past the
  // directory count is refused before libtiff is asked.
  if (page < 1 || page > static_cast<std::int64_t>(DirectoryCount())) return false;
  return TIFFSetDirectory(tiff_, static_cast<tdir_t>(page - 1)) == 1;
}

std::optional<Bytes> MemoryTiff::ByteTag(std::uint32_t tag) const {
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
  // A zero-count tag may come back without data, which gives an empty byte string; null data with
  // a nonzero count gives nothing.
  if (data == nullptr) return count == 0 ? std::optional<Bytes>(Bytes{}) : std::nullopt;
  const auto* p = static_cast<const std::uint8_t*>(data);
  return Bytes(p, p + count);
}

tmsize_t MemoryTiff::Read(thandle_t self, void* buffer, tmsize_t size) {
  auto* tiff = static_cast<MemoryTiff*>(self);
  // A read at or past the end returns 0, which libtiff sees as a short read.
  if (size <= 0 || tiff->position_ >= tiff->bytes_.size()) return 0;
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size),
                                        tiff->bytes_.size() - tiff->position_);
  std::memcpy(buffer, tiff->bytes_.data() + tiff->position_, n);
  tiff->position_ += n;
  return static_cast<tmsize_t>(n);
}

// Always -1: the handle is only ever read.
tmsize_t MemoryTiff::Write(thandle_t, void*, tmsize_t) { return -1; }

toff_t MemoryTiff::Seek(thandle_t self, toff_t offset, int whence) {
  auto* tiff = static_cast<MemoryTiff*>(self);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = tiff->position_;
  if (whence == SEEK_END) base = tiff->bytes_.size();
  // toff_t is unsigned: a negative step arrives as a huge value and wraps.
  toff_t target = base + offset;
  // A seek past the end is allowed; the next Read then returns 0.
  if (whence == SEEK_SET) target = offset;
  tiff->position_ = target;
  return target;
}

int MemoryTiff::Close(thandle_t) { return 0; }

int MemoryTiff::CountError(TIFF*, void* self, const char*, const char*, va_list) {
  // `self` is the object passed as error-handler data in Open.
  ++static_cast<MemoryTiff*>(self)->errors_;
  return 1;
}

toff_t MemoryTiff::Size(thandle_t self) { return static_cast<MemoryTiff*>(self)->bytes_.size(); }

}  // namespace kv
