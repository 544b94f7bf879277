#pragma once

#include "engine/SauceCore.h"

constexpr double testSampleRate = 48000.0;

/** A core prepared at the test rate with the given sauce, circuit, drive and amount. */
inline sauce::SauceCore makeCore(int sauceIndex, int circuit, float drive, float amount = 62.0f)
{
    sauce::SauceCore core;
    core.prepare(testSampleRate);
    sauce::SauceSettings s;
    s.sauce = sauceIndex;
    s.circuit = circuit;
    s.drive = drive;
    s.amount = amount;
    core.setSettings(s);
    return core;
}
