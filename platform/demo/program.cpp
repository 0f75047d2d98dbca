/*
 * Describes this program to the platform: a game named platform-demo, run by RunPlatformDemo and
 * summarised by WritePlatformDemoState.
 */
#include "platform/program.h"

#include "platform/demo/demo.h"

const ProgramInfo& ThisProgram() {
  static const ProgramInfo info = {ProgramKind::Game, "platform-demo", "Zentravok platform demo",
                                   RunPlatformDemo, WritePlatformDemoState, nullptr};
  return info;
}
