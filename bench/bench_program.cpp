// The program a benchmark pretends to be: the game, which has the stricter
// sprite acceptance and the same drawing work.
#include "platform/program.h"

const ProgramInfo& ThisProgram() {
  static const ProgramInfo info = {ProgramKind::Game, "bench", "Zentravok benchmarks", nullptr,
                                   nullptr, nullptr};
  return info;
}
