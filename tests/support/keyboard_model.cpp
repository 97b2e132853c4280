/*
 * Models how the keyboard answers configuration requests. The constructor starts with erased
 * flash, one interface per product string, and counting patterns in the custom and mouse bytes.
 * HandleRequest logs each request before anything else, so the fault switches and Unplugged count
 * by its 0-based position in Requests. It then builds a zero-filled reply that echoes the command,
 * fills it per command, and applies the short, late and overdue switches last.
 */
#include "tests/support/keyboard_model.h"

#include <algorithm>

KeyboardModel::KeyboardModel() : Flash(IMAGE_BYTES, 0xFF)
{
    for (std::u16string_view name : InterfaceProductStrings)
        Interfaces.push_back(ModelInterface{std::u16string(name)});
    for (std::size_t i = 0; i < CustomBytes.size(); ++i)
        CustomBytes[i] = static_cast<std::uint8_t>(0xC0 + i);
    for (std::size_t i = 0; i < MouseSettings.size(); ++i)
        MouseSettings[i] = static_cast<std::uint8_t>(0x10 + i);
    // CMD_GET_MOUSE copies only 15 bytes, so this last byte never reaches a reply.
    MouseSettings[15] = 0xFF;
}

bool KeyboardModel::Unplugged() const
{
    // With UnplugAfter 3, the keyboard is gone once three requests are logged; -1 means never.
    return UnplugAfter >= 0 && Requests.size() >= static_cast<std::size_t>(UnplugAfter);
}

std::vector<std::uint8_t> KeyboardModel::Block(std::size_t block) const
{
    // The block index is not checked here; HandleRequest checks block < BLOCK_COUNT first.
    const auto begin = Flash.begin() + static_cast<std::ptrdiff_t>(BLOCK_BYTES * block);
    return {begin, begin + BLOCK_BYTES};
}

std::optional<ModelReply> KeyboardModel::HandleRequest(const std::uint8_t* report, std::size_t length)
{
    ConfigReport request{};
    // A shorter request is zero-padded and a longer one cut to the report size.
    std::copy_n(report, std::min(length, request.size()), request.begin());
    Requests.push_back(request);
    const int index = static_cast<int>(Requests.size()) - 1;
    // A request left unanswered still stays in Requests and counts toward later indices.
    if ((NoReplyFrom >= 0 && index >= NoReplyFrom) || NoReplyAt.contains(index))
        return std::nullopt;

    ModelReply reply;
    reply.Bytes.assign(REPORT_BYTES, 0);
    auto& r = reply.Bytes;
    const std::uint8_t command = request[REPORT_COMMAND];
    const std::size_t block = request[REPORT_BLOCK_NUMBER];
    r[REPORT_COMMAND] = command;

    switch (command) {
    case CMD_GET_INFO: {
        std::copy(CustomBytes.begin(), CustomBytes.end(), r.begin() + INFO_CUSTOM_BYTES);
        const std::uint16_t status = LockStatus.value_or(Locked ? 0x0000 : 0xFFFF);
        r[INFO_LOCK_STATUS] = static_cast<std::uint8_t>(status >> 8);
        r[INFO_LOCK_STATUS + 1] = static_cast<std::uint8_t>(status & 0xFF);
        r[INFO_ERASE_COUNT] = static_cast<std::uint8_t>(EraseCount & 0xFF);
        r[INFO_ERASE_COUNT + 1] = static_cast<std::uint8_t>(EraseCount >> 8);
        // The serial goes low byte first: 0x12345678 becomes 78 56 34 12.
        for (int i = 0; i < 4; ++i)
            r[INFO_SERIAL_NUMBER + i] = static_cast<std::uint8_t>(SerialNumber >> (8 * i));
        break;
    }
    case CMD_READ_BLOCK:
        // An out-of-range block gets a reply whose data stays all zero.
        if (block < BLOCK_COUNT) {
            const auto data = Block(block);
            std::copy(data.begin(), data.end(), r.begin() + REPLY_DATA);
        }
        break;
    case CMD_WRITE_BLOCK:
        if (block < BLOCK_COUNT && !Locked)
            std::copy_n(request.begin() + REPORT_BLOCK_DATA, BLOCK_BYTES,
                        Flash.begin() + static_cast<std::ptrdiff_t>(BLOCK_BYTES * block));
        break;
    case CMD_ERASE: {
        // RefuseErase takes precedence over Locked.
        const std::uint8_t reason = RefuseErase ? RefuseErase : Locked ? ERASE_ERROR_LOCKED : 0;
        if (reason) {
            r[ERASE_STATUS] = 1;
            r[ERASE_ERROR_CODE] = reason;
        } else {
            std::fill(Flash.begin(), Flash.end(), 0xFF);
            ++EraseCount;
        }
        break;
    }
    case CMD_GET_LOCK_KEYS:
        r[REPLY_DATA] = LockKeys;
        break;
    case CMD_GET_MOUSE:
        std::copy_n(MouseSettings.begin(), 15, r.begin() + REPLY_DATA);
        break;
    default:
        break;
    }

    // A ShortReply of the full size or more leaves the reply whole.
    if (ShortReply > 0 && ShortReply < r.size() && (ShortReplyAt < 0 || index == ShortReplyAt))
        r.resize(ShortReply);
    reply.Late = index == LateReplyAt;
    if (const auto overdue = OverdueReplies.find(index); overdue != OverdueReplies.end())
        reply.Delay = std::chrono::milliseconds(REPLY_TIMEOUT_MS) + overdue->second;
    return reply;
}
