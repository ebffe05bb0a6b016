#pragma once
// The six display texts of one signature and the SIGNATURE_INFO document that
// the PDF component keeps beside an encrypted record.
#include <string>
#include <string_view>

#include "base/status.h"

namespace kv {

struct SignatureInfo {
  std::string version;
  std::string timestamp;
  std::string padType;
  std::string user;
  std::string pc;
  std::string padId;
};

// Reads SIGN_TIME, VERSION, PADMODEL, USERID, MACHINE and PADID under the one
// root element SIGNATURE_INFO into timestamp, version, padType, user, pc and
// padId. A missing child leaves its text as it was. Returns kFail, reading
// nothing, when the text is not well-formed XML or its root is not exactly one
// SIGNATURE_INFO element.
Status ParseSignatureInfo(std::string_view xml, SignatureInfo& info);

}  // namespace kv
