#pragma once
#include <string>

#include "base/bytes.h"

namespace kv::signkit {

bool WriteWholeFile(const std::string& path, ByteSpan data);
// Creates the folder (and its parents) when missing.
bool MakeFolder(const std::string& path);

}  // namespace kv::signkit
