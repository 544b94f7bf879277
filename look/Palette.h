#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's fixed warm palette, shared by the look-and-feel, the editor painting and the
// scope. The sauce accent is not here: it changes with the shown sauce.
namespace
{
const juce::Colour kBrown  { 0xff4a2e1a }; // ink: outlines, text, shadows
const juce::Colour kCream  { 0xfffff3d6 }; // editor background; text on dark buttons
const juce::Colour kPale   { 0xffefe0c8 }; // unlit dots, empty slider track, empty meter segments
const juce::Colour kGreen  { 0xff7ac74f }; // face of a toggle button that is on
const juce::Colour kOrange { 0xfff5a623 }; // accent when no sauce theme applies
const juce::Colour kRed    { 0xffe94f37 }; // small header decoration
} // namespace
