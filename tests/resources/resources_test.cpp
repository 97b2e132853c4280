/*
 * Checks the program's built-in resources against the values they are stored with: the main menu,
 * the toolbar's button size and commands, the prompt for every command, the combo items of the
 * dialog init data, the file version and the pictures. Pictures are checked by size, format, how
 * many pixels they draw and whether they differ from each other. The stored picture form is
 * checked by a round trip and by cut-short or mismatched data. Ids with no stored resource must
 * give null or empty results.
 */
#include "language/language.h"
#include "resources/combo_items_resource.h"
#include "resources/menu_resource.h"
#include "resources/picture_file.h"
#include "resources/resource_ids.h"
#include "resources/resource_images.h"
#include "resources/toolbar_resource.h"
#include "resources/version_resource.h"

#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Copies each view into an owned QString so that a span of views can be compared with a
// QStringList by EXPECT_EQ.
QStringList ToStrings(std::span<const QStringView> views)
{
    QStringList list;
    for (QStringView view : views)
        list << view.toString();
    return list;
}

TEST(MenuResource, MainMenuAsStored)
{
    struct Item {
        unsigned command;
        const char* text;
    };
    struct Popup {
        const char* title;
        std::vector<Item> items;
    };
    // The entry with command 0 and no text is the one the command-string test below skips.
    const std::vector<Popup> expected = {
        {"&Datei",
         {{32772, "&Neu\tStrg+N"}, {32773, "Ö&ffnen...\tStrg+O"}, {32774, "Speichern &unter..."},
          {0, ""}, {57665, "&Beenden"}}},
        {"Sprache", {{32780, "Deutsch"}, {32781, "English"}}},
        {"&Hilfe", {{57664, "&Informationen zu Qel..."}}},
    };

    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->popups.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const MenuPopupResource& popup = menu->popups[p];
        EXPECT_EQ(popup.title.toString(), QString::fromUtf8(expected[p].title));
        EXPECT_EQ(popup.items.size(), expected[p].items.size()) << p;
        // Stops at the shorter list, so a size mismatch, already reported above, never indexes
        // past either vector.
        for (std::size_t i = 0; i < std::min(popup.items.size(), expected[p].items.size()); ++i) {
            EXPECT_EQ(popup.items[i].commandId, expected[p].items[i].command) << p << "/" << i;
            EXPECT_EQ(popup.items[i].text.toString(), QString::fromUtf8(expected[p].items[i].text))
                << p << "/" << i;
        }
    }
    // An id with no stored menu must give null, not some other menu.
    EXPECT_EQ(FindMenuResource(129), nullptr);
}

TEST(ToolbarResource, MainToolbarHasSevenButtonsOfTheCommandsInOrder)
{
    const ToolbarResource* toolbar = FindToolbarResource(IDR_TOOLBAR);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->buttonWidth, 24);
    EXPECT_EQ(toolbar->buttonHeight, 24);
    EXPECT_EQ(std::vector<unsigned>(toolbar->commands.begin(), toolbar->commands.end()),
              (std::vector<unsigned>{32772, 32773, 32774, 32775, 32776, 32777, 32778}));
    EXPECT_EQ(FindToolbarResource(128), nullptr);
    EXPECT_EQ(FindToolbarResource(129), nullptr);
}

// Every command of the menu and the toolbar has its prompt in the built-in table, so the status bar
// never shows an empty text; the Help item's text is built by the frame.
TEST(CommandStrings, EveryCommandHasItsBuiltInString)
{
    // Gathers every nonzero command id of the menu, then the toolbar's; a command found in both is
    // simply checked twice.
    std::vector<unsigned> commands;
    for (const MenuPopupResource& popup : FindMenuResource(IDR_MAINFRAME)->popups)
        for (const MenuItemResource& item : popup.items)
            if (item.commandId != 0)
                commands.push_back(item.commandId);
    for (unsigned command : FindToolbarResource(IDR_TOOLBAR)->commands)
        commands.push_back(command);
    for (unsigned command : commands)
        EXPECT_FALSE(BuiltInString(command).isEmpty()) << command;
}

TEST(DialogInitData, ComboItemsByDialogAndControl)
{
    const QStringList lockKeys = {"None", "Num", "Caps", "Scroll", "Composa", "Kana"};
    EXPECT_EQ(ToStrings(DialogInitComboItems(105, 1052)),
              (QStringList{"Trackball", "Joystick", "4 quadrant sensor", "Off", "4 quadrant sensor (SLOW)"}));
    EXPECT_EQ(ToStrings(DialogInitComboItems(106, 1002)), lockKeys);
    EXPECT_EQ(ToStrings(DialogInitComboItems(106, 1003)), lockKeys);
    EXPECT_EQ(ToStrings(DialogInitComboItems(318, 1045)), (QStringList{"Stable", "Typing", "Cell"}));
    // Lookups are keyed by the pair of dialog and control, so control 1002, which has items in
    // dialog 106, gives nothing under dialog 105.
    EXPECT_TRUE(DialogInitComboItems(105, 1002).empty());  // the combo id belongs to another dialog
    EXPECT_TRUE(DialogInitComboItems(317, 1045).empty());
}

