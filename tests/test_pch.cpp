// Holds the precompiled headers that the suites without the toolkit reuse; it has no code.
