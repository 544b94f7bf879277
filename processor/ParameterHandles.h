#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "engine/SauceCore.h"

/** The raw atomic values of the sauce, circuit and six shaping controls of one path. */
struct ShapingHandles
{
    std::atomic<float>* sauceChoice;
    std::atomic<float>* circuitChoice;
    std::atomic<float>* amount;
    std::atomic<float>* drive;
    std::atomic<float>* warmth;
    std::atomic<float>* brightness;
    std::atomic<float>* thickness;
    std::atomic<float>* output;

    /** Identifiers are prefix + "sauce", prefix + "amount" and so on. */
    static ShapingHandles find (juce::AudioProcessorValueTreeState& state, const juce::String& prefix);
    sauce::SauceSettings read() const noexcept;
};

/** Every parameter the audio thread reads, looked up once at construction: a lookup by name
    builds strings, which the audio thread must not do. */
struct ParameterHandles
{
    explicit ParameterHandles (juce::AudioProcessorValueTreeState& state);

    ShapingHandles single;
    std::array<ShapingHandles, 3> bands;
    std::atomic<float>* mix;
    std::atomic<float>* inputGain;
    std::atomic<float>* bypass;
    std::atomic<float>* multiband;
    std::atomic<float>* xoverLo;
    std::atomic<float>* xoverHi;
    /** Set through ZestboxAudioProcessor::setHostBypass; bypasses like "bypass" does. */
    std::atomic<bool> hostBypass { false };
};
