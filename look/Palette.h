#pragma once

#include "engine/Sauce.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Every colour the editor draws with, in one place: the look-and-feel, the editor's controls and
// painting, and the scope all take their colours from here.
namespace
{
// The fixed warm palette.
const juce::Colour kBrown  { 0xff4a2e1a }; // ink: outlines, text, shadows
const juce::Colour kCream  { 0xfffff3d6 }; // editor background; text on dark buttons
const juce::Colour kPale   { 0xffefe0c8 }; // unlit dots, empty slider track, empty meter segments
const juce::Colour kGreen  { 0xff7ac74f }; // face of a toggle button that is on
const juce::Colour kOrange { 0xfff5a623 }; // accent when no sauce theme applies
const juce::Colour kRed    { 0xffe94f37 }; // small header decoration

// Faces, lines and marks.
const juce::Colour kPaper          { 0xfffff8e8 }; // faces of boxes, menus, slider thumbs, the scope
const juce::Colour kHighlightStrip { 0x80ffffff }; // the lit top edge of raised faces
const juce::Colour kToggleOff      { 0xfffff0dc }; // face of a toggle button that is off
const juce::Colour kSeparatorTan   { 0xffe0c090 }; // menu separators, scope centre lines, dashed rules
const juce::Colour kHalfScaleLine  { 0xffedd8a8 }; // the scope's half-scale guides
const juce::Colour kTextBoxOutline { 0xffe8d8b8 }; // value boxes under the knobs
const juce::Colour kDotGrid        { 0x12000000 }; // the faint background grid

// The editor's buttons and texts.
const juce::Colour kIdleFace         { 0xffffe8b0 }; // every button that is not highlighted
const juce::Colour kBypassActiveFace { 0xffd8f0c0 }; // the bypass button while the effect runs
const juce::Colour kHintText         { 0xff8b5a2b }; // the one-line hint
const juce::Colour kSubtitleText     { 0xffa06a35 }; // the sauce description under the title

/** One colour per shaping control (0 amount ... 5 output): the lit knob dots and the colour
    keys under the knobs. */
const std::array<juce::Colour, 6> kControlColours { {
    juce::Colour (0xffe53935), juce::Colour (0xfff5a623), juce::Colour (0xff8ed06a),
    juce::Colour (0xfff2c200), juce::Colour (0xff6d4c41), juce::Colour (0xffe8a85c),
} };

/** The accent of each sauce, in sauce::Sauce order. */
const std::array<juce::Colour, sauce::kNumSauces> kSauceAccents { {
    juce::Colour (0xffe53935), juce::Colour (0xfff2c200), juce::Colour (0xffe8c86a),
    juce::Colour (0xffb5651d), juce::Colour (0xffd9381e),
} };

/** The accent of a sauce, or kOrange for an index outside 0-4. */
inline juce::Colour sauceAccent (int sauce)
{
    return sauce >= 0 && sauce < (int) kSauceAccents.size() ? kSauceAccents[(size_t) sauce] : kOrange;
}
} // namespace
