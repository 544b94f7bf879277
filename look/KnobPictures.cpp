/*
 * Turns the knob pictures compiled into the binary into one flat set of images. A constant table
 * pairs each picture's bytes with their length, and the loader walks it once, putting each decoded
 * image at the index of its table entry. The order of the table is therefore the only link between
 * a picture and its sauce and control.
 */
#include "look/KnobPictures.h"

#include "BinaryData.h"

namespace
{
// Points at the embedded bytes without owning or copying them.
struct EmbeddedPicture
{
    const char* data;
    int size;
};

// One row of six controls per sauce, in sauce order.
const std::array<EmbeddedPicture, kKnobSauces * kKnobControls>& embeddedKnobPictures()
{
    // Entry sauce * 6 + control, so sauce 3 with control 2 is entry 20, the BBQ warmth picture.
    // Swapping two rows compiles cleanly but shows the wrong knob. If the array size grows without
    // new rows, the added entries at the end are a null pointer with size 0. The table is built on
    // the first call and lives until the program ends, which keeps the returned reference valid.
    static const std::array<EmbeddedPicture, kKnobSauces * kKnobControls> pictures { {
        { BinaryData::knobketchupamount_png, BinaryData::knobketchupamount_pngSize },
        { BinaryData::knobketchupdrive_png, BinaryData::knobketchupdrive_pngSize },
        { BinaryData::knobketchupwarmth_png, BinaryData::knobketchupwarmth_pngSize },
        { BinaryData::knobketchupbrightness_png, BinaryData::knobketchupbrightness_pngSize },
        { BinaryData::knobketchupthickness_png, BinaryData::knobketchupthickness_pngSize },
        { BinaryData::knobketchupoutput_png, BinaryData::knobketchupoutput_pngSize },

        { BinaryData::knobmustardamount_png, BinaryData::knobmustardamount_pngSize },
        { BinaryData::knobmustarddrive_png, BinaryData::knobmustarddrive_pngSize },
        { BinaryData::knobmustardwarmth_png, BinaryData::knobmustardwarmth_pngSize },
        { BinaryData::knobmustardbrightness_png, BinaryData::knobmustardbrightness_pngSize },
        { BinaryData::knobmustardthickness_png, BinaryData::knobmustardthickness_pngSize },
        { BinaryData::knobmustardoutput_png, BinaryData::knobmustardoutput_pngSize },

        { BinaryData::knobmayoamount_png, BinaryData::knobmayoamount_pngSize },
        { BinaryData::knobmayodrive_png, BinaryData::knobmayodrive_pngSize },
        { BinaryData::knobmayowarmth_png, BinaryData::knobmayowarmth_pngSize },
        { BinaryData::knobmayobrightness_png, BinaryData::knobmayobrightness_pngSize },
        { BinaryData::knobmayothickness_png, BinaryData::knobmayothickness_pngSize },
        { BinaryData::knobmayooutput_png, BinaryData::knobmayooutput_pngSize },

        { BinaryData::knobbbqamount_png, BinaryData::knobbbqamount_pngSize },
        { BinaryData::knobbbqdrive_png, BinaryData::knobbbqdrive_pngSize },
        { BinaryData::knobbbqwarmth_png, BinaryData::knobbbqwarmth_pngSize },
        { BinaryData::knobbbqbrightness_png, BinaryData::knobbbqbrightness_pngSize },
        { BinaryData::knobbbqthickness_png, BinaryData::knobbbqthickness_pngSize },
        { BinaryData::knobbbqoutput_png, BinaryData::knobbbqoutput_pngSize },

        { BinaryData::knobhotsauceamount_png, BinaryData::knobhotsauceamount_pngSize },
        { BinaryData::knobhotsaucedrive_png, BinaryData::knobhotsaucedrive_pngSize },
        { BinaryData::knobhotsaucewarmth_png, BinaryData::knobhotsaucewarmth_pngSize },
        { BinaryData::knobhotsaucebrightness_png, BinaryData::knobhotsaucebrightness_pngSize },
        { BinaryData::knobhotsaucethickness_png, BinaryData::knobhotsaucethickness_pngSize },
        { BinaryData::knobhotsauceoutput_png, BinaryData::knobhotsauceoutput_pngSize },
    } };
    return pictures;
}
} // namespace

KnobPictureSet loadKnobPictures()
{
    KnobPictureSet images;
    const auto& pictures = embeddedKnobPictures();

    // The cache recognises a picture by the address of its data, so a repeated load can reuse an
    // image it still holds instead of decoding again. Copies of a juce::Image share their pixels:
    // drawing into one of these would change it for every other holder.
    for (size_t i = 0; i < pictures.size(); ++i)
        images[i] = juce::ImageCache::getFromMemory (pictures[i].data, pictures[i].size);

    return images;
}
