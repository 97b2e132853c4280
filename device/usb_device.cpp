#include "device/usb_device.h"

#include <algorithm>

const std::array<std::u16string_view, KEYBOARD_INTERFACE_COUNT> InterfaceProductStrings = {
    u"Keyboard",
    u"MediaControls",
    u"ConfigInterface",
    u"VivErudadi Mouse",
    u"VivErudadi GPIO",
    u"VivErudadi FastIIC",
};

namespace {

constexpr std::size_t PRODUCT_STRING_CHARS = 255;

void ResetLayer(KeyLayer& layer)
{
    layer.assign(LAYER_ENTRIES, KEYCODE_NONE);
}

}  // namespace

CUsbDevice::CUsbDevice() : CUsbDevice(SystemHidPlatform()) {}

CUsbDevice::CUsbDevice(HidPlatform& platform) : UsbInfo(), LockCode(BLANK_LOCK_CODE), Hid(&platform)
{
    ClearImage();
    ClearLayers();
    ClearMacros();
}

void CUsbDevice::ClearImage()
{
    Image.assign(IMAGE_BYTES, 0xFF);
}

void CUsbDevice::ClearLayers()
{
    for (auto& layer : Layers)
        ResetLayer(layer);
}

void CUsbDevice::ClearMacros()
{
    for (auto& macro : Macros)
        macro.assign(MACRO_BYTES, 0xFF);
}

void CUsbDevice::BuildImage()
{
    std::size_t p = 0;
    for (const auto& layer : Layers) {
        for (std::uint16_t entry : layer) {
            Image[p] = static_cast<std::uint8_t>(entry & 0xFF);
            Image[p + 1] = static_cast<std::uint8_t>(entry >> 8);
            p += 2;
        }
    }
    for (const auto& macro : Macros)
        for (std::uint8_t byte : macro)
            Image[p++] = byte;
}

void CUsbDevice::LoadLayersFromImage()
{
    std::size_t p = 0;
    for (auto& layer : Layers) {
        ResetLayer(layer);
        for (std::size_t i = 0; i < LAYER_ENTRIES; ++i, p += 2)
            layer[i] = static_cast<std::uint16_t>(Image[p] + 256 * Image[p + 1]);
    }
}

void CUsbDevice::LoadMacrosFromImage()
{
    for (std::size_t m = 0; m < MACRO_COUNT; ++m)
        for (std::size_t k = 0; k < MACRO_BYTES; ++k)
            Macros[m][k] = Image[MACRO_IMAGE_OFFSET + MACRO_BYTES * m + k];
}

bool CUsbDevice::SetImage(std::vector<std::uint8_t> image)
{
    if (image.size() != IMAGE_BYTES)
        return false;
    Image = std::move(image);
    return true;
}

