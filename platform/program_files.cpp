/*
 * One ProgramFiles for the whole process, made on first call and never destroyed.
 */
#include "platform/program_files.h"

ProgramFiles& TheProgramFiles() {
  static ProgramFiles* files = new ProgramFiles();
  return *files;
}
