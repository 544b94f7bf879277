#pragma once

#include "processor/ZestboxAudioProcessor.h"

/** The raw atomic values of every parameter the audio thread reads, looked up once at
    construction: a lookup by name builds strings, which the audio thread must not do. */
struct ZestboxAudioProcessor::ParameterHandles
{
    struct Shaping
    {
        std::atomic<float>* sauce;
        std::atomic<float>* circuit;
        std::atomic<float>* amount;
        std::atomic<float>* drive;
        std::atomic<float>* warmth;
        std::atomic<float>* brightness;
        std::atomic<float>* thickness;
        std::atomic<float>* output;

        sauce::SauceSettings read() const noexcept;
    };

    explicit ParameterHandles (juce::AudioProcessorValueTreeState& state);

    Shaping single;
    std::array<Shaping, kNumBands> bands;
    std::atomic<float>* mix;
    std::atomic<float>* inputGain;
    std::atomic<float>* bypass;
    std::atomic<float>* multiband;
    std::atomic<float>* xoverLo;
    std::atomic<float>* xoverHi;
};
