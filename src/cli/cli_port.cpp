/*
 * Answers the session's user-interface calls for the command-line tool and writes everything
 * through the DocumentOutput it was given. Messages, key and folder requests, signatures and
 * progress reports each record state that the command reads afterwards: messages_, signatures_,
 * keyMissing_ and stopped_. A progress line drawn on standard error is ended with a newline before
 * any other text is written, and again when the port is destroyed, so later output starts on a
 * fresh line.
 */
#include "cli/cli_port.h"

#include <unistd.h>

#include <cstdio>

#include "biometric/biometric_record.h"
#include "biometric/point_decoder.h"
#include "cli/password.h"
#include "cli/terminal_text.h"
#include "crypto/decrypt_field_data.h"

namespace kv::cli {

// Points, pen-down count and duration stay empty unless the record is non-empty and decodes with
// kOk; hwType comes from the header alone, so it can be set even for a record that does not
// decode.
SignatureSummary Summarise(int index, const SignatureView& view, FormatCiphers* ciphers) {
  SignatureSummary s;
  s.index = index;
  s.field = view.field;
  s.info = view.info;
  s.decrypted = !view.record.empty();
  if (auto header = ParseRecordHeader(view.record)) s.hwType = header->hwType;
  if (s.decrypted) {
    DecodedRecord decoded = DecodeRecord(view.record, ciphers);
    if (decoded.status == kOk) {
      s.points = decoded.data.penUpCount + decoded.data.penDownCount;
      s.penDown = decoded.data.penDownCount;
      s.durationMs = decoded.data.duration;
    }
  }
  return s;
}

CliPort::CliPort(Setup setup, DocumentOutput& output)
    : setup_(std::move(setup)),
      output_(output),
      // Kept output is printed later, where a progress line has no place.
      stderrIsTerminal_(output.direct() && ::isatty(STDERR_FILENO)) {}

CliPort::~CliPort() {
  EndProgressLine();
}

void CliPort::EndProgressLine() {
  if (!progressShown_) return;
  output_.Err("\n");
  progressShown_ = false;
}

void CliPort::ShowMessage(const UiMessage& message) {
  EndProgressLine();
  messages_.push_back(message);
  // A message with an id in the table is labelled by its number; one outside it is labelled by its
  // printable caption.
  std::string label = message.id != MessageId::OutsideTable ? std::to_string(ToInt(message.id)) : PrintableText(message.caption);
  output_.Err(Printf("[%s] %s\n", label.c_str(), PrintableText(message.text).c_str()));
}

KeyDialogAnswer CliPort::RunKeyDialog(const std::string& path, const SecretText& password) {
  if (!setup_.key) {
    keyMissing_ = true;
    EndProgressLine();
    output_.Err("keldravista-cli: this document needs a private key: give --key FILE\n");
    return {};
  }
  KeyDialogAnswer answer{true, *setup_.key, {}};
  // The password from --password-file wins; otherwise the prompt runs at most once per port, and
  // its answer is reused for later key dialogs.
  if (setup_.password) {
    answer.password = setup_.password->Copy();
  } else if (!IsPemOrKeyPath(*setup_.key)) {
    // A PEM or KEY file has no password to ask for.
    if (!prompted_) prompted_ = PromptPassword("Password for " + PrintableText(*setup_.key) + ": ");
    if (prompted_) answer.password = prompted_->Copy();
  }
  return answer;
}

FolderAnswer CliPort::PickFolder(const std::string& prompt, std::string& folder) {
  if (!setup_.folder) return FolderAnswer::Cancel;
  folder = *setup_.folder;
  return FolderAnswer::Ok;
}

ViewResult CliPort::ShowSignature(const SignatureView& view) {
  const FormatKeySettings* keys = &PointKeysOrBuiltIn(view.formatKeys);
  // The cipher is rebuilt only when the key settings differ, by address, from those it was built
  // with.
  if (!ciphers_ || cipherKeys_ != keys) {
    ciphers_.emplace(*keys);
    cipherKeys_ = keys;
  }
  // Indexes count from 1, in the order the signatures are shown.
  SignatureSummary s = Summarise(static_cast<int>(signatures_.size()) + 1, view, &*ciphers_);
  if (setup_.printSignatures) {
    EndProgressLine();
    output_.Out(Printf("Signature %d%s%s\n", s.index, s.field.empty() ? "" : ": ",
                       PrintableText(s.field).c_str()));
    const std::pair<const char*, const std::string*> rows[] = {
        {"Version:", &s.info.version}, {"Timestamp:", &s.info.timestamp},
        {"Pad type:", &s.info.padType}, {"User:", &s.info.user},
        {"PC:", &s.info.pc},           {"PadID:", &s.info.padId},
    };
    for (const auto& [label, text] : rows)
      output_.Out(Printf("  %-11s%s\n", label, PrintableText(*text).c_str()));
    if (!s.decrypted) {
      output_.Out("  Can not be decrypted!\n");
    } else if (s.points) {
      output_.Out(Printf("  %-11s%d, pen down %d, %lld ms\n", "Points:", *s.points, *s.penDown, *s.durationMs));
    } else {
      output_.Out(Printf("  %-11sthe record does not decode\n", "Points:"));
    }
    output_.FlushOut();
  }
  signatures_.push_back(std::move(s));
  return ViewResult::Next;
}

void CliPort::ReportProgress(int done, int total) {
  // The line is drawn only when it was asked for, stderr is a terminal, output is direct and total
  // is positive; it is closed once done reaches total.
  if (!setup_.progressLine || !stderrIsTerminal_ || total <= 0) return;
  std::fprintf(stderr, "\rexporting: %d of %d", done, total);
  std::fflush(stderr);
  progressShown_ = true;
  if (done >= total) EndProgressLine();
}

bool CliPort::Progress(int done, int total) {
  ReportProgress(done, total);
  // Once a stop is seen, stopped_ stays true, so every later report returns false.
  if (setup_.stopRequested && setup_.stopRequested()) stopped_ = true;
  return !stopped_;
}

bool CliPort::ProgressBytes(std::uint64_t, std::uint64_t) {
  if (setup_.stopRequested && setup_.stopRequested()) stopped_ = true;
  return !stopped_;
}

bool CliPort::HadProblem() const {
  if (keyMissing_) return true;
  for (const UiMessage& m : messages_)
    if (m.icon == BoxIcon::Stop || m.icon == BoxIcon::Exclamation) return true;
  return false;
}

}  // namespace kv::cli
