/*
 * Gathers the embedded logo pictures into one array, fetched through the shared image cache so
 * that a repeated load can reuse a decoded picture.
 */
#include "look/SauceLogos.h"

#include "BinaryData.h"

SauceLogoSet loadSauceLogos()
{
    // A logo's place in this list is its sauce index, so the lines must keep their order.
    return { {
        juce::ImageCache::getFromMemory (BinaryData::logoketchup_png, BinaryData::logoketchup_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::logomustard_png, BinaryData::logomustard_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::logomayo_png, BinaryData::logomayo_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::logobbq_png, BinaryData::logobbq_pngSize),
        juce::ImageCache::getFromMemory (BinaryData::logohotsauce_png, BinaryData::logohotsauce_pngSize),
    } };
}
