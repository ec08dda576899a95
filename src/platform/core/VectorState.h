#pragma once
// The state of the processor's wide vector registers between drawing and long numeric loops.

// Code built for the baseline vector set runs several times slower on some processors while
// the upper halves of the 256-bit registers still hold what code built for a wider set left
// there: every narrow operation then waits to merge with the whole register. The toolkit's
// drawing routines can return in that state. A loop over hundreds of thousands of points that
// follows drawing calls clears it first; on processors without those registers this does
// nothing.
void ClearUpperVectorState();
