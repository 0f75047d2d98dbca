// A small program that exercises the whole platform layer on any back end:
// buttons, the stick, drawing, text, images, frame pacing and sound.
#pragma once

#include <cstdio>

// The demo's loop; ends through the launcher (START and SELECT together, or
// a close request). Returns the exit status.
int RunPlatformDemo();

// The headless --state summary.
void WritePlatformDemoState(std::FILE* out);
