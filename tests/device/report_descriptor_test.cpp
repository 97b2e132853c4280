#include "device/report_descriptor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/sysfs_tree.h"

namespace {

struct DescriptorCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    HidCaps Caps;  // Usage, UsagePage, Input, Output, Feature
    bool Numbered;
};

// Reports with ids: id 1 input 8 bytes; id 2 input 3 bytes and output 16 bytes; id 3 feature 2 bytes.
std::vector<std::uint8_t> NumberedDescriptor()
{
    return {
        0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  // Consumer page, Consumer Control, Application
        0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02,
        0x85, 0x02, 0x95, 0x03, 0x81, 0x02,
        0x95, 0x10, 0x91, 0x02,
        0x85, 0x03, 0x75, 0x10, 0x95, 0x01, 0xB1, 0x02,
        0xC0,
    };
}

// Push keeps Report Size 8 and Count 4 across a Pop after a 1 × 1-bit input field, and a nested
// collection with a four-byte usage does not replace the top collection's usage.
std::vector<std::uint8_t> PushPopDescriptor()
{
    return {
        0x0B, 0x02, 0x00, 0x01, 0x00,  // Usage (Generic Desktop:Mouse) as a four-byte usage
        0xA1, 0x01,
        0x75, 0x08, 0x95, 0x04, 0xA4,  // Report Size 8, Count 4, Push
        0x75, 0x01, 0x95, 0x01, 0x81, 0x02,
        0xB4,                          // Pop
        0x0B, 0x01, 0x00, 0x0C, 0x00, 0xA1, 0x00, 0x81, 0x02, 0xC0,
        0xFE, 0x02, 0x10, 0xAA, 0xBB,  // a long item, skipped
        0xC0,
    };
}

void PrintTo(const DescriptorCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ReportDescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(ReportDescriptorTest, LengthsCountTheReportIdByteAndUsageIsTheTopCollections)
{
    const DescriptorCase& c = GetParam();
    const auto info = ParseReportDescriptor(c.Bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Caps.Usage, c.Caps.Usage);
    EXPECT_EQ(info->Caps.UsagePage, c.Caps.UsagePage);
    EXPECT_EQ(info->Caps.InputReportByteLength, c.Caps.InputReportByteLength);
    EXPECT_EQ(info->Caps.OutputReportByteLength, c.Caps.OutputReportByteLength);
    EXPECT_EQ(info->Caps.FeatureReportByteLength, c.Caps.FeatureReportByteLength);
    EXPECT_EQ(info->NumberedReports, c.Numbered);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportDescriptorTest,
    ::testing::Values(DescriptorCase{"Vendor64", VendorReportDescriptor(), {1, 0xFF00, 65, 65, 0}, false},
                      DescriptorCase{"BootKeyboard", BootKeyboardReportDescriptor(), {6, 1, 9, 2, 0}, false},
                      DescriptorCase{"ReportIds", NumberedDescriptor(), {1, 0x0C, 9, 17, 3}, true},
                      DescriptorCase{"PushPopLongItem", PushPopDescriptor(), {2, 1, 6, 0, 0}, false},
                      DescriptorCase{"Empty", {}, {0, 0, 0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReportDescriptorRefused, MalformedDescriptorsGiveNothing)
{
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0x06, 0x00},                                // item cut off in its data
        {0xA1, 0x01, 0x75, 0x08},                    // collection never closed
        {0xC0},                                      // end without a collection
        {0xB4},                                      // pop with nothing pushed
        {0xA1, 0x01, 0x85, 0x00, 0xC0},              // report id 0
        {0xA1, 0x01, 0xFE, 0x05, 0x10, 0x01, 0xC0},  // long item longer than what is left
        {0xFE, 0x00},                                // long item header cut off
    };
    for (const auto& bytes : bad)
        EXPECT_FALSE(ParseReportDescriptor(bytes).has_value()) << "descriptor of " << bytes.size() << " bytes";
}

// Every prefix of a valid descriptor and random bytes: heap copies of the exact size, so that
// a read past the end shows under the address sanitizer.
TEST(ReportDescriptorRefused, TruncatedAndGarbageInputIsReadWithinBounds)
{
    const std::vector<std::uint8_t> full = NumberedDescriptor();
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        const auto info = ParseReportDescriptor(cut);
        // Cut inside an item, or after the collection was opened.
        if (n == 1 || n == 3 || n >= 5) {
            EXPECT_FALSE(info.has_value()) << "prefix of " << n << " bytes";
        }
    }
    std::mt19937 random(4711);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 64);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        if (const auto info = ParseReportDescriptor(bytes)) {
            EXPECT_NE(info->Caps.InputReportByteLength, 1);  // a length is 0 or holds a report
        }
    }
}

TEST(ReportDescriptorRefused, HugeSizesAndCountsAreClampedToSixteenBits)
{
    const std::vector<std::uint8_t> bytes = {
        0xA1, 0x01,
        0x77, 0xFF, 0xFF, 0xFF, 0xFF,  // Report Size 0xFFFFFFFF
        0x97, 0xFF, 0xFF, 0xFF, 0xFF,  // Report Count 0xFFFFFFFF
        0x81, 0x02, 0x81, 0x02, 0x91, 0x02,
        0xC0,
    };
    const auto info = ParseReportDescriptor(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Caps.InputReportByteLength, 0xFFFF);
    EXPECT_EQ(info->Caps.OutputReportByteLength, 0xFFFF);
}

}  // namespace
