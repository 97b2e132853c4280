/*
 * Builds a throwaway directory laid out like /sys so that code which walks hidraw nodes can be run
 * against chosen devices. The constructor makes the empty skeleton, and each Add call writes one
 * device: a USB device directory with its attributes (only when Usb is set), then for every
 * interface a USB interface directory, a HID device directory with uevent and report descriptor,
 * and a hidraw entry. Relative links from bus/ and class/hidraw tie these together as the kernel
 * does. The three counters live in the tree and persist across Add calls, so names and numbers
 * never repeat within one tree. The destructor removes the whole directory.
 */
#include "tests/support/sysfs_tree.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int HIDRAW_MAJOR = 243;
constexpr int USB_BUS = 1;
const char* const USB_CONTROLLER = "devices/pci0000:00/0000:00:14.0";
const char* const UHID_DIR = "devices/virtual/misc/uhid";

// Pads with zeros to at least `digits` and never truncates a wider value: Hex(0x1A2C, 4, true)
// gives "1A2C", Hex(0x5, 4, false) gives "0005", and digits 1 gives the shortest form, "5".
std::string Hex(unsigned value, int digits, bool upper)
{
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
    return text;
}

// The stream truncates any existing file, and a failed open or write throws rather than leaving a
// partial tree unnoticed.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A relative link, as sysfs makes them.
void Link(const fs::path& link, const fs::path& target)
{
    // The target is made relative to the link's own directory, so links still resolve wherever the
    // root is later seen: root/class/hidraw/hidraw0 pointing at root/devices/X becomes
    // ../../devices/X.
    fs::create_directory_symlink(target.lexically_relative(link.parent_path()), link);
}

}  // namespace

std::vector<std::uint8_t> VendorReportDescriptor()
{
    return {
        0x06, 0x00, 0xFF,  // Usage Page (Vendor 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x40,        //   Report Count (64)
        0x09, 0x01,        //   Usage (1)
        0x81, 0x02,        //   Input (Data, Variable, Absolute)
        0x95, 0x40,        //   Report Count (64)
        0x09, 0x01,        //   Usage (1)
        0x91, 0x02,        //   Output (Data, Variable, Absolute)
        0xC0,              // End Collection
    };
}

std::vector<std::uint8_t> BootKeyboardReportDescriptor()
{
    return {
        0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,              // Generic Desktop, Keyboard, Application
        0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00,  // modifier bits
        0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,
        0x95, 0x01, 0x75, 0x08, 0x81, 0x01,              // reserved byte
        0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01,  // five LEDs
        0x29, 0x05, 0x91, 0x02,
        0x95, 0x01, 0x75, 0x03, 0x91, 0x01,              // LED padding
        0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65,  // six key codes
        0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00,
        0xC0,
    };
}

