// LinuxHidPlatform's queries over a sysfs tree laid out as the kernel does, with plain files
// standing in for the hidraw nodes (the queries read only sysfs).

#include "device/linux_hid_platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/sysfs_tree.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh sysfs tree and node directory holding the three devices from SetUp.
// NodeOf lets a test open a node by its interface string instead of its hidraw number.
class LinuxSysfs : public ::testing::Test {
protected:
    SysfsTree Tree;
    // The node files Platform opens live here, outside the sysfs tree, and the destructor removes
    // the directory.
    fs::path Dev = MakeTempDir("k4m-nodes-");
    // Interface strings must be distinct, or a later Add overwrites the earlier node. The
    // empty-string key is the second device's nameless interface.
    std::map<std::string, std::string> NodeOf;  // interface string -> node path
    std::vector<HidHandle> Opened;

    // Removes only the node directory; the tree is cleaned up by its own object.
    ~LinuxSysfs() override { fs::remove_all(Dev); }

    // Tree.Add returns one node name per interface, in the device's interface order, so names[i]
    // pairs with Interfaces[i].
    void Add(const SysfsHidDevice& device)
    {
        const auto names = Tree.Add(device);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Writing one byte creates the file, so that Platform.Open finds a node at the path
            // sysfs names.
            std::ofstream(Dev / names[i]).put('\0');
            NodeOf[device.Interfaces[i].InterfaceString] = (Dev / names[i]).string();
        }
    }

    // Adds three devices: a USB keyboard with three named interfaces, a USB device whose only
    // interface has no string and a descriptor cut off in its data, and a device with no USB
    // parent.
    void SetUp() override
    {
        SysfsHidDevice keyboard;
        keyboard.VendorId = 0x07C0;
        keyboard.ProductId = 0x0181;
        keyboard.VersionNumber = 0x0102;
        keyboard.HidName = "K4M Keyboard";
        // Order matters: later tests reach ConfigInterface's sysfs entry as hidraw1 and the
        // Keyboard interface's as hidraw0. The non-ASCII string checks the UTF-8 to UTF-16
        // conversion in ProductStringIsTheUsbInterfaceString.
        keyboard.Interfaces = {{"Keyboard", BootKeyboardReportDescriptor()},
                               {"ConfigInterface", VendorReportDescriptor()},
                               {"Tastatur \xC3\xA4\xE2\x82\xAC \xF0\x9F\x98\x80", VendorReportDescriptor()}};
        Add(keyboard);
        SysfsHidDevice other;
        other.VendorId = 0x046D;
        other.ProductId = 0xC52B;
        other.VersionNumber = 0x1201;
        other.Interfaces = {{"", {0x06, 0x00}}};  // no interface string, a broken descriptor
        Add(other);
        SysfsHidDevice virtualDevice;
        virtualDevice.VendorId = 0x1234;
        virtualDevice.ProductId = 0x5678;
        // With no USB device above it, the version comes out 0 and no product string is found.
        virtualDevice.Usb = false;
        virtualDevice.Interfaces = {{"virtual", VendorReportDescriptor()}};
        Add(virtualDevice);
    }

    // Declared after Tree and Dev, so it is built from their paths first. Devices added later in
    // SetUp are still seen, because the queries read sysfs when called.
    LinuxHidPlatform Platform{Tree.Root().string(), Dev.string()};

    // NodeOf.at throws on an unknown name. EXPECT rather than ASSERT lets the caller go on with
    // whatever handle came back. Handles are never closed here.
    HidHandle Open(const std::string& interface)
    {
        const HidHandle handle = Platform.Open(NodeOf.at(interface), HidAccess::ReadWrite);
        EXPECT_TRUE(IsOpenHandle(handle));
        return handle;
    }
};

