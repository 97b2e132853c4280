/*
 * Parses a HID report descriptor item by item, tracking the global state (usage page, report size,
 * count and id) with a push/pop stack and collecting the local usages that lead up to each main
 * item. Each Input, Output or Feature item adds size times count bits to its kind's total for the
 * current report id. The first top-level collection's first usage becomes the usage and usage page
 * in Caps. At the end, the bit totals become byte lengths, and the parse fails on truncated items,
 * unbalanced collections, stack misuse or report id 0.
 */
#include "device/report_descriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// Item types and tags of the short items that matter for the lengths.
constexpr std::uint8_t TYPE_MAIN = 0;
constexpr std::uint8_t TYPE_GLOBAL = 1;
constexpr std::uint8_t TYPE_LOCAL = 2;

constexpr std::uint8_t MAIN_INPUT = 0x8;
constexpr std::uint8_t MAIN_OUTPUT = 0x9;
constexpr std::uint8_t MAIN_COLLECTION = 0xA;
constexpr std::uint8_t MAIN_FEATURE = 0xB;
constexpr std::uint8_t MAIN_END_COLLECTION = 0xC;

constexpr std::uint8_t GLOBAL_USAGE_PAGE = 0x0;
constexpr std::uint8_t GLOBAL_REPORT_SIZE = 0x7;
constexpr std::uint8_t GLOBAL_REPORT_ID = 0x8;
constexpr std::uint8_t GLOBAL_REPORT_COUNT = 0x9;
constexpr std::uint8_t GLOBAL_PUSH = 0xA;
constexpr std::uint8_t GLOBAL_POP = 0xB;

constexpr std::uint8_t LOCAL_USAGE = 0x0;

constexpr std::uint8_t LONG_ITEM_PREFIX = 0xFE;
// Pushing while this many states are saved fails the parse rather than growing the stack further.
constexpr std::size_t GLOBAL_STACK_DEPTH = 16;

// No report can be longer than a 16-bit length counts; clamping the bit sums there keeps
// nonsense sizes and counts from overflowing.
constexpr std::uint64_t MAX_REPORT_BITS = 8ull * 0xFFFF;

// The global state that Push saves and Pop restores as a whole; ReportId stays 0 until a Report ID
// item appears.
struct Globals {
    std::uint32_t UsagePage = 0;
    std::uint32_t ReportSize = 0;
    std::uint32_t ReportCount = 0;
    std::uint32_t ReportId = 0;
};

enum ReportKind { KIND_INPUT, KIND_OUTPUT, KIND_FEATURE, KIND_COUNT };

// Takes the longest report of one kind, rounded up to whole bytes, and adds the id byte. For
// example, id 1 with 20 bits (3 bytes) and id 2 with 64 bits (8 bytes) give 9; no bits at all give
// 0, not 1.
std::uint16_t ByteLength(const std::map<std::uint32_t, std::uint64_t>& bitsById)
{
    std::uint64_t bytes = 0;
    for (const auto& [id, bits] : bitsById)
        bytes = std::max(bytes, (bits + 7) / 8);
    if (bytes == 0)
        return 0;
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes + 1, 0xFFFF));
}

}  // namespace