// mkdtemp replaces the six X's and creates the directory; a failure throws with errno as the error
// code.
fs::path MakeTempDir(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// Only the skeleton is made here; Add creates every device directory below it.
SysfsTree::SysfsTree() : RootDir(MakeTempDir("k4m-sysfs-"))
{
    fs::create_directories(RootDir / "class/hidraw");
    fs::create_directories(RootDir / "bus/hid/devices");
    fs::create_directories(RootDir / "bus/usb/devices");
    fs::create_directories(RootDir / USB_CONTROLLER);
    fs::create_directories(RootDir / UHID_DIR);
}

SysfsTree::~SysfsTree()
{
    std::error_code ec;
    fs::remove_all(RootDir, ec);
}

std::vector<std::string> SysfsTree::Add(const SysfsHidDevice& device)
{
    const std::string vid = Hex(device.VendorId, 4, true);
    const std::string pid = Hex(device.ProductId, 4, true);
    // This value is the first field of each HID device's name, HID_ID and MODALIAS.
    const unsigned bus = device.Usb ? 0x0003 : 0x0005;

    fs::path parent;  // the directory the HID devices sit in, per interface
    fs::path usbDevice;
    std::string usbName;
    if (device.Usb) {
        const fs::path hub = RootDir / USB_CONTROLLER / ("usb" + std::to_string(USB_BUS));
        fs::create_directories(hub);
        // The name takes the port before it is incremented, and devnum and MINOR take the value
        // after it: the first USB device is "1-1" with devnum 2 and DEVNAME bus/usb/001/002.
        usbName = std::to_string(USB_BUS) + "-" + std::to_string(NextUsbPort++);
        usbDevice = hub / usbName;
        fs::create_directories(usbDevice);
        WriteFile(usbDevice / "idVendor", Hex(device.VendorId, 4, false) + "\n");
        WriteFile(usbDevice / "idProduct", Hex(device.ProductId, 4, false) + "\n");
        WriteFile(usbDevice / "bcdDevice", Hex(device.VersionNumber, 4, false) + "\n");
        WriteFile(usbDevice / "manufacturer", device.Manufacturer + "\n");
        WriteFile(usbDevice / "product", device.Product + "\n");
        WriteFile(usbDevice / "busnum", std::to_string(USB_BUS) + "\n");
        WriteFile(usbDevice / "devnum", std::to_string(NextUsbPort) + "\n");
        WriteFile(usbDevice / "uevent",
                  "MAJOR=189\nMINOR=" + std::to_string(NextUsbPort) + "\nDEVNAME=bus/usb/001/"
                      + Hex(static_cast<unsigned>(NextUsbPort), 3, false) + "\nDEVTYPE=usb_device\nDRIVER=usb\n"
                      + "PRODUCT=" + Hex(device.VendorId, 1, false) + "/" + Hex(device.ProductId, 1, false)
                      + "/" + Hex(device.VersionNumber, 1, false) + "\nTYPE=0/0/0\n");
        Link(RootDir / "bus/usb/devices" / usbName, usbDevice);
    }

    std::vector<std::string> names;
    for (std::size_t i = 0; i < device.Interfaces.size(); ++i) {
        const auto& interface = device.Interfaces[i];
        if (device.Usb) {
            // One directory per interface, named by its index: interface 0 of "1-1" is "1-1:1.0",
            // with bInterfaceNumber "00".
            parent = usbDevice / (usbName + ":1." + std::to_string(i));
            fs::create_directories(parent);
            WriteFile(parent / "bInterfaceNumber", Hex(static_cast<unsigned>(i), 2, false) + "\n");
            WriteFile(parent / "bInterfaceClass", "03\n");
            WriteFile(parent / "bInterfaceSubClass", "00\n");
            WriteFile(parent / "bInterfaceProtocol", "00\n");
            WriteFile(parent / "bAlternateSetting", " 0\n");
            WriteFile(parent / "bNumEndpoints", "02\n");
            WriteFile(parent / "uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\nINTERFACE=3/0/0\n");
            // An empty InterfaceString leaves the `interface` file out entirely, so a reader sees
            // no iInterface string rather than an empty one.
            if (!interface.InterfaceString.empty())
                WriteFile(parent / "interface", interface.InterfaceString + "\n");
            Link(RootDir / "bus/usb/devices" / parent.filename(), parent);
        } else {
            // Without a USB parent, the HID devices of every interface sit side by side directly
            // under the uhid directory.
            parent = RootDir / UHID_DIR;
        }

        // The sequence number runs across all devices added to this tree: with VendorId 0x1A2C and
        // ProductId 0x0005, the first interface ever added gets "0003:1A2C:0005.0001".
        const std::string hidName =
            Hex(bus, 4, true) + ":" + vid + ":" + pid + "." + Hex(static_cast<unsigned>(NextHidSequence++), 4, true);
        const fs::path hidDevice = parent / hidName;
        fs::create_directories(hidDevice / "hidraw");
        // HID_ID widens the vendor and product ids to eight digits by prefixing "0000", for
        // example 00001A2C.
        WriteFile(hidDevice / "uevent",
                  "DRIVER=hid-generic\nHID_ID=" + Hex(bus, 4, true) + ":0000" + vid + ":0000" + pid
                      + "\nHID_NAME=" + device.HidName + "\nHID_PHYS=usb-0000:00:14.0-" + usbName + "/input"
                      + std::to_string(i) + "\nHID_UNIQ=\nMODALIAS=hid:b" + Hex(bus, 4, true) + "g0001v0000"
                      + vid + "p0000" + pid + "\n");
        WriteBytes(hidDevice / "report_descriptor", interface.ReportDescriptor);
        WriteFile(hidDevice / "country", "00\n");
        Link(hidDevice / "subsystem", RootDir / "bus/hid");
        Link(RootDir / "bus/hid/devices" / hidName, hidDevice);

        // hidraw numbers start at 0 and keep counting across Add calls, so the first interface of
        // the first device is hidraw0 with dev "243:0".
        const std::string name = "hidraw" + std::to_string(NextHidraw);
        const fs::path entry = hidDevice / "hidraw" / name;
        fs::create_directories(entry);
        WriteFile(entry / "uevent", "MAJOR=" + std::to_string(HIDRAW_MAJOR) + "\nMINOR="
                                        + std::to_string(NextHidraw) + "\nDEVNAME=" + name + "\n");
        WriteFile(entry / "dev", std::to_string(HIDRAW_MAJOR) + ":" + std::to_string(NextHidraw) + "\n");
        Link(entry / "device", hidDevice);
        Link(entry / "subsystem", RootDir / "class/hidraw");
        // This class/hidraw link is the entry through which a reader finds the node; the `device`
        // link above leads from it back to the HID device's uevent and report descriptor.
        Link(RootDir / "class/hidraw" / name, entry);
        ++NextHidraw;
        names.push_back(name);
    }
    // The names are returned in the same order as device.Interfaces.
    return names;
}
