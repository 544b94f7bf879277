#pragma once

// Every fixed text the interface draws lives here, so a check can prove that the embedded
// pixel font has a glyph for each of its characters. Sauce, preset and circuit names and the
// parameter value texts come from the processor.
namespace captions
{
inline constexpr const char* scopeInput = "输入";
inline constexpr const char* scopeOutput = "输出";

inline constexpr const char* all[] = { scopeInput, scopeOutput };
} // namespace captions
