/*
 * Finds a circuit's names in one flat table whose rows run circuit by circuit within each sauce.
 */
#include "processor/CircuitNames.h"

#include <array>
#include <cstddef>

namespace
{
using sauce::kCircuitsPerSauce;
using sauce::kNumSauces;

const std::array<CircuitName, kNumSauces * kCircuitsPerSauce> kCircuitNames { {
    { "电子管", "tube" },      { "磁带", "tape" },      { "晶体管", "transistor" }, // Ketchup
    { "FET", "FET" },          { "变压器", "transformer" }, { "电子管", "tube" },   // Mustard
    { "软削波", "soft clip" }, { "光学", "optical" },   { "电子管", "tube" },       // Mayo
    { "磁带", "tape" },        { "Lo-Fi", "lo-fi" },    { "比特破碎", "bit crush" }, // BBQ
    { "硬削波", "hard clip" }, { "Fuzz", "fuzz" },      { "电子管", "tube" },       // Hot Sauce
} };
} // namespace

const CircuitName* findCircuitName (int sauce, int circuit) noexcept
{
    // The circuit needs its own check: sauce 0 with circuit 3 would otherwise reach row 3, the
    // next sauce's first.
    if (! sauce::isSauceIndex (sauce) || circuit < 0 || circuit >= kCircuitsPerSauce)
        return nullptr;
    // Sauce 3, circuit 1 is row 3 * 3 + 1 = 10, "Lo-Fi".
    return &kCircuitNames[static_cast<std::size_t> (kCircuitsPerSauce * sauce + circuit)];
}
