#pragma once
// A print unit makes pages on its job's printer: an overridable Print, and
// the page protocol with header and footer hooks. Units that print tables lay
// out their columns in sets.
#include <QString>
#include <vector>

namespace kv {

class GPrintJob;

struct tagPrintColumnDef {
  std::vector<QString> headings;
  int width = 0;
  int x = 0;  // set by LayoutColumns
};

class GPrintUnit {
 public:
  explicit GPrintUnit(GPrintJob* job);
  virtual ~GPrintUnit() = default;
  GPrintUnit(const GPrintUnit&) = delete;
  GPrintUnit& operator=(const GPrintUnit&) = delete;

  // 1 when a page was printed.
  virtual int Print() = 0;
  // Each column's x is the sum of the widths before it in its set, from the
  // left of the job's draw rectangle; the first set becomes current.
  virtual void LayoutColumns();
  virtual void PreparePrint() {}
  virtual void PrepareLayout() {}
  virtual void StartPage();
  virtual void EndPage();
  virtual void PrintHeader() {}
  virtual void PrintFooter() {}

 protected:
  std::vector<tagPrintColumnDef> columns;
  std::vector<std::vector<tagPrintColumnDef>> columnSets;
  int currentSet = -1;
  GPrintJob* job;
};

}  // namespace kv
