#pragma once
// A stand-in for the signature drawing control: it notes each call and fails
// the one it is told to, so the dialog's handling of the control shows.
#include <QWidget>
#include <string>
#include <vector>

#include "view/qt/drawing_control.h"

namespace kv::test {

class FakeDrawing : public QWidget, public SignatureDrawing {
 public:
  explicit FakeDrawing(QWidget* parent, std::string failOn) : QWidget(parent), failOn_(std::move(failOn)) {}

  Status SetRecord(const Bytes& record) override { return Note("record " + std::to_string(record.size())); }
  Status SetDrawMode(std::int32_t mode) override { return Note("mode " + std::to_string(mode)); }
  Status Close() override { return Note("close"); }

  std::vector<std::string> calls;

 private:
  Status Note(std::string call) {
    calls.push_back(std::move(call));
    return calls.back() == failOn_ ? kFail : kOk;
  }
  std::string failOn_;
};

// Makes fakes in the order the dialog asks for them (1003, then 1004); the
// n-th fails the call `failOn[n]`.
struct FakeDrawings {
  std::vector<std::string> failOn;
  std::vector<FakeDrawing*> made;

  DrawingControlFactory Factory() {
    return [this](QWidget* parent, Language) {
      std::string fail = made.size() < failOn.size() ? failOn[made.size()] : "";
      auto* fake = new FakeDrawing(parent, fail);
      made.push_back(fake);
      return DrawingControl{fake, fake};
    };
  }
  std::vector<std::string> Calls(std::size_t n) const { return n < made.size() ? made[n]->calls : std::vector<std::string>{}; }
};

}  // namespace kv::test