TEST(VersionResource, FileVersionIsTheProjectVersion)
{
    EXPECT_EQ(ResourceFileVersion(), (FileVersion{K4M_VERSION_PARTS}));
}

// How many pixels of image are not fully transparent.
int DrawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) != 0;
    return drawn;
}

TEST(Pictures, ToolbarStripHoldsSevenDistinctDrawnImages)
{
    const QImage strip = LoadBitmapResource(IDR_TOOLBAR);
    // 168 by 24 is seven 24-pixel buttons side by side, so button i starts at x = i * 24; for
    // example, button 6 starts at x = 144.
    ASSERT_EQ(strip.size(), QSize(168, 24));
    EXPECT_TRUE(strip.hasAlphaChannel());
    EXPECT_EQ(strip.depth(), 32);
    QSet<QByteArray> distinct;
    for (int i = 0; i < 7; ++i) {
        const QImage button = ToolbarButtonImage(IDR_TOOLBAR, i);
        EXPECT_EQ(button.size(), QSize(24, 24)) << i;
        EXPECT_EQ(button, strip.copy(i * 24, 0, 24, 24)) << i;
        const int drawn = DrawnPixels(button);
        // Of a button's 576 pixels, more than 115 must be drawn and at least one must stay fully
        // transparent.
        EXPECT_GT(drawn, 24 * 24 / 5) << "button " << i << " is almost empty";
        EXPECT_LT(drawn, 24 * 24) << "button " << i << " has no transparent background";
        // Each button's raw bytes go into a set, so seven entries mean no two buttons have the
        // same pixels.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(button.constBits()), button.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 7);
    // Index 7 and index -1 lie outside the seven buttons, so each must give a null image rather
    // than a wrong slice.
    EXPECT_TRUE(ToolbarButtonImage(IDR_TOOLBAR, 7).isNull());
    EXPECT_TRUE(ToolbarButtonImage(IDR_TOOLBAR, -1).isNull());
    EXPECT_TRUE(ToolbarButtonImage(129, 0).isNull());
}

TEST(Pictures, AboutPictureAndProgramIcon)
{
    const QImage about = LoadBitmapResource(IDB_ABOUT);
    ASSERT_EQ(about.size(), QSize(160, 102));
    EXPECT_TRUE(about.hasAlphaChannel());
    // More than half of the 16320 pixels, that is over 8160, must be drawn.
    EXPECT_GT(DrawnPixels(about), 160 * 102 / 2);
    EXPECT_TRUE(LoadBitmapResource(129).isNull());

    const QIcon icon = LoadIconResource(IDR_MAINFRAME);
    // The list must hold exactly these four sizes, in this order.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
    EXPECT_TRUE(LoadIconResource(130).isNull());
}

// The stored form keeps every pixel, and a stored picture that is cut short or whose size does
// not match its pixels is no picture, rather than one read past its end.
TEST(Pictures, StoredFormKeepsThePixelsAndRefusesBrokenData)
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(40 * x, 90 * y, 7, 80 + 50 * x));
    const QByteArray bytes = PictureFileBytes(image);
    // An 8-byte header is followed by 4 bytes per pixel: 8 + 3 * 2 * 4 = 32 bytes for this 3 by 2
    // image.
    ASSERT_EQ(bytes.size(), 8 + 3 * 2 * 4);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    EXPECT_EQ(PictureFromBytes(data, bytes.size()), image);

    // One byte short, only 7 bytes, or no data at all must each give a null image.
    EXPECT_TRUE(PictureFromBytes(data, bytes.size() - 1).isNull());
    EXPECT_TRUE(PictureFromBytes(data, 7).isNull());
    EXPECT_TRUE(PictureFromBytes(nullptr, 0).isNull());
    QByteArray wide = bytes;
    // With a width of 4, two rows need 4 * 2 * 4 = 32 pixel bytes, but only 24 follow the header.
    wide[0] = 4;  // a width the pixels do not fill
    EXPECT_TRUE(PictureFromBytes(reinterpret_cast<const uchar*>(wide.constData()), wide.size()).isNull());
    EXPECT_TRUE(LoadPictureResource(QStringLiteral(":/k4m/pictures/none.argb")).isNull());
}

}  // namespace
