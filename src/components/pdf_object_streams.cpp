#include "components/pdf_object_streams.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <set>
#include <stdexcept>

namespace kv {
namespace {

// Counts what passes and keeps nothing. Once the budget is spent it throws
// to stop the decoding; qpdf catches that, so the counter remembers it.
class BudgetCounter : public Pipeline {
 public:
  explicit BudgetCounter(std::size_t& left) : Pipeline("budget counter", nullptr), left_(left) {}
  void write(unsigned char const*, size_t len) override {
    if (len > left_) {
      spent_ = true;
      throw std::length_error("object streams over budget");
    }
    left_ -= len;
  }
  void finish() override {}
  bool spent() const { return spent_; }

 private:
  std::size_t& left_;
  bool spent_ = false;
};

}  // namespace

bool ObjectStreamsWithinBudget(QPDF& pdf, std::size_t budget) {
  std::set<int> streams;
  for (const auto& [objgen, entry] : pdf.getXRefTable())
    if (entry.getType() == 2) streams.insert(entry.getObjStreamNumber());
  std::size_t left = budget;
  for (int number : streams) {
    try {
      QPDFObjectHandle stream = pdf.getObjectByID(number, 0);
      if (!stream.isStream()) continue;
      BudgetCounter counter(left);
      try {
        stream.pipeStreamData(&counter, 0, qpdf_dl_generalized, true, false);
      } catch (const std::length_error&) {
      }
      if (counter.spent()) return false;
    } catch (const std::exception&) {
      // Damaged: qpdf reports it when an object of the stream is wanted.
    }
  }
  return true;
}

}  // namespace kv
