/*
 * Checks the font and images compiled into the program against a list of expected names and
 * against the source files on disk. The list is built in the order the generated table must have,
 * and the first test walks the two side by side, comparing names, byte sizes and, for images,
 * dimensions and transparency. The second test asks for names that are not in the table and
 * expects null and a size of 0.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>
#include <deque>
#include <juce_graphics/juce_graphics.h>

namespace
{
struct ResourceRow
{
    const char* identifier;
    const char* fileName;
    int pixels; // 0 for the font
};

std::vector<ResourceRow> expectedResources()
{
    static std::deque<std::string> names; // keeps the composed names alive, never moves them
    std::vector<ResourceRow> rows { { "FusionPixel12_ttf", "FusionPixel12.ttf", 0 } };
    const char* sauces[] = { "ketchup", "mustard", "mayo", "bbq", "hotsauce" };
    const char* controls[] = { "amount", "drive", "warmth", "brightness", "thickness", "output" };
    const auto add = [&rows] (std::string identifier, std::string fileName, int pixels) {
        names.push_back (std::move (identifier));
        // A short string may keep its characters inside the object itself, so this pointer holds
        // only because adding to the end of a deque leaves existing elements in place.
        const char* id = names.back().c_str();
        names.push_back (std::move (fileName));
        rows.push_back ({ id, names.back().c_str(), pixels });
    };
    for (const char* sauce : sauces)
        add (std::string ("logo") + sauce + "_png", std::string ("logo-") + sauce + ".png", 128);
    for (const char* sauce : sauces)
        for (const char* control : controls)
            add (std::string ("knob") + sauce + control + "_png", std::string ("knob-") + sauce + "-" + control + ".png", 96);
    return rows;
}

juce::File resourceFile (const char* fileName)
{
    return juce::File (ZESTBOX_RESOURCE_SOURCE_DIR).getChildFile (fileName);
}
} // namespace

TEST (EmbeddedResourcesTest, EveryResourceIsFoundByNameWithItsRealSize)
{
    const auto rows = expectedResources();
    // One font, 5 logos and 5 times 6 knobs make 36. The check also keeps the indexing below
    // within the generated tables.
    ASSERT_EQ (rows.size(), 36u);
    ASSERT_EQ (BinaryData::namedResourceListSize, 36);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.identifier);
        EXPECT_STREQ (BinaryData::namedResourceList[i], row.identifier);
        EXPECT_STREQ (BinaryData::originalFilenames[i], row.fileName);

        int size = -1;
        const char* data = BinaryData::getNamedResource (row.identifier, size);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ ((juce::int64) size, resourceFile (row.fileName).getSize());
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (row.identifier), row.fileName);

        if (row.pixels > 0)
        {
            const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), row.pixels);
            EXPECT_EQ (image.getHeight(), row.pixels);
            EXPECT_TRUE (image.hasAlphaChannel());
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "background must be transparent";
        }
    }
}

TEST (EmbeddedResourcesTest, WrongNamesGiveNothing)
{
    for (const char* name : { "logo-ketchup.png", "LOGOKETCHUP_PNG", "", "logoketchup_pn", "logoketchup_png " })
    {
        // Starts at a value other than 0, so the check proves that a failed lookup resets the
        // size.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr) << name;
    }
    // A null name must be handled like an unknown one.
    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}
