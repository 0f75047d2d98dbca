// Counts the allocations a stretch of code makes. The operator new that
// counts replaces the global one for the whole test program, so only
// programs that link zv_test_allocation_counter have it.
#pragma once

// Starts counting from zero.
void StartCountingAllocations();
// Stops counting; returns how many allocations there were since the start.
long StopCountingAllocations();
