#pragma once
// The two files of one exported signature: the record as it is (.sdb) and
// its pen points as text (.csv). The writers tell the user nothing: they
// return what became of the file, and the export command words it.
#include <string>

#include "base/bytes.h"
#include "crypto/format_ciphers.h"

namespace kv {

struct FileWriteResult {
  enum class Outcome {
    Written,        // the file was put in place
    SameFileThere,  // a file with exactly these bytes already stood there
    NoRecord,       // nothing to write; no file was made
    Failed,         // see `reason`
  };
  enum class Reason {
    None,
    CannotCreate,  // no temporary file can be made in the folder
    CannotWrite,   // writing or closing it failed (a full disk)
    PathTaken,     // something else stands at the path and is kept
  };
  Outcome outcome = Outcome::Failed;
  Reason reason = Reason::None;
  std::string path;

  // The file is there with the bytes asked for.
  bool InPlace() const { return outcome == Outcome::Written || outcome == Outcome::SameFileThere; }
};

// Each file is written under a temporary name in its folder and renamed into
// place when whole, with mode 0600. A file already at the path is kept; it
// counts as in place when it holds the same bytes, else the path is taken.
// An empty record writes nothing (NoRecord).
FileWriteResult WriteSdbFile(const std::string& path, ByteSpan record);

// One line "x,y,p,t" per point: the pressure of the first point is 0 and the
// times count from the first point. A record that does not decode leaves the
// file empty and still counts as written. `ciphers`, when given, keeps the
// point cipher for the command's further records.
FileWriteResult WriteCsvFile(const std::string& path, ByteSpan record,
                             FormatCiphers* ciphers = nullptr);

// The text WriteCsvFile writes, empty for a record that does not decode.
std::string CsvLines(ByteSpan record, FormatCiphers* ciphers = nullptr);

}  // namespace kv
