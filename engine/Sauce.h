#pragma once

// The five sauces. Their order is the stored value of every "sauce" parameter and the index of
// every table kept per sauce (presets, captions, accents, logos, knob pictures), so new sauces
// go at the end. Plain C++, shared by the engine, the processor, the editor and the tools.

namespace sauce
{

enum class Sauce : int
{
    ketchup = 0,
    mustard = 1,
    mayo = 2,
    bbq = 3,
    hotSauce = 4,
};

constexpr int kNumSauces = 5;
constexpr int kCircuitsPerSauce = 3;

constexpr int sauceIndex(Sauce sauce) noexcept { return static_cast<int>(sauce); }
constexpr bool isSauceIndex(int index) noexcept { return index >= 0 && index < kNumSauces; }

/** The sauce a stored value shapes as: values outside the list shape as Hot Sauce. */
constexpr Sauce shapingSauce(int index) noexcept
{
    return isSauceIndex(index) ? static_cast<Sauce>(index) : Sauce::hotSauce;
}

/** The name the "sauce" parameter shows and the renderer accepts. */
constexpr const char* sauceName(Sauce sauce) noexcept
{
    switch (sauce)
    {
        case Sauce::ketchup: return "Ketchup";
        case Sauce::mustard: return "Mustard";
        case Sauce::mayo: return "Mayo";
        case Sauce::bbq: return "BBQ";
        case Sauce::hotSauce: return "Hot Sauce";
    }
    return "";
}

} // namespace sauce
