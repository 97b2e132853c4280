#pragma once
// The HID interfaces of a Linux system: listed and described from sysfs, reports carried by the
// hidraw nodes. Both roots can be moved, so that a stand-in tree and its nodes can take their place.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "device/hid_platform.h"
#include "device/report_descriptor.h"

class LinuxHidPlatform : public HidPlatform {
public:
    explicit LinuxHidPlatform(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");
    ~LinuxHidPlatform() override;
    LinuxHidPlatform(const LinuxHidPlatform&) = delete;
    LinuxHidPlatform& operator=(const LinuxHidPlatform&) = delete;

    std::optional<std::vector<std::string>> ListInterfaces() override;
    HidHandle Open(const std::string& path, HidAccess access) override;
    void Close(HidHandle handle) override;
    bool GetAttributes(HidHandle handle, HidAttributes& attributes) override;
    bool GetProductString(HidHandle handle, std::u16string& text) override;
    bool GetCaps(HidHandle handle, HidCaps& caps) override;
    bool Write(HidHandle handle, const std::uint8_t* report, std::size_t length) override;
    HidReadResult Read(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::size_t& count,
                       std::chrono::milliseconds timeout) override;
    void DiscardInput(HidHandle handle) override;

private:
    struct OpenHandle {
        std::string Entry;                              // <sysfs>/class/hidraw/<name>, empty if unknown
        std::optional<ReportDescriptorInfo> Descriptor;  // read once at open
    };

    std::string SysfsRoot;
    std::string DevRoot;
    std::mutex Lock;
    std::map<std::string, std::string> EntryOfNode;  // node path -> class entry, from the listing
    std::map<HidHandle, OpenHandle> Handles;

    std::string ClassDir() const;
    std::optional<std::string> NodeOfEntry(const std::string& entry) const;
    std::string FindEntry(const std::string& path);
    std::optional<std::string> EntryOf(HidHandle handle);
    std::optional<OpenHandle> HandleInfo(HidHandle handle);
};
