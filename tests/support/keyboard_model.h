#pragma once
// The keyboard's side of the configuration protocol, for the tests: what the keyboard keeps,
// how it answers a request, and switches that make it misbehave.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/usb_device.h"

// One of the keyboard's HID interfaces as the system lists it.
struct ModelInterface {
    std::u16string ProductString;
    bool RefusesReadWrite = false;  // opens for queries only
    bool RefusesOpen = false;       // cannot be opened at all
};

// A reply the keyboard sends: the report as a Windows read delivers it, report-id byte first.
struct ModelReply {
    std::vector<std::uint8_t> Bytes;  // at most 65
    bool Late = false;                // arrives after the reader has given up
    // Sets out this long after its request; the replies behind it wait for it, as the keyboard
    // works off its requests in order.
    std::chrono::milliseconds Delay{0};
};

class KeyboardModel {
public:
    KeyboardModel();

    // Identity.
    std::uint16_t VendorId = K4M_VENDOR_ID;
    std::uint16_t ProductId = K4M_PRODUCT_ID;
    std::uint16_t VersionNumber = 0x0102;  // firmware version, bcdDevice
    std::vector<ModelInterface> Interfaces;  // the six, in the order the system lists them

    // What the keyboard keeps.
    std::vector<std::uint8_t> Flash;            // the 7936-byte configuration image
    std::uint16_t EraseCount = 0;
    std::uint32_t SerialNumber = 0x12345678;
    bool Locked = false;
    // Bytes 21 and 22 of the device information (21 the high byte); unset: 0x0000 when Locked,
    // else 0xFFFF.
    std::optional<std::uint16_t> LockStatus;
    std::array<std::uint8_t, 16> CustomBytes{};
    std::uint8_t LockKeys = 0x21;               // FN2 Caps, FN1 Num
    std::array<std::uint8_t, 16> MouseSettings{};

    // Fault switches.
    int NoReplyFrom = -1;           // exchanges from this index on (0-based) get no reply
    std::set<int> NoReplyAt;        // each exchange named (0-based) gets no reply, the ones after it do
    int LateReplyAt = -1;           // the reply of this exchange comes too late
    // The reply of each exchange named (0-based) comes this long after its reader's
    // REPLY_TIMEOUT_MS are up, and the replies behind it come after it: the keyboard works off
    // its requests in order. (LateReplyAt's reply holds back nothing.)
    std::map<int, std::chrono::milliseconds> OverdueReplies;
    std::size_t ShortReply = 0;     // when > 0, replies deliver only this many bytes (report id counted)
    int ShortReplyAt = -1;          // when >= 0, ShortReply cuts only the reply of this exchange
    // When > 0, an erase is refused with this reason. The refusal stands at position 0, where
    // the reader looks for it; that is the report-id byte, which a real read (hidraw, and the
    // FUSE stand-in) always delivers as 0, so only the in-process platform hands it back.
    std::uint8_t RefuseErase = 0;
    int UnplugAfter = -1;           // after this many exchanges the keyboard is gone

    // Every request received, as written (65 bytes, report-id byte first).
    std::vector<ConfigReport> Requests;

    bool Unplugged() const;
    // Takes one request; the reply, or nothing when the keyboard does not answer.
    std::optional<ModelReply> HandleRequest(const std::uint8_t* report, std::size_t length);

    // The image of a block as the keyboard holds it.
    std::vector<std::uint8_t> Block(std::size_t block) const;
};