std::optional<ReportDescriptorInfo> ParseReportDescriptor(std::span<const std::uint8_t> d)
{
    Globals globals;
    std::vector<Globals> stack;
    std::vector<std::uint32_t> usages;  // local usages since the last main item
    // Bits per report kind, summed separately for each report id; id 0 collects the reports of a
    // descriptor that has no Report ID items.
    std::array<std::map<std::uint32_t, std::uint64_t>, KIND_COUNT> bits;
    int depth = 0;
    bool haveTop = false;
    ReportDescriptorInfo info;

    std::size_t i = 0;
    while (i < d.size()) {
        const std::uint8_t prefix = d[i];
        if (prefix == LONG_ITEM_PREFIX) {
            // bDataSize and bLongItemTag follow, then the data; nothing of it is used here.
            if (d.size() - i < 3 || d.size() - i - 3 < d[i + 1])
                return std::nullopt;
            i += 3 + d[i + 1];
            continue;
        }
        // The low two bits give the data size, where code 3 means four bytes. For example, prefix
        // 0x75 has size 1, type 1 (global) and tag 7 (report size).
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (d.size() - i - 1 < size)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k)
            value |= static_cast<std::uint32_t>(d[i + 1 + k]) << (8 * k);
        const std::uint8_t type = (prefix >> 2) & 3;
        const std::uint8_t tag = prefix >> 4;
        i += 1 + size;

        if (type == TYPE_GLOBAL) {
            switch (tag) {
            case GLOBAL_USAGE_PAGE: globals.UsagePage = value; break;
            case GLOBAL_REPORT_SIZE: globals.ReportSize = value; break;
            case GLOBAL_REPORT_COUNT: globals.ReportCount = value; break;
            case GLOBAL_REPORT_ID:
                if (value == 0)
                    return std::nullopt;
                globals.ReportId = value;
                info.NumberedReports = true;
                break;
            case GLOBAL_PUSH:
                if (stack.size() == GLOBAL_STACK_DEPTH)
                    return std::nullopt;
                stack.push_back(globals);
                break;
            case GLOBAL_POP:
                if (stack.empty())
                    return std::nullopt;
                globals = stack.back();
                stack.pop_back();
                break;
            default: break;
            }
        } else if (type == TYPE_LOCAL) {
            if (tag == LOCAL_USAGE) {
                // A four-byte usage carries its own usage page in the high half.
                usages.push_back(size == 4 ? value : (globals.UsagePage << 16) | (value & 0xFFFF));
            }
        } else if (type == TYPE_MAIN) {
            switch (tag) {
            case MAIN_COLLECTION:
                // Only the first top-level collection sets the usage; later top-level collections
                // are counted for depth only.
                if (depth == 0 && !haveTop) {
                    // This is the first usage seen since the previous main item; with none, both
                    // usage and page become 0.
                    const std::uint32_t usage = usages.empty() ? 0 : usages.front();
                    info.Caps.Usage = static_cast<std::uint16_t>(usage & 0xFFFF);
                    info.Caps.UsagePage = static_cast<std::uint16_t>(usage >> 16);
                    haveTop = true;
                }
                ++depth;
                break;
            case MAIN_END_COLLECTION:
                if (depth == 0)
                    return std::nullopt;
                --depth;
                break;
            case MAIN_INPUT:
            case MAIN_OUTPUT:
            case MAIN_FEATURE: {
                const ReportKind kind = tag == MAIN_INPUT ? KIND_INPUT
                                      : tag == MAIN_OUTPUT ? KIND_OUTPUT : KIND_FEATURE;
                // A 32-bit size times a 32-bit count fits in 64 bits, and the clamp keeps the
                // running sum from overflowing. For example, size 8 and count 64 add 512 bits.
                const std::uint64_t add = std::min<std::uint64_t>(
                    static_cast<std::uint64_t>(globals.ReportSize) * globals.ReportCount, MAX_REPORT_BITS);
                std::uint64_t& sum = bits[kind][globals.ReportId];
                sum = std::min(sum + add, MAX_REPORT_BITS);
                break;
            }
            default: break;
            }
            // Local items apply only to the next main item, so they are cleared after every main
            // item, collections included.
            usages.clear();
        }
        // Reserved item types carry nothing that is read here; their data was skipped.
    }
    // A collection left open at the end makes the whole descriptor invalid.
    if (depth != 0)
        return std::nullopt;

    info.Caps.InputReportByteLength = ByteLength(bits[KIND_INPUT]);
    info.Caps.OutputReportByteLength = ByteLength(bits[KIND_OUTPUT]);
    info.Caps.FeatureReportByteLength = ByteLength(bits[KIND_FEATURE]);
    return info;
}
