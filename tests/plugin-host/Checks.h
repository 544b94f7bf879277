// The groups of host checks, each run against instances from a PluginLoader.
#pragma once

#include "PluginLoader.h"

namespace plugin_host
{
/** Loading, identity, the 38 parameters, latency, colouring in both paths, the host's bypass. */
void checkBasics (PluginLoader& loader);

/** What strict validators do: every rate and block size, uneven blocks, parameter changes from
    another thread while audio runs, state into a second instance, instant destruction. */
void checkStrictly (PluginLoader& loader);

/** The editor opened and closed repeatedly while another thread runs audio; needs a display. */
void checkEditorWhileAudioRuns (PluginLoader& loader);

/** What a validator does after moving values with the editor open: save the state, then per
    parameter set a random value and restore that state; every value comes back. Needs a display. */
void checkRestoreAfterEditorMoves (PluginLoader& loader);

/** A host scale of 2 (VST3 content scale, LV2 ui:scaleFactor through the options interface)
    makes the editor 1520 x 1200; a zoom the user saved wins, and a broken settings file gives
    100 %; needs a display. */
void checkEditorScale (PluginLoader& loader);

/** The VST3 and the LV2 build give the same texts and the same output for the same settings. */
void compareFormats (PluginLoader& vst3, PluginLoader& lv2);

/** Every factory preset file in `folder` loads through the framework's VST3 preset reader and
    sounds as `renderer` (zestbox-render) with that preset; a preset leaves other values alone. */
void checkVst3Presets (PluginLoader& loader, const juce::File& folder, const juce::File& renderer);

/** The settings saved states are made with: randomSettings with this seed. */
constexpr int kFixtureSeed = 17;

/** Saves the state of an instance set to the fixture's settings, as a host saves it (for LV2 the
    framework's host writes the Turtle text of a state). This is how the saved-state fixtures
    under tests/fixtures were made. */
bool saveFixtureState (PluginLoader& loader, const juce::File& destination);

/** A state saved by an earlier build (saveFixtureState) restores the sound of its settings. */
void checkSavedState (PluginLoader& loader, const juce::File& saved);
} // namespace plugin_host