// Discovery. Every handle opened here ends in a record and is closed by CloseDevice, or is
// closed at once when a later interface takes its record's place.
int CUsbDevice::OpenDevice()
{
    // Handles a discovery before this one left open (no CloseDevice in between) are closed
    // here rather than forgotten.
    for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
        CloseIfOpen(UsbInfo.Interfaces[i].ReadHandle);
        CloseIfOpen(UsbInfo.Interfaces[i].WriteHandle);
        UsbInfo.Interfaces[i].ReadHandle = HID_HANDLE_INVALID;
        UsbInfo.Interfaces[i].WriteHandle = HID_HANDLE_INVALID;
    }
    UsbInfo.VendorId = 0;
    UsbInfo.ProductId = 0;
    UsbInfo.OpenedWithoutAccess = 0;
    UsbInfo.InterfaceName.fill(0);
    std::copy(InterfaceProductStrings[IF_CONFIG].begin(), InterfaceProductStrings[IF_CONFIG].end(),
              UsbInfo.InterfaceName.begin());

    int count = 0;

    const auto paths = Hid->ListInterfaces();
    if (!paths)
        return 0;

    for (const std::string& path : *paths) {
        HidAccess access = HidAccess::ReadWrite;
        HidHandle probe = Hid->Open(path, HidAccess::ReadWrite);
        if (!IsOpenHandle(probe)) {
            access = HidAccess::QueryOnly;
            probe = Hid->Open(path, HidAccess::QueryOnly);
            if (!IsOpenHandle(probe))
                continue;
        }

        HidAttributes attributes;
        if (!Hid->GetAttributes(probe, attributes) || attributes.VendorId != K4M_VENDOR_ID
            || attributes.ProductId != K4M_PRODUCT_ID) {
            Hid->Close(probe);
            continue;
        }

        HidHandle writeHandle = Hid->Open(path, access);
        HidHandle readHandle = Hid->Open(path, access);

        // An interface whose name is none of the six (or cannot be read) is not filed: in the
        // record of the interface before it, it would take that interface's place.
        const std::u16string productString = GetProductString(writeHandle);
        const auto known = std::find(InterfaceProductStrings.begin(), InterfaceProductStrings.end(), productString);
        if (known == InterfaceProductStrings.end()) {
            CloseIfOpen(writeHandle);
            CloseIfOpen(readHandle);
            Hid->Close(probe);
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(known - InterfaceProductStrings.begin());

        HidInterface& record = UsbInfo.Interfaces[index];
        CloseIfOpen(record.WriteHandle);
        CloseIfOpen(record.ReadHandle);
        record.WriteHandle = writeHandle;
        record.ReadHandle = readHandle;
        record.Caps = HidCaps();
        if (IsOpenHandle(writeHandle)) {
            HidCaps caps;
            if (Hid->GetCaps(writeHandle, caps))
                record.Caps = caps;
        }
        record.ProductString = productString;

        UsbInfo.VendorId = K4M_VENDOR_ID;
        UsbInfo.ProductId = K4M_PRODUCT_ID;
        UsbInfo.OpenedWithoutAccess = access == HidAccess::QueryOnly ? 1 : 0;
        ++count;

        Hid->Close(probe);
    }
    return count / static_cast<int>(KEYBOARD_INTERFACE_COUNT);
}

int CUsbDevice::CloseDevice()
{
    for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
        CloseIfOpen(UsbInfo.Interfaces[i].ReadHandle);
        CloseIfOpen(UsbInfo.Interfaces[i].WriteHandle);
    }
    return 0;
}

void CUsbDevice::CloseIfOpen(HidHandle& handle)
{
    if (IsOpenHandle(handle)) {
        Hid->Close(handle);
        // The record keeps no handle that is closed already, so a second close cannot hit
        // a descriptor that was handed out again.
        handle = HID_HANDLE_INVALID;
    }
}

std::u16string CUsbDevice::GetProductString(HidHandle handle)
{
    if (!IsOpenHandle(handle))
        return {};
    std::u16string text;
    if (!Hid->GetProductString(handle, text))
        return {};
    const auto end = text.find(u'\0');
    if (end != std::u16string::npos)
        text.resize(end);
    if (text.size() > PRODUCT_STRING_CHARS)
        text.resize(PRODUCT_STRING_CHARS);
    return text;
}

std::uint16_t CUsbDevice::ReportLength(HidHandle handle)
{
    HidCaps caps;
    if (!IsOpenHandle(handle) || !Hid->GetCaps(handle, caps))
        return 0;
    return caps.OutputReportByteLength;
}

std::uint32_t CUsbDevice::ReadReport(HidHandle handle, std::uint8_t* buffer, std::uint8_t* count)
{
    if (handle == HID_HANDLE_INVALID || buffer == nullptr)
        return HIDREAD_BAD_HANDLE;
    if (count == nullptr)
        return HIDREAD_NO_LENGTH;

    if (handle == HID_HANDLE_NULL) {
        *count = 0;
        return HIDREAD_FAILED;
    }

    const std::size_t length = std::min<std::size_t>(ReportLength(handle), REPORT_BYTES);
    std::size_t got = 0;
    const HidReadResult result =
        Hid->Read(handle, buffer, length, got, std::chrono::milliseconds(REPLY_TIMEOUT_MS));
    switch (result) {
    case HidReadResult::Ok:
        *count = static_cast<std::uint8_t>(std::min(got, length));
        return HIDREAD_OK;
    case HidReadResult::Timeout:
        *count = 0;
        return HIDREAD_TIMEOUT;
    case HidReadResult::EndOfFile:
        *count = 0;
        return HIDREAD_EOF;
    case HidReadResult::Failed:
        break;
    }
    *count = 0;
    return HIDREAD_FAILED;
}

