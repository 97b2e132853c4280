#pragma once
// A temporary directory laid out as the kernel lays out sysfs for hidraw nodes:
//   class/hidraw/hidrawN -> ../../devices/.../usbB/B-P/B-P:1.I/0003:VVVV:PPPP.SSSS/hidraw/hidrawN
// with the hidraw entry's uevent (DEVNAME) and `device` link, the HID device's uevent (HID_ID,
// HID_NAME) and report_descriptor, the USB interface's attributes (`interface`, bInterfaceNumber)
// and the USB device's (idVendor, idProduct, bcdDevice). LinuxHidPlatform reads it as /sys.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The report descriptor of the keyboard's configuration interface: vendor page 0xFF00, usage 1,
// 64-byte input and output reports without report ids.
std::vector<std::uint8_t> VendorReportDescriptor();
// A boot keyboard: 8-byte input report, 1-byte LED output report.
std::vector<std::uint8_t> BootKeyboardReportDescriptor();

struct SysfsHidDevice {
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
    std::uint16_t VersionNumber = 0x0100;  // bcdDevice
    std::string HidName;                   // HID_NAME, the same on every interface of a device
    std::string Manufacturer;
    std::string Product;
    bool Usb = true;  // false: a virtual (uhid) device with no USB parent
    struct Interface {
        std::string InterfaceString;  // the USB iInterface string; empty: no `interface` file
        std::vector<std::uint8_t> ReportDescriptor;
    };
    std::vector<Interface> Interfaces;
};

class SysfsTree {
public:
    // Creates an empty tree (devices/, class/hidraw/, bus/) in a new temporary directory.
    SysfsTree();
    ~SysfsTree();  // removes it
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;

    const std::filesystem::path& Root() const { return RootDir; }

    // Adds a device with its interfaces; returns the hidraw names given to them, in order.
    std::vector<std::string> Add(const SysfsHidDevice& device);

private:
    std::filesystem::path RootDir;
    int NextHidraw = 0;
    int NextHidSequence = 1;
    int NextUsbPort = 1;
};

// A new empty directory under the system's temporary directory.
std::filesystem::path MakeTempDir(const std::string& prefix);
