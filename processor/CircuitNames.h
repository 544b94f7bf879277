#pragma once

// The names of each sauce's three circuits, in sauce and circuit order: what the editor's circuit
// box shows and what the renderer lists.

#include "engine/Sauce.h"

struct CircuitName
{
    const char* caption;     // the editor's text (UTF-8)
    const char* englishName; // how the renderer lists it
};

/** The names of circuit (0 to 2) of sauce, or nullptr when either is out of range. */
const CircuitName* findCircuitName (int sauce, int circuit) noexcept;