ConfigReport CUsbDevice::MakeRequest(std::uint8_t command, std::uint8_t block) const
{
    ConfigReport request{};
    request[REPORT_COMMAND] = command;
    if (command == CMD_READ_BLOCK || command == CMD_WRITE_BLOCK)
        request[REPORT_BLOCK_NUMBER] = block;
    if (command != CMD_GET_INFO)
        std::copy(LockCode.begin(), LockCode.end(), request.begin() + REPORT_LOCK_CODE);
    if (command == CMD_WRITE_BLOCK && block < BLOCK_COUNT)
        std::copy_n(Image.begin() + static_cast<std::ptrdiff_t>(BLOCK_BYTES * block), BLOCK_BYTES,
                    request.begin() + REPORT_BLOCK_DATA);
    return request;
}

int CUsbDevice::Exchange(const ConfigReport& request, ConfigReport& reply, std::uint8_t& count)
{
    // No handle (invalid after a discovery, null before the first): nothing can be sent.
    const HidInterface& config = UsbInfo.Interfaces[IF_CONFIG];
    if (!IsOpenHandle(config.WriteHandle))
        return XFER_SEND_FAILED;

    // A reply that came after its reader gave up, or is still on its way, must not pass for the
    // reply to this request.
    if (IsOpenHandle(config.ReadHandle)) {
        DropOwedReply(config.ReadHandle);
        Hid->DiscardInput(config.ReadHandle);
    }

    const std::uint16_t length = ReportLength(config.WriteHandle);
    if (!Hid->Write(config.WriteHandle, request.data(), std::min<std::size_t>(length, REPORT_BYTES)))
        return XFER_SEND_FAILED;

    reply.fill(0);
    count = 0;
    const std::uint32_t read = ReadReport(config.ReadHandle, reply.data(), &count);
    // Owed also where the reply owed before never came: a keyboard that dropped one request
    // may still answer this one late, and that reply must not pass for the next one's.
    if (read == HIDREAD_TIMEOUT)
        OwedReplyUntil = Hid->Now() + std::chrono::milliseconds(REPLY_TIMEOUT_MS);
    if (read != HIDREAD_OK)
        return XFER_NO_REPLY;
    return XFER_OK;
}

// The reply owed is the first report to come: it is read and dropped, without a look at its
// bytes; one that does not come in that time is owed no longer. A new discovery in between
// changes nothing: the new read handle gets it.
void CUsbDevice::DropOwedReply(HidHandle readHandle)
{
    if (!OwedReplyUntil)
        return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*OwedReplyUntil - Hid->Now());
    OwedReplyUntil.reset();
    if (left.count() <= 0)
        return;  // whatever came in the meantime waits on the handle and is discarded
    std::uint8_t late[REPORT_BYTES];
    std::size_t got = 0;
    Hid->Read(readHandle, late, sizeof late, got, left);
}

int CUsbDevice::ReadImage()
{
    for (std::size_t block = 0; block < BLOCK_COUNT; ++block) {
        ConfigReport reply;
        std::uint8_t count = 0;
        const int result = Exchange(MakeRequest(CMD_READ_BLOCK, static_cast<std::uint8_t>(block)), reply, count);
        if (result != XFER_OK)
            return result;
        std::copy_n(reply.begin() + REPLY_DATA, BLOCK_BYTES, Image.begin() + BLOCK_BYTES * block);
    }
    return XFER_OK;
}

// One exchange whose delivered reply bytes go to the caller's buffer; on failure, and in the
// positions after the delivered ones, the buffer keeps what it held.
int CUsbDevice::ExchangeInto(std::uint8_t command, std::uint8_t* buffer)
{
    ConfigReport reply;
    std::uint8_t count = 0;
    const int result = Exchange(MakeRequest(command), reply, count);
    if (result == XFER_OK)
        std::copy_n(reply.begin(), std::min<std::size_t>(count, REPORT_BYTES), buffer);
    return result;
}

int CUsbDevice::ReadDeviceInfo(std::uint8_t* buffer)
{
    return ExchangeInto(CMD_GET_INFO, buffer);
}

int CUsbDevice::EraseDevice(std::uint8_t* buffer)
{
    return ExchangeInto(CMD_ERASE, buffer);
}
