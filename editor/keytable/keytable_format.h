#pragma once
// The Keytable file format: a whole configuration (custom bytes, lock keys, pointing-device
// settings and the configuration image) as UTF-16LE text of upper-case hexadecimal lines, without
// byte-order mark, one line feed per line. Lines beginning with "#" are comments; every other
// line, an empty one too, is a data line, numbered from 1:
//   1 "FFFFFFFFFFFFFFFF" (not read)   2 the 16 custom bytes   3 the lock-keys byte
//   4 the 16 pointing-device bytes    5, 6, 7 fixed (not read) 8 on: the image, 32 bytes a line
// A file is read whole or not at all: a record comes back only with a complete image.

#include "device/usb_device.h"
#include "keytable/lock_keys.h"
#include "keytable/mouse_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr qsizetype KEYTABLE_FILE_BYTES = 32518;     // every file the writer makes
inline constexpr qsizetype KEYTABLE_MAX_BYTES = 1 << 20;     // a larger file is not read

// The values a Keytable file carries, in the form the pages' controls hold them.
struct KeytableRecord {
    // The texts of the 16 custom-byte edits. Written as base-16 numbers (low eight bits, an empty
    // text gives 00); read back as two upper-case digits each.
    std::array<QString, CUSTOM_BYTE_COUNT> CustomByteTexts;
    // The selected indices of the FN1 and FN2 lock-key lists: -1 for no selection when written
    // (that half of the byte becomes 0xF); 0 to 15 when read (6 to 15 select no item).
    int Fn1LockKey = 0;
    int Fn2LockKey = 0;
    MouseSettings Mouse;
    // The configuration image; exactly IMAGE_BYTES when read, and when written.
    ConfigImage Image = ConfigImage(IMAGE_BYTES, 0xFF);
};

// Turns a text of hexadecimal digits into bytes, two characters a byte: an odd-length text gets a
// "0" in front, each pair is read as a base-16 number and gives its low eight bits. Nothing is
// rejected: a pair without a hexadecimal digit gives 0x00.
std::vector<std::uint8_t> HexToBytes(QStringView text);

// The file's bytes for record (KEYTABLE_FILE_BYTES of them). Each custom-byte text goes to the
// debugger output as it is read.
QByteArray WriteKeytable(const KeytableRecord& record);

// The record a file's bytes give, or nothing when the file is larger than KEYTABLE_MAX_BYTES or
// its image lines do not come to exactly IMAGE_BYTES.
std::optional<KeytableRecord> ReadKeytable(const QByteArray& bytes);
