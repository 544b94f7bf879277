#pragma once

#include <cmath>

/** A choice parameter's raw value as its index: rounded to the nearest integer, halves away
    from zero. A value that is not a number gives -1, which no table accepts. */
inline int choiceIndex (float rawValue)
{
    return std::isfinite (rawValue) ? (int) std::lround (rawValue) : -1;
}

/** A bool parameter's raw value: on above one half. */
inline bool isOn (float rawValue)
{
    return rawValue > 0.5f;
}
