#pragma once
// Reads a HID report descriptor into the report lengths and the top collection's usage, counted
// the way the HID class driver counts them: every report has one byte for its report id in front,
// also when the descriptor uses no report ids.

#include <cstdint>
#include <optional>
#include <span>

#include "device/hid_platform.h"

struct ReportDescriptorInfo {
    HidCaps Caps;
    // The reports carry a report id of their own (the descriptor has Report ID items); hidraw then
    // delivers it as the first byte of every input report.
    bool NumberedReports = false;
};

// nullopt for a descriptor the kernel would refuse too: an item cut off at the end, an unbalanced
// collection, a global stack over- or underflow, or report id 0.
std::optional<ReportDescriptorInfo> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);
