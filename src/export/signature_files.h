#pragma once
// The two files of one exported signature: the record as it is (.sdb) and
// its pen points as text (.csv).
#include <string>

#include "app/messenger.h"
#include "base/bytes.h"
#include "crypto/format_ciphers.h"

namespace kv {

// Each file is written under a temporary name in its folder and renamed into
// place when whole, with mode 0600. A file already at the path is kept; it
// counts as written when it holds the same bytes, else the path is taken.
// 0 written; -1 no record (nothing is written, no message); -3 the file
// could not be written, or the path is taken (message 2029).
int WriteSdbFile(const std::string& path, ByteSpan record, const Messenger& messenger);

// One line "x,y,p,t" per point: the pressure of the first point is 0 and the
// times count from the first point. A record that does not decode leaves the
// file empty and still counts as written (0). -1 and -3 as for WriteSdbFile.
// `ciphers`, when given, keeps the point cipher for the command's further records.
int WriteCsvFile(const std::string& path, ByteSpan record, const Messenger& messenger,
                 FormatCiphers* ciphers = nullptr);

// The text WriteCsvFile writes, empty for a record that does not decode.
std::string CsvLines(ByteSpan record, FormatCiphers* ciphers = nullptr);

}  // namespace kv