TEST_F(LinuxSysfs, ListsTheNodeOfEveryClassEntryByItsDevname)
{
    // Only set membership is checked, so both lists are sorted before comparing.
    const auto paths = Platform.ListInterfaces();
    ASSERT_TRUE(paths.has_value());
    std::vector<std::string> expected;
    for (const auto& [name, node] : NodeOf)
        expected.push_back(node);
    std::vector<std::string> got = *paths;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

TEST_F(LinuxSysfs, NoListWithoutTheClassDirectory)
{
    // A root with no class directory gives no list at all, not an empty one.
    LinuxHidPlatform platform((Tree.Root() / "missing").string(), Dev.string());
    EXPECT_FALSE(platform.ListInterfaces().has_value());
}

// An entry whose DEVNAME is missing, or would name a file outside the device root, is left out.
TEST_F(LinuxSysfs, AnEntryWithoutAPlainDevnameIsLeftOut)
{
    // Each case replaces hidraw0's uevent: no DEVNAME, empty, a parent step, an absolute path, a
    // doubled slash, a dot component. Each drops just that entry. Each remaining path must start
    // with Dev/hidraw.
    for (const char* uevent : {"MAJOR=243\nMINOR=0\n", "DEVNAME=\n", "DEVNAME=../etc/passwd\n",
                               "DEVNAME=/etc/passwd\n", "DEVNAME=a//b\n", "DEVNAME=./hidraw0\n"}) {
        SCOPED_TRACE(uevent);
        std::ofstream(Tree.Root() / "class/hidraw/hidraw0/uevent", std::ios::trunc) << uevent;
        const auto paths = Platform.ListInterfaces();
        ASSERT_TRUE(paths.has_value());
        EXPECT_EQ(paths->size(), NodeOf.size() - 1);
        for (const std::string& path : *paths)
            EXPECT_EQ(path.rfind(Dev.string() + "/hidraw", 0), 0u) << path;
    }
}

struct AttributeCase {
    const char* Interface;
    bool Ok;
    HidAttributes Attributes;
};

TEST_F(LinuxSysfs, AttributesFromHidIdAndTheUsbDevicesBcdDevice)
{
    // Vendor and product come from HID_ID and the version from the USB device's bcdDevice. The
    // virtual device still succeeds, with version 0.
    const AttributeCase cases[] = {
        {"ConfigInterface", true, {0x07C0, 0x0181, 0x0102}},
        {"", true, {0x046D, 0xC52B, 0x1201}},
        {"virtual", true, {0x1234, 0x5678, 0}},  // no USB device above it
    };
    for (const AttributeCase& c : cases) {
        HidAttributes a;
        EXPECT_EQ(Platform.GetAttributes(Open(c.Interface), a), c.Ok) << c.Interface;
        EXPECT_EQ(a.VendorId, c.Attributes.VendorId) << c.Interface;
        EXPECT_EQ(a.ProductId, c.Attributes.ProductId) << c.Interface;
        EXPECT_EQ(a.VersionNumber, c.Attributes.VersionNumber) << c.Interface;
    }
}

TEST_F(LinuxSysfs, MalformedHidIdGivesNoAttributes)
{
    // The handle is opened before the uevent is rewritten. So failing here shows that attributes
    // are read from sysfs on each call, unlike the caps.
    const HidHandle handle = Open("ConfigInterface");
    // canonical follows the device link to the HID device directory whose uevent holds HID_ID.
    const fs::path hid = fs::canonical(Tree.Root() / "class/hidraw/hidraw1/device");
    // Too few fields, an overlong field, non-hex digits, and an empty value.
    for (const char* id : {"0003:000007C0", "0003:0001000007C0:00000181", "0003:XYZ:00000181", ""}) {
        std::ofstream(hid / "uevent", std::ios::trunc) << "HID_ID=" << id << "\nHID_NAME=x\n";
        HidAttributes a;
        EXPECT_FALSE(Platform.GetAttributes(handle, a)) << id;
    }
}

TEST_F(LinuxSysfs, ProductStringIsTheUsbInterfaceString)
{
    std::u16string text;
    EXPECT_TRUE(Platform.GetProductString(Open("ConfigInterface"), text));
    EXPECT_EQ(text, u"ConfigInterface");
    EXPECT_TRUE(Platform.GetProductString(Open("Tastatur \xC3\xA4\xE2\x82\xAC \xF0\x9F\x98\x80"), text));
    EXPECT_EQ(text, u"Tastatur \u00E4\u20AC \U0001F600");
    // The sentinel shows that a failed query leaves the output string untouched.
    text = u"unchanged";
    EXPECT_FALSE(Platform.GetProductString(Open(""), text));  // interface without a string
    EXPECT_FALSE(Platform.GetProductString(Open("virtual"), text));  // not on USB
    EXPECT_EQ(text, u"unchanged");
}

TEST_F(LinuxSysfs, CapsComeFromTheDescriptorReadAtOpen)
{
    const HidHandle handle = Open("ConfigInterface");
    // Read once at open: a descriptor changed afterwards does not change the handle's lengths.
    const fs::path hid = fs::canonical(Tree.Root() / "class/hidraw/hidraw1/device");
    // Replaces the descriptor with a single byte after the handle was opened.
    std::ofstream(hid / "report_descriptor", std::ios::trunc | std::ios::binary).put('\0');
    HidCaps caps;
    ASSERT_TRUE(Platform.GetCaps(handle, caps));
    EXPECT_EQ(caps, (HidCaps{1, 0xFF00, 65, 65, 0}));
    ASSERT_TRUE(Platform.GetCaps(Open("Keyboard"), caps));
    EXPECT_EQ(caps, (HidCaps{6, 1, 9, 2, 0}));
    // Open succeeds for this interface even though its descriptor cannot be parsed; only GetCaps
    // fails.
    EXPECT_FALSE(Platform.GetCaps(Open(""), caps));  // broken descriptor
}

TEST_F(LinuxSysfs, UnknownHandlesAndMissingNodes)
{
    // A node that does not exist is refused whatever the access mode.
    EXPECT_EQ(Platform.Open((Dev / "hidraw99").string(), HidAccess::ReadWrite), HID_HANDLE_INVALID);
    EXPECT_EQ(Platform.Open((Dev / "hidraw99").string(), HidAccess::QueryOnly), HID_HANDLE_INVALID);
    HidAttributes a;
    HidCaps caps;
    std::u16string text;
    std::uint8_t report[65] = {};
    // Starts non-zero so the check below shows that a failed Read sets count to 0.
    std::size_t count = 7;
    // A number this Platform never issued and the invalid handle must both fail every query.
    for (HidHandle handle : {HidHandle(12345), HID_HANDLE_INVALID}) {
        EXPECT_FALSE(Platform.GetAttributes(handle, a));
        EXPECT_FALSE(Platform.GetCaps(handle, caps));
        EXPECT_FALSE(Platform.GetProductString(handle, text));
        EXPECT_FALSE(Platform.Write(handle, report, sizeof report));
        EXPECT_EQ(Platform.Read(handle, report, sizeof report, count, std::chrono::milliseconds(0)),
                  HidReadResult::Failed);
        EXPECT_EQ(count, 0u);
    }
}

}  // namespace
