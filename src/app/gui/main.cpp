// keldravista: the desktop program.
#include "app/gui/keldravista_app.h"

int main(int argc, char** argv) {
  kv::gui::CKeldravistaApp app;
  return app.Run(argc, argv);
}
