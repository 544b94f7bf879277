#!/usr/bin/env python3
"""Puts the LV2 bundle's choice labels at the parameter's real values.

The framework's LV2 wrapper gives every parameter its real range (Sauce: lv2:minimum 0,
lv2:maximum 4) and takes real values in patch:Set messages, but writes the scale points of
discrete parameters at normalised positions (Ketchup 0, Mustard 0.25 ... Hot Sauce 1). Hosts
read rdf:value in the parameter's range, so they label 1 as Hot Sauce instead of Mustard.
This rewrites point i of n as minimum + i * (maximum - minimum) / (n - 1); running it again
changes nothing.

usage: correct_scale_points.py path/to/dsp.ttl
"""
import re
import sys

NUMBER = r"(-?[0-9.eE+-]+)"


def correct_statement(statement: str) -> str:
    """One subject's statement (the text up to its closing ' .')."""
    if "lv2:scalePoint" not in statement:
        return statement
    minimum = re.search(r"lv2:minimum " + NUMBER, statement)
    maximum = re.search(r"lv2:maximum " + NUMBER, statement)
    if minimum is None or maximum is None:
        return statement
    low, high = float(minimum.group(1)), float(maximum.group(1))
    count = len(re.findall(r"rdf:value ", statement))
    if count < 2:
        return statement
    index = iter(range(count))

    def real_value(_match: re.Match) -> str:
        value = low + next(index) * (high - low) / (count - 1)
        return "rdf:value " + format(value, "g")

    return re.sub(r"rdf:value " + NUMBER, real_value, statement)


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = sys.argv[1]
    with open(path, encoding="utf-8") as file:
        text = file.read()
    # Statements end with " .\n\n" in the generated file; labels never contain that.
    statements = text.split(" .\n\n")
    corrected = " .\n\n".join(correct_statement(s) for s in statements)
    if corrected != text:
        with open(path, "w", encoding="utf-8") as file:
            file.write(corrected)
    return 0


if __name__ == "__main__":
    sys.exit(main())
