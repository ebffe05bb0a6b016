#pragma once
// The PDF document engine: the form fields of a loaded document, their pages
// and places, and the source text of a signature field's value.
#include <cstdint>
#include <string>

#include "base/byte_progress.h"

namespace kv {

// FormFieldType answers.
enum FormFieldKind : std::int32_t {
  kFieldUnknown = 0,
  kFieldText = 1,
  kFieldPushButton = 2,
  kFieldCheckBox = 3,
  kFieldRadioButton = 4,
  kFieldChoice = 5,
  kFieldSignature = 6,
};

// SetCoordinateOrigin values.
inline constexpr std::int32_t kOriginTopLeft = 1;     // y grows downwards
inline constexpr std::int32_t kOriginBottomLeft = 3;  // the PDF's own frame

// LoadFromFile's answers: loaded (also UnlockForReading's success), and a
// document that opens only with a password.
inline constexpr std::int32_t kLoaded = 1;
inline constexpr std::int32_t kLoadNeedsPassword = -2;
// LoadFromFile's answer when the progress being watched answered to stop.
inline constexpr std::int32_t kLoadStopped = -3;

// The engine's success value read as a yes or no, so callers never compare
// against the number.
inline bool Loaded(std::int32_t answer) { return answer == kLoaded; }

// FormFieldGeometry items.
enum GeometryItem : std::int32_t { kGeometryLeft = 0, kGeometryTop, kGeometryWidth, kGeometryHeight };

class DocumentEngine {
 public:
  virtual ~DocumentEngine() = default;

  // kLoaded when the document is loaded, kLoadNeedsPassword when it needs a
  // password we do not have, else 0. An empty path closes the current one.
  virtual std::int32_t LoadFromFile(const std::string& path) = 0;
  // The next loads report their reading to `progress` (empty: none), and
  // end with kLoadStopped when it answers to stop. An engine that cannot
  // tell keeps this default and loads unwatched.
  virtual void WatchLoading(ByteProgress progress) {}
  // Non-zero when the loaded document is encrypted.
  virtual std::int32_t IsEncrypted() const = 0;
  // kLoaded when the fields of the loaded document can be read.
  virtual std::int32_t UnlockForReading() = 0;
  // The origin that FormFieldGeometry measures from (kOrigin...).
  virtual void SetCoordinateOrigin(std::int32_t origin) = 0;
  // Fields are numbered from 1 to this count.
  virtual std::int32_t FormFieldCount() const = 0;
  // A FormFieldKind.
  virtual std::int32_t FormFieldType(std::int32_t field) const = 0;
  // The page (from 1) of the field's first widget, 0 when it has none.
  // That page becomes the current page of the page queries below.
  virtual std::int32_t FormFieldPage(std::int32_t field) = 0;
  // The fully qualified name, UTF-8.
  virtual std::string FormFieldName(std::int32_t field) const = 0;
  // A signature field's value dictionary as its source text; the text
  // of any other field's value.
  virtual std::string FormFieldValue(std::int32_t field) const = 0;
  // The current page's rotation, 0, 90, 180 or 270 degrees clockwise.
  virtual std::int32_t PageRotation() const = 0;
  // The first widget's left, top, width or height in points on its
  // page, unrotated, from the origin SetCoordinateOrigin chose.
  virtual double FormFieldGeometry(std::int32_t field, std::int32_t item) const = 0;
  // The current page's size as displayed (after rotation).
  virtual double PageWidth() const = 0;
  virtual double PageHeight() const = 0;
};

}  // namespace kv
