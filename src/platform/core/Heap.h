#pragma once
// How the process's heap takes memory from the system.

// Reserves the heap's next stretch in one step and asks the system to back it with large pages
// where it can. Called once, first thing in the application's start; a second call does
// nothing. Where the C library or the system offers neither, nothing changes.
void GrowHeapInLargePages();
