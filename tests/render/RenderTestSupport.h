#pragma once

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "processor/ZestboxAudioProcessor.h"

#include <cstdlib>
#include <string>
#include <vector>

/** A fresh folder for each test, with helpers to write audio files, run zestbox-render in it and
    read what it wrote. */
class RenderFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp makes the folder and fails rather than reuse one, so test processes running at
        // the same time never share a folder.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto name = juce::String (test->test_suite_name()) + "-" + test->name();
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("zestbox-render-" + name.replaceCharacters ("/", "-") + "-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr) << pattern;
        folder = juce::File (pattern);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Writes the buffer as WAV (32-bit float by default), AIFF or FLAC, chosen by the name. */
    juce::File writeAudio (const juce::String& name, const juce::AudioBuffer<float>& audio, int bits = 32,
                           double sampleRate = 48000.0) const
    {
        const auto target = file (name);
        std::unique_ptr<juce::AudioFormat> format;
        if (name.endsWith (".flac"))
            format = std::make_unique<juce::FlacAudioFormat>();
        else if (name.endsWith (".aiff"))
            format = std::make_unique<juce::AiffAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        auto stream = std::make_unique<juce::FileOutputStream> (target);
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
            stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
        EXPECT_NE (writer, nullptr) << name;
        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }
        return target;
    }

    /** The samples of an audio file as floats (empty when it cannot be read). */
    static juce::AudioBuffer<float> readAudio (const juce::File& source)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        // By content, not by extension: outputs may have any name.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source.createInputStream()));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    struct Run
    {
        int exitCode;
        juce::String output; // standard output and error together
    };

    /** Runs zestbox-render with the arguments, in the test's folder. */
    Run render (const juce::StringArray& arguments) const
    {
        return runCommand (juce::StringArray (ZESTBOX_RENDER_PATH), arguments);
    }

    /** Runs zestbox-render through /bin/sh, after the shell commands in `prefix` (such as ulimit). */
    Run renderAfter (const juce::String& prefix, const juce::StringArray& arguments) const
    {
        return shell (prefix + "; exec " + renderCommandLine (arguments));
    }

    /** zestbox-render with the arguments, quoted for a shell. */
    static juce::String renderCommandLine (const juce::StringArray& arguments)
    {
        juce::String line = juce::String (ZESTBOX_RENDER_PATH).quoted();
        for (const auto& argument : arguments)
            line << " " << argument.quoted();
        return line;
    }

    /** Runs a bash command line in the test's folder. */
    Run shell (const juce::String& commandLine) const { return runCommand ({ "/bin/bash", "-c", commandLine }, {}); }

    /** Every file name in the folder, hidden ones too. */
    juce::StringArray folderContents() const
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
            names.add (entry.getRelativePathFrom (folder));
        names.sort (false);
        return names;
    }

    /** Cuts the file to its first `bytes` bytes, as an interrupted copy leaves it. */
    static void truncate (const juce::File& target, juce::int64 bytes)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (target.loadFileAsData (data));
        ASSERT_LT (bytes, (juce::int64) data.getSize());
        ASSERT_TRUE (target.replaceWithData (data.getData(), (size_t) bytes));
    }

    juce::File folder;

private:
    Run runCommand (juce::StringArray command, const juce::StringArray& arguments) const
    {
        command.addArray (arguments);
        const juce::File previous = juce::File::getCurrentWorkingDirectory();
        folder.setAsCurrentWorkingDirectory();
        juce::ChildProcess child;
        const auto started = child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        previous.setAsCurrentWorkingDirectory();
        if (! started)
            return { -1, "could not start " + command[0] };
        auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        return { (int) child.getExitCode(), output };
    }
};

/** A stereo or mono test signal: two sines a fifth apart, the channels out of phase by a little. */
inline juce::AudioBuffer<float> testSignal (int numChannels, int numSamples, float peak = 0.5f)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = (i + 17 * c) / 48000.0;
            audio.setSample (c, i, peak * (float) (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                                   + 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t)));
        }
    return audio;
}

inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int numSamples)
{
    float worst = 0.0f;
    for (int c = 0; c < std::min (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = 0; i < numSamples; ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}
