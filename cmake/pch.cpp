// Holds the precompiled standard library headers that the libraries and programs reuse; no code.
