/*
 * Keeps one ProgramInfo for the whole test binary, whose kind tests may change.
 */
#include "support/test_program.h"

namespace {
ProgramInfo info = {ProgramKind::Game, "test", "Zentravok tests", nullptr, nullptr,
                    nullptr};
}

void SetTestProgramKind(ProgramKind kind) { info.kind = kind; }

const ProgramInfo& ThisProgram() { return info; }
