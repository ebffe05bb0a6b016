#pragma once
// Documents made to hurt a reader: deep nesting, decompression bombs, many
// fields sharing one record. All are built at test time, a few kilobytes each.
#include <string>

#include "base/bytes.h"
#include "support/test_files.h"

namespace kv::test {

// The encrypted record of a seal field that the kit signed for the shared key.
Bytes KitSealRecord(const TempDir& dir);

// A one-page PDF whose seal fields all point at one record stream, each with
// the information document `info`. Everything but the record stream stands in
// a compressed object stream.
std::string SealFieldsPdf(ByteSpan record, int fields, const std::string& info);

// <SIGNATURE_INFO> whose SIGN_TIME holds `depth` nested elements around "x".
std::string DeeplyNestedInfo(int depth);

// One page under `depth` levels of /Pages nodes, all in one object stream.
std::string DeepPageTreePdf(int depth);

// A one-page PDF whose object stream also holds an unused string of `megabytes`
// blanks, so that it inflates a thousandfold.
std::string ObjectStreamBombPdf(int megabytes);

// A little-endian TIFF of `pages` one-pixel grey pages.
Bytes OnePixelPagesTiff(int pages);

// The shared key as the tool's options: --key and --password-file.
std::string SharedKeyArgs();

}  // namespace kv::test
