// The screen asks which program it serves: zv-assets draws as the game does,
// sprites only inside the arena.
#include "platform/program.h"

const ProgramInfo& ThisProgram() {
  static const ProgramInfo info = {ProgramKind::Game, "zv-assets", "zv-assets", nullptr, nullptr,
                                   nullptr};
  return info;
}
