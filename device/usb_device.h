#pragma once
// The device object: the keyboard's configuration as image and as working parts, the discovery
// of its HID interfaces, and the exchanges on its configuration interface.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_platform.h"
#include "keycode/key_code.h"

inline constexpr std::uint16_t K4M_VENDOR_ID = 0x07C0;
inline constexpr std::uint16_t K4M_PRODUCT_ID = 0x0181;

// Sizes of the configuration.
inline constexpr std::size_t LAYER_COUNT = 3;
inline constexpr std::size_t LAYER_ENTRIES = 384;
inline constexpr std::size_t MACRO_COUNT = 176;
inline constexpr std::size_t MACRO_BYTES = 32;
inline constexpr std::size_t BLOCK_BYTES = 32;
inline constexpr std::size_t BLOCK_COUNT = 248;
inline constexpr std::size_t IMAGE_BYTES = BLOCK_BYTES * BLOCK_COUNT;  // 7936
inline constexpr std::size_t MACRO_IMAGE_OFFSET = LAYER_COUNT * LAYER_ENTRIES * 2;  // 2304

enum LayerIndex : std::size_t {
    LAYER_DEFAULT = 0,
    LAYER_FN1 = 1,
    LAYER_FN2 = 2,
};

// Byte 0 of a macro record.
enum MacroMode : std::uint8_t {
    MACRO_MODE_STABLE = 0,
    MACRO_MODE_TYPING = 1,
    MACRO_MODE_CELL = 2,
    MACRO_MODE_UNUSED = 0xFF,
};
inline constexpr std::uint8_t MACRO_STEP_EMPTY = 0xFF;

// Interface records by product string.
enum InterfaceIndex : std::size_t {
    IF_KEYBOARD = 0,
    IF_MEDIA_CONTROLS = 1,
    IF_CONFIG = 2,
    IF_MOUSE = 3,
    IF_GPIO = 4,
    IF_FAST_IIC = 5,
};
inline constexpr std::size_t KEYBOARD_INTERFACE_COUNT = 6;
inline constexpr std::size_t INTERFACE_RECORD_COUNT = 16;
extern const std::array<std::u16string_view, KEYBOARD_INTERFACE_COUNT> InterfaceProductStrings;

// Commands of the configuration interface (byte 1 of a request).
enum ConfigCommand : std::uint8_t {
    CMD_GET_INFO = 0x00,
    CMD_READ_BLOCK = 0x01,
    CMD_WRITE_BLOCK = 0x02,
    CMD_ERASE = 0x03,
    CMD_GET_LOCK_KEYS = 0x07,
    CMD_GET_MOUSE = 0x09,
};

// Layout of a ConfigReport, positions counted from the report-id byte.
inline constexpr std::size_t REPORT_BYTES = 65;
inline constexpr std::size_t REPORT_COMMAND = 1;
inline constexpr std::size_t REPORT_BLOCK_NUMBER = 2;
inline constexpr std::size_t REPORT_LOCK_CODE = 5;
inline constexpr std::size_t REPORT_BLOCK_DATA = 13;
inline constexpr std::size_t REPLY_DATA = 5;

// DeviceInfoReply and EraseReply fields.
inline constexpr std::size_t CUSTOM_BYTE_COUNT = 16;  // the keyboard's free-form custom bytes
inline constexpr std::size_t INFO_CUSTOM_BYTES = 5;
inline constexpr std::size_t INFO_LOCK_STATUS = INFO_CUSTOM_BYTES + CUSTOM_BYTE_COUNT;  // 21
inline constexpr std::size_t INFO_ERASE_COUNT = 23;
inline constexpr std::size_t INFO_SERIAL_NUMBER = 25;
inline constexpr std::size_t ERASE_STATUS = 0;
inline constexpr std::size_t ERASE_ERROR_CODE = 2;

enum EraseError : std::uint8_t {
    ERASE_ERROR_BLOCK_RANGE = 1,
    ERASE_ERROR_ERASE_COUNT = 2,
    ERASE_ERROR_ERASE_WRITE = 3,
    ERASE_ERROR_LOCKED = 4,
};

// Results of an exchange.
enum ExchangeResult : int {
    XFER_OK = 0,
    XFER_NO_REPLY = 1,
    XFER_SEND_FAILED = 2,
};

// Results of ReadReport.
enum HidReadStatus : std::uint32_t {
    HIDREAD_OK = 0,
    HIDREAD_BAD_HANDLE = 0x04,
    HIDREAD_EOF = 0x10,
    HIDREAD_NO_LENGTH = 0x20,
    HIDREAD_NO_EVENT = 0x40,
    HIDREAD_TIMEOUT = 0x80,
    HIDREAD_FAILED = 0x80000000u,
};

inline constexpr int REPLY_TIMEOUT_MS = 1000;

