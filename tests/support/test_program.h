// The program unit tests pretend to be: the game unless a test says otherwise.
#pragma once

#include "platform/program.h"

void SetTestProgramKind(ProgramKind kind);
