#pragma once
// The pad the signing product is configured for, and the capture of a
// reference signature on it for the comparison.
#include "app/session.h"

namespace kv {

// Takes configuredPadType (and, for the multi-model pads, padSubtype) from
// the signing product's pad options. Without an options file the pad type
// is 2 and the answer false.
bool ReadPadConfiguration(Session& session);

// Captures a reference signature on the configured pad into
// referenceSignature (and the pad's text into referencePadInfo); the pad type
// then follows the captured record. False after telling the user why.
bool CaptureReference(Session& session);

}  // namespace kv