using ConfigReport = std::array<std::uint8_t, REPORT_BYTES>;
using KeyLayer = std::vector<KeyCode>;
using MacroRecord = std::vector<std::uint8_t>;
using ConfigImage = std::vector<std::uint8_t>;
using LockCodeBytes = std::array<std::uint8_t, 8>;

// The one lock code the editor ever sends: all bits set, as blank flash reads.
inline constexpr LockCodeBytes BLANK_LOCK_CODE = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct HidInterface {
    std::u16string ProductString;
    HidCaps Caps;
    HidHandle ReadHandle = HID_HANDLE_NULL;
    HidHandle WriteHandle = HID_HANDLE_NULL;
};

struct UsbDeviceInfo {
    std::uint8_t OpenedWithoutAccess = 0;
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
    std::array<char16_t, 32> InterfaceName = {};
    std::array<HidInterface, INTERFACE_RECORD_COUNT> Interfaces = {};
};

class CUsbDevice {
public:
    CUsbDevice();                               // the system's HID interfaces
    explicit CUsbDevice(HidPlatform& platform);  // another platform (the tests' stand-ins)
    CUsbDevice(const CUsbDevice&) = delete;
    CUsbDevice& operator=(const CUsbDevice&) = delete;

    UsbDeviceInfo UsbInfo;
    LockCodeBytes LockCode;
    std::array<KeyLayer, LAYER_COUNT> Layers;
    std::array<MacroRecord, MACRO_COUNT> Macros;
    ConfigImage Image;

    // Image and parts.
    void ClearImage();
    void ClearLayers();
    void ClearMacros();
    void BuildImage();
    void LoadLayersFromImage();
    void LoadMacrosFromImage();
    // Takes image as the Image when it holds exactly IMAGE_BYTES bytes; false, and the Image as it
    // was, otherwise.
    bool SetImage(std::vector<std::uint8_t> image);

    // Discovery.
    int OpenDevice();
    int CloseDevice();
    std::u16string GetProductString(HidHandle handle);

    // Exchanges on IF_CONFIG.
    std::uint32_t ReadReport(HidHandle handle, std::uint8_t* buffer, std::uint8_t* count);
    int ReadImage();
    int ReadDeviceInfo(std::uint8_t* buffer);
    int EraseDevice(std::uint8_t* buffer);
    // One exchange of `command` (MakeRequest's request) into a buffer of REPORT_BYTES: on
    // XFER_OK the bytes that the reply delivered are copied over its start, its other bytes keep
    // what they held; on any other result it is not touched. Returns an ExchangeResult.
    int ExchangeInto(std::uint8_t command, std::uint8_t* buffer);

    // A request of `command`: block number for the two block commands, LockCode for all but
    // CMD_GET_INFO, the block's 32 image bytes for CMD_WRITE_BLOCK; every other byte 0.
    ConfigReport MakeRequest(std::uint8_t command, std::uint8_t block = 0) const;

    // One exchange on IF_CONFIG, the steps every request follows: the request is written on
    // the WriteHandle, one reply read on the ReadHandle into `reply` (cleared first; `count`
    // bytes delivered). After an exchange whose reply did not come in time, the next one first
    // waits for that reply, up to one more REPLY_TIMEOUT_MS, and drops it, also where the
    // reply owed before that never came. Returns an ExchangeResult.
    int Exchange(const ConfigReport& request, ConfigReport& reply, std::uint8_t& count);

    // The platform this object talks to (the device-information dialog asks it for attributes).
    HidPlatform& Platform() const { return *Hid; }

private:
    HidPlatform* Hid;
    // The keyboard works off its requests in order: a reply that its exchange gave up on comes,
    // if at all, before the reply to the next request. Until this time, one more limit after
    // the one it missed, it is still awaited.
    std::optional<std::chrono::steady_clock::time_point> OwedReplyUntil;
    void DropOwedReply(HidHandle readHandle);
    void CloseIfOpen(HidHandle& handle);
    std::uint16_t ReportLength(HidHandle handle);
};

// The keyboard held open for one command: made, it opens the keyboard (OpenDevice); gone, it
// closes it (CloseDevice), so every way out of the command closes it, after whatever the command
// showed on its way out. Close closes it earlier, once: the guard then closes nothing more. It
// closes also when no keyboard was found, as a discovery that found part of one opened that part.
class OpenedDevice {
public:
    explicit OpenedDevice(CUsbDevice& device)
        : Device(device)
        , Keyboards(device.OpenDevice())
    {
    }
    ~OpenedDevice() { Close(); }
    OpenedDevice(const OpenedDevice&) = delete;
    OpenedDevice& operator=(const OpenedDevice&) = delete;

    // At least one keyboard was found.
    bool Found() const { return Keyboards >= 1; }

    void Close()
    {
        if (Open) {
            Open = false;
            Device.CloseDevice();
        }
    }

private:
    CUsbDevice& Device;
    int Keyboards;
    bool Open = true;
};
