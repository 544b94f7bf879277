#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes the image as a PNG file, replacing any file there; false when that fails. */
inline bool writePngFile (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
