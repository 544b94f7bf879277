#pragma once

/** Music-like test signal for the headless tools and the benchmarks: plucked notes (decaying
    harmonics, a new note every half second) over a quiet 440 Hz sine, peaking near 0.75.
    index: the sample number from the start, at the given rate. */
float pluckedSignal (int index, double sampleRate);
