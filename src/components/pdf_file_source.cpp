/*
 * Serves qpdf's reads from one cached window of up to 64 KiB. Load refills the window at an offset
 * it does not already hold, and read and findAndSkipNextEOL copy or scan from that window, while
 * requests of a window or more go straight to the file. Every byte fetched from the file passes
 * through Count, which reports it to the meter and throws once the meter stops; from then on AtEnd
 * makes reads and line searches see end of file. position_ is the one cursor shared by seek, read,
 * tell, unreadCh and the line search.
 */
#include "components/pdf_file_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kv {
namespace {

// Size of the cached window, and also the request size from which read bypasses the window.
constexpr std::size_t kWindow = 64 * 1024;

}  // namespace

PdfFileSource::PdfFileSource(const ReadOnlyFile& file, ByteProgress progress)
    : file_(file), size_(static_cast<qpdf_offset_t>(file.size())), meter_(std::move(progress), file.size()) {}

// A false answer from Advance means the meter stopped, so the read in progress is abandoned by
// throwing.
void PdfFileSource::Count(std::size_t bytes) {
  // Windows read again count again; the figure stops at the file's size.
  if (!meter_.Advance(bytes)) throw std::runtime_error(file_.path() + ": reading stopped");
}

// qpdf takes some failed reads as damage and reads on to mend it: once
// stopped, the file ends wherever it is read, so that every such loop ends.
bool PdfFileSource::AtEnd() {
  if (!meter_.stopped()) return false;
  last_offset = size_;
  position_ = size_;
  return true;
}

// True when the window holds `offset`. A hit in the current window costs nothing. A miss reads a
// new window that starts exactly at `offset` and is clipped to the file's end: in a 100,000-byte
// file, Load(90,000) reads 10,000 bytes.
bool PdfFileSource::Load(qpdf_offset_t offset) {
  if (meter_.stopped()) return false;
  if (offset >= windowStart_ && offset < windowStart_ + static_cast<qpdf_offset_t>(window_.size()))
    return true;
  if (offset < 0 || offset >= size_) return false;
  // Asks the meter before touching the file, so a stop throws instead of reading.
  Count(0);
  window_.resize(static_cast<std::size_t>(std::min<qpdf_offset_t>(kWindow, size_ - offset)));
  std::int64_t n = file_.ReadAt(static_cast<std::uint64_t>(offset), window_.data(), window_.size());
  if (n < 0) {
    // Emptied before throwing, so that a later Load cannot match offsets against bytes that ReadAt
    // may have partly overwritten.
    window_.clear();
    throw std::runtime_error(file_.path() + ": read error");
  }
  // A short read shrinks the window to the bytes returned, so offsets past them miss and read
  // again.
  window_.resize(static_cast<std::size_t>(n));
  windowStart_ = offset;
  Count(window_.size());
  // Zero bytes counts as a miss, which ends the callers' loops.
  return n > 0;
}

// Returns the offset of the first CR or LF at or after the position and leaves the position after
// the whole run of CR and LF bytes. Example: in "ab\r\n\ncd" from position 0, it returns 2 and the
// position becomes 5. When no line end remains, it returns size_ and moves to the end.
qpdf_offset_t PdfFileSource::findAndSkipNextEOL() {
  if (AtEnd()) return size_;
  if (position_ < 0) throw std::logic_error("PdfFileSource: offset < 0");
  if (position_ >= size_) {
    last_offset = size_;
    position_ = size_;
    return size_;
  }
  // The first line end at or after the position...
  qpdf_offset_t at = position_;
  qpdf_offset_t lineEnd = -1;
  while (lineEnd < 0 && Load(at)) {
    for (std::size_t i = static_cast<std::size_t>(at - windowStart_); i < window_.size(); ++i) {
      if (window_[i] == '\r' || window_[i] == '\n') {
        lineEnd = windowStart_ + static_cast<qpdf_offset_t>(i);
        break;
      }
    }
    // There is no line end in this window, so the search goes on from the window's end, which Load
    // then reads as a new window.
    if (lineEnd < 0) at = windowStart_ + static_cast<qpdf_offset_t>(window_.size());
  }
  if (lineEnd < 0) {
    position_ = size_;
    return size_;
  }
  // ...and the position after it and every line-end byte that follows.
  at = lineEnd + 1;
  while (Load(at)) {
    std::size_t i = static_cast<std::size_t>(at - windowStart_);
    while (i < window_.size() && (window_[i] == '\r' || window_[i] == '\n')) ++i;
    at = windowStart_ + static_cast<qpdf_offset_t>(i);
    // A non-line-end byte ends the run; reaching the window's end instead means the run may go on
    // in the next window.
    if (i < window_.size()) break;
  }
  // Load fails at size_, so a run that ends the file leaves the position at size_.
  position_ = std::min(at, size_);
  return lineEnd;
}

// Moves only the cursor; nothing is read here. A position past the end is accepted and reads as
// end of file.
void PdfFileSource::seek(qpdf_offset_t offset, int whence) {
  switch (whence) {
    case SEEK_SET:
      position_ = offset;
      break;
    case SEEK_END:
      position_ = size_ + offset;
      break;
    case SEEK_CUR:
      position_ += offset;
      break;
    default:
      throw std::logic_error("PdfFileSource: invalid whence");
  }
  if (position_ < 0) throw std::runtime_error(file_.path() + ": seek before the beginning");
}

// Copies up to `length` bytes from the position, clipped to the file's end, and advances the
// position by the count copied. last_offset records where the read began.
size_t PdfFileSource::read(char* buffer, size_t length) {
  if (AtEnd()) return 0;
  if (position_ < 0) throw std::logic_error("PdfFileSource: offset < 0");
  if (position_ >= size_) {
    last_offset = size_;
    return 0;
  }
  last_offset = position_;
  std::size_t wanted = static_cast<std::size_t>(std::min<qpdf_offset_t>(
      static_cast<qpdf_offset_t>(length), size_ - position_));
  std::size_t done = 0;
  // Large requests go straight into the caller's buffer and leave the window as it was. Smaller
  // ones are served from windows that are refilled each time the copy crosses a window's end.
  // Example: 100 bytes at 65,500, with the window at 0, take 36 bytes from it and then load a
  // window at 65,536 for the other 64.
  if (wanted >= kWindow) {
    std::int64_t n = file_.ReadAt(static_cast<std::uint64_t>(position_), reinterpret_cast<std::uint8_t*>(buffer),
                                  wanted);
    if (n < 0) throw std::runtime_error(file_.path() + ": read error");
    done = static_cast<std::size_t>(n);
    Count(done);
  } else {
    while (done < wanted && Load(position_ + static_cast<qpdf_offset_t>(done))) {
      qpdf_offset_t at = position_ + static_cast<qpdf_offset_t>(done) - windowStart_;
      std::size_t n = std::min(wanted - done, window_.size() - static_cast<std::size_t>(at));
      std::memcpy(buffer + done, window_.data() + at, n);
      done += n;
    }
  }
  position_ += static_cast<qpdf_offset_t>(done);
  return done;
}

// Steps back one byte without looking at it; at 0 the position stays put.
void PdfFileSource::unreadCh(char) {
  if (position_ > 0) --position_;
}

}  // namespace kv
