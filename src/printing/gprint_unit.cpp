/*
 * Lays out a unit's column sets from the job's draw rectangle and runs the page protocol.
 * StartPage opens a printer page and then calls the header hook; EndPage calls the footer hook,
 * closes the page and advances both page counters.
 */
#include "printing/gprint_unit.h"

#include "printing/gprint_job.h"

namespace kv {

GPrintUnit::GPrintUnit(GPrintJob* job) : job(job) {}

void GPrintUnit::LayoutColumns() {
  for (std::vector<tagPrintColumnDef>& set : columnSets) {
    int x = job->drawRect.left();
    for (tagPrintColumnDef& column : set) {
      column.x = x;
      x += column.width;
    }
  }
  if (currentSet < 0 && !columnSets.empty()) currentSet = 0;
}

void GPrintUnit::StartPage() {
  job->flags |= GPrintJob::kPageOpen;
  job->currentPosition = job->drawRect.topLeft();
  job->StartPrinterPage();
  PrintHeader();
}

void GPrintUnit::EndPage() {
  job->flags &= ~GPrintJob::kPageOpen;
  PrintFooter();
  job->EndPrinterPage();
  ++job->printInfo()->currentPage;
  ++job->printInfo()->pageCounter;
}

}  // namespace kv
