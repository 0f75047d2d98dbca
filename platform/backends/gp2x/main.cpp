// The console program: the program's entry does everything, including
// opening the hardware.
#include "platform/program.h"

int main() {
  return ThisProgram().run();
}
