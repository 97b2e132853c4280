// The configuration as image and as parts, and the conversions between them.
#include <gtest/gtest.h>

#include "device/usb_device.h"
#include "tests/support/fake_hid_platform.h"

namespace {

// No keyboard is registered here; these tests only convert between the image and its parts in
// memory.
class ImageTest : public ::testing::Test {
protected:
    FakeHidPlatform Platform;
    CUsbDevice Device{Platform};

    static std::vector<std::uint8_t> Pattern()
    {
        std::vector<std::uint8_t> image(IMAGE_BYTES);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
        return image;
    }
};

// A new object is blank: every image byte is 0xFF, every layer entry 0xFFFF and every macro byte
// 0xFF. The lock code is blank and the handles are null. Building from these parts gives the same
// blank image.
TEST_F(ImageTest, NewObjectIsTheEmptyConfiguration)
{
    EXPECT_EQ(Device.Image, std::vector<std::uint8_t>(IMAGE_BYTES, 0xFF));
    for (const auto& layer : Device.Layers)
        EXPECT_EQ(layer, KeyLayer(LAYER_ENTRIES, 0xFFFF));
    for (const auto& macro : Device.Macros)
        EXPECT_EQ(macro, MacroRecord(MACRO_BYTES, 0xFF));
    EXPECT_EQ(Device.LockCode, BLANK_LOCK_CODE);
    for (const auto& record : Device.UsbInfo.Interfaces) {
        EXPECT_EQ(record.ReadHandle, HID_HANDLE_NULL);
        EXPECT_EQ(record.WriteHandle, HID_HANDLE_NULL);
    }

    Device.BuildImage();
    EXPECT_EQ(Device.Image, std::vector<std::uint8_t>(IMAGE_BYTES, 0xFF));
}

// Layers are stored in the order default, FN1, FN2, two bytes per entry with the low byte first.
// FN1 entry 5 sits at (384 + 5) * 2 = 778, and FN2's last entry at (768 + 383) * 2 = 2302.
TEST_F(ImageTest, BuildImagePlacesEntriesLittleEndianByLayerAndMacroBlocks)
{
    struct Case {
        const char* what;
        std::size_t layer, entry;
        std::uint16_t code;
        std::size_t lowByte;
    } cases[] = {
        {"first default entry", LAYER_DEFAULT, 0, 0xE204, 0},
        {"entry 5 of FN1", LAYER_FN1, 5, 0x1234, 778},
        {"last entry of FN2", LAYER_FN2, 383, 0x02AF, 2302},
    };
    for (const auto& c : cases) {
        // A fresh device per case, so only the one set entry differs from 0xFF.
        CUsbDevice device(Platform);
        device.Layers[c.layer][c.entry] = c.code;
        device.BuildImage();
        std::vector<std::uint8_t> expected(IMAGE_BYTES, 0xFF);
        expected[c.lowByte] = c.code & 0xFF;
        expected[c.lowByte + 1] = c.code >> 8;
        EXPECT_EQ(device.Image, expected) << c.what;
    }

    // Macros follow the layers at byte 2304, 32 bytes each: macro 175 starts at 2304 + 175 * 32 =
    // 7904. Bytes between two macros stay 0xFF.
    Device.Macros[0].assign(MACRO_BYTES, 0x11);
    Device.Macros[175].assign(MACRO_BYTES, 0x22);
    Device.BuildImage();
    EXPECT_EQ(Device.Image[2303], 0xFF);
    EXPECT_EQ(Device.Image[2304], 0x11);  // block 72
    EXPECT_EQ(Device.Image[2335], 0x11);
    EXPECT_EQ(Device.Image[2336], 0xFF);
    EXPECT_EQ(Device.Image[7903], 0xFF);
    EXPECT_EQ(Device.Image[7904], 0x22);  // block 247
    EXPECT_EQ(Device.Image[7935], 0x22);
    EXPECT_EQ(Device.Image.size(), IMAGE_BYTES);
}

TEST_F(ImageTest, LoadingThenBuildingGivesTheSameImage)
{
    const auto image = Pattern();
    Device.SetImage(image);
    Device.LoadLayersFromImage();
    Device.LoadMacrosFromImage();
    // An entry is read back as the low byte plus 256 times the high byte.
    EXPECT_EQ(Device.Layers[LAYER_FN1][5], image[778] + 256 * image[779]);
    EXPECT_EQ(Device.Macros[175][31], image[7935]);

    // The image is reset to 0xFF first, so equality proves BuildImage writes every byte from the
    // parts.
    Device.ClearImage();
    Device.BuildImage();
    EXPECT_EQ(Device.Image, image);
}

// SetImage accepts only exactly IMAGE_BYTES. For 0, one byte fewer or one byte more, it returns
// false and leaves Image as it was.
TEST_F(ImageTest, SetImageTakesExactlyTheImageSize)
{
    const auto before = Pattern();
    for (std::size_t size : {std::size_t{0}, IMAGE_BYTES - 1, IMAGE_BYTES + 1}) {
        EXPECT_TRUE(Device.SetImage(before));
        EXPECT_FALSE(Device.SetImage(std::vector<std::uint8_t>(size, 0x00))) << size;
        EXPECT_EQ(Device.Image, before) << size;
    }
    EXPECT_TRUE(Device.SetImage(std::vector<std::uint8_t>(IMAGE_BYTES, 0x00)));
    EXPECT_EQ(Device.Image, std::vector<std::uint8_t>(IMAGE_BYTES, 0x00));
}

TEST_F(ImageTest, ClearLayersEmptiesTheThreeLayersOnly)
{
    Device.SetImage(Pattern());
    Device.LoadLayersFromImage();
    Device.LoadMacrosFromImage();
    Device.Layers[LAYER_FN1].resize(10);  // whatever a layer holds, it comes back whole

    // Each layer is rebuilt as LAYER_ENTRIES entries of KEYCODE_NONE.
    Device.ClearLayers();
    for (const auto& layer : Device.Layers)
        EXPECT_EQ(layer, KeyLayer(LAYER_ENTRIES, KEYCODE_NONE));
    EXPECT_EQ(Device.Image, Pattern()) << "clearing the layers leaves the image";
    EXPECT_EQ(Device.Macros[175][31], Pattern()[7935]) << "clearing the layers leaves the macros";
}

// The image and the parts are separate copies: clearing one side leaves the other. Loading from a
// cleared image gives 0xFFFF entries.
TEST_F(ImageTest, ImageAndPartsAreSeparateCopies)
{
    Device.SetImage(Pattern());
    Device.LoadMacrosFromImage();
    Device.LoadLayersFromImage();

    Device.ClearMacros();
    EXPECT_EQ(Device.Image, Pattern()) << "clearing the macros leaves the image";
    EXPECT_EQ(Device.Macros[3], MacroRecord(MACRO_BYTES, 0xFF));

    Device.ClearImage();
    EXPECT_EQ(Device.Layers[LAYER_DEFAULT][0], Pattern()[0] + 256 * Pattern()[1])
        << "clearing the image leaves the layers";

    Device.LoadLayersFromImage();
    EXPECT_EQ(Device.Layers[LAYER_FN2], KeyLayer(LAYER_ENTRIES, 0xFFFF));
}

}  // namespace
