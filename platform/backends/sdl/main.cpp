// The desktop program: SDL and the window are up before the program's entry
// runs, so a machine without a display fails before anything else happens.
#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/desktop_files.h"
#include "platform/program.h"

int main(int, char**) {
  const ProgramInfo& program = ThisProgram();
  if (!desktop::OpenDesktop(program)) return 1;
  desktop::PlaceProgramFiles(program);
  const int status = program.run();
  desktop::ShutDown();
  return status;
}
