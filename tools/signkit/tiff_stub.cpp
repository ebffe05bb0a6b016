/*
 * Provides a RunTiff that ignores its arguments and always returns kExitFailed.
 */
#include "commands.h"
namespace kv::signkit {
int RunTiff(const Args&) { return kExitFailed; }
}
