// How long the document view takes from opening a PDF to its first page
// painted with its own picture, at 100 % (96 dpi). Prints milliseconds, one
// line per run. With --pages N it first writes a plain PDF of N pages to the
// given path.
//   bench_first_page FILE.pdf [--runs N] [--pages N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "components/qt/qt_document_display.h"
#include "support/many_pages_pdf.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_first_page FILE.pdf [--runs N] [--pages N]\n");
    return 2;
  }
  const std::string path = argv[1];
  int runs = 5;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::atoi(argv[i + 1]);
    if (option == "--pages") {
      std::ofstream(path, std::ios::binary) << kv::test::ManyPagesPdf(std::atoi(argv[i + 1]));
    }
  }
  for (int run = 0; run < runs; ++run) {
    kv::QtDocumentDisplay display;
    display.resize(1000, 1300);
    display.show();
    display.pages()->SetZoom(kv::ZoomMode::Fixed, 100);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    if (display.LoadDocument(path) != 0) {
      std::fprintf(stderr, "bench_first_page: cannot open %s\n", path.c_str());
      return 1;
    }
    bool painted = false;
    QObject::connect(display.pages(), &kv::PageColumnView::painted, [&](int drawn) {
      if (drawn > 0 && display.pages()->pageShown(0)) painted = true;
    });
    if (!QTest::qWaitFor([&] { return painted; }, 60000)) {
      std::fprintf(stderr, "bench_first_page: no page painted\n");
      return 1;
    }
    std::printf("%.1f\n", timer.nsecsElapsed() / 1e6);
  }
  return 0;
}
