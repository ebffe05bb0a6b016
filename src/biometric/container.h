#pragma once
// The decrypted container of one signature: a markup-like text that carries
// the pad serial number, the machine and the biometric record, raw between
// <SIGN_DATA> tags or Base64 between <biometric> tags.
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

// Finds the pieces in `buffer` and leaves only the record in it, with
// FLAG_ENCRYPTED cleared. Tags that are absent leave their outputs alone (the
// caller presets the serial number to "0"); a buffer without a record tag is
// taken as the record itself. Returns kOk, or kFail for a record tag too close
// to the end of the buffer or Base64 that does not decode.
Status ExtractSignData(Bytes& buffer, int& hwType, std::string& padSerial, std::string& machine);

// Reads the user (resp. machine) from an information text whose markup may be
// escaped: "<USERID>value", "&lt;userId&gt;value&lt;/userId&gt;" or a bare
// "userId" followed by two characters and the value. `user` is emptied first;
// kFail when the text is empty or holds none of the forms.
Status ExtractUserId(std::string_view info, std::string& user);
Status ExtractMachine(std::string_view info, std::string& machine);

}  // namespace kv
