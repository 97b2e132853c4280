#pragma once
// The seam between the device object and the operating system's HID interfaces.
// CUsbDevice asks only this class; LinuxHidPlatform serves it from sysfs and hidraw,
// the tests from a keyboard stand-in.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A handle is null (nothing opened yet), invalid (an open was refused or not tried) or open.
using HidHandle = std::intptr_t;
inline constexpr HidHandle HID_HANDLE_NULL = 0;
inline constexpr HidHandle HID_HANDLE_INVALID = -1;

inline bool IsOpenHandle(HidHandle handle)
{
    return handle != HID_HANDLE_NULL && handle != HID_HANDLE_INVALID;
}

struct HidAttributes {
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
    std::uint16_t VersionNumber = 0;
};

// Report lengths count the report-id byte, as the keyboard's 65-byte reports do.
struct HidCaps {
    std::uint16_t Usage = 0;
    std::uint16_t UsagePage = 0;
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
    std::uint16_t FeatureReportByteLength = 0;
};

inline bool operator==(const HidCaps& a, const HidCaps& b)
{
    return a.Usage == b.Usage && a.UsagePage == b.UsagePage
        && a.InputReportByteLength == b.InputReportByteLength
        && a.OutputReportByteLength == b.OutputReportByteLength
        && a.FeatureReportByteLength == b.FeatureReportByteLength;
}

enum class HidAccess {
    ReadWrite,  // reports can be written and read
    QueryOnly,  // attributes, product string and lengths only
};

enum class HidReadResult {
    Ok,
    Timeout,    // nothing arrived in time; nothing stays pending
    EndOfFile,  // the interface is gone
    Failed,     // any other read error
};

class HidPlatform {
public:
    virtual ~HidPlatform() = default;

    // Paths of the HID interfaces present, in the system's order; nullopt when no list can be had.
    virtual std::optional<std::vector<std::string>> ListInterfaces() = 0;

    // HID_HANDLE_INVALID when the open is refused.
    virtual HidHandle Open(const std::string& path, HidAccess access) = 0;
    virtual void Close(HidHandle handle) = 0;

    virtual bool GetAttributes(HidHandle handle, HidAttributes& attributes) = 0;
    virtual bool GetProductString(HidHandle handle, std::u16string& text) = 0;
    virtual bool GetCaps(HidHandle handle, HidCaps& caps) = 0;

    // Writes one output report, report-id byte first.
    virtual bool Write(HidHandle handle, const std::uint8_t* report, std::size_t length) = 0;

    // Reads one input report into buffer[0, length), report-id byte at position 0, waiting at most
    // `timeout`. `count` is the number of positions filled, the report-id byte included.
    virtual HidReadResult Read(HidHandle handle, std::uint8_t* buffer, std::size_t length,
                               std::size_t& count, std::chrono::milliseconds timeout) = 0;

    // Drops the input reports already waiting on the handle, without waiting for more.
    virtual void DiscardInput(HidHandle handle) = 0;

    // The clock that Read's time limits run on: a deadline that spans two reads is measured
    // with it.
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }
};

// The platform of the running system: sysfs under /sys and hidraw nodes under /dev.
HidPlatform& SystemHidPlatform();
