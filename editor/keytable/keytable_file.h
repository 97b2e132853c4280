#pragma once
// The Keytable file: a whole configuration (custom bytes, lock keys, pointing-device settings and
// the configuration image) as UTF-16LE text of upper-case hexadecimal lines, without byte-order
// mark, one line feed per line. Lines beginning with "#" are comments; every other line, an empty
// one too, is a data line, numbered from 1:
//   1 "FFFFFFFFFFFFFFFF" (not read)   2 the 16 custom bytes   3 the lock-keys byte
//   4 the 16 pointing-device bytes    5, 6, 7 fixed (not read) 8 on: the image, 32 bytes a line
// A file is read whole or not at all: a record comes back only with a complete image.

#include "device/usb_device.h"
#include "keytable/lock_keys.h"
#include "keytable/mouse_settings.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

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

// The file holder of a save. It looks at the path first and then writes one of three ways:
// - no file there yet: the file is created exclusively, so that a link planted at the name in
//   between is never followed, and a failed save leaves no file;
// - a regular file with one link that the user owns, and whose group, mode and extended
//   attributes a new file can carry: a new file renamed over it, so that a failed save leaves the
//   old file whole;
// - anything else, and where the rename or the new file's attributes are refused: the file itself
//   is written in place, so that its other links, its owner, group and attributes and a sticky
//   folder's rules hold.
class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    QSaveFile File;  // the new file, when the old one is replaced
    int IsOpen = 0;  // 1 while File, or the file written in place or created, is open for writing
    QString Path;

    // Opens the file at Path for writing and returns IsOpen.
    int OpenForWrite();
    // Writes bytes when IsOpen is 1; a write that does not arrive whole fails the save.
    void Write(const QByteArray& bytes);
    // Finishes the file: puts the new one in place of the old, or closes the one written in place
    // or created; false when anything written did not arrive.
    bool Close();

private:
    enum class Way { Replace, InPlace, Create };

    bool OpenNew(int flags);
    bool OpenInPlace();
    bool WriteInPlace();
    bool CarryOver();
    bool CloseDescriptor();
    bool StillTheOld() const;
    void DropReplacement();
    void DropNew();

    Way How = Way::Replace;
    int Fd = -1;           // the descriptor of the file written in place or created, else -1
    bool Failed = false;   // a write did not arrive whole
    struct stat Old {};    // the file to be replaced, as the save found it
    struct stat Made {};   // the file created, once it is open
    QByteArray Written;    // what went into File, for the file itself when the new one cannot serve
    QString Replaced;      // the name that File's new file is renamed over, as the kernel resolves Path
};

// Writes record to the file at path; false when the file could not be written (then a file that
// was to be replaced is as it was, and a file that was to be created is not there; one written in
// place may have lost its old content).
bool SaveKeytableFile(const QString& path, const KeytableRecord& record);

// Opens a regular file for reading. What path names is looked at first and anything but a regular
// file is refused without being opened, since an open alone can act (wake a writer that waits on a
// named pipe, reset a board on a serial port, rewind a tape); so is a file of the kernel's own file
// systems (/proc, /sys), which a read can empty. The file looked at is the file opened, even when
// the name is given to another file in between. The descriptor, with the file's status, or -1 with
// errno set: a folder is refused with EISDIR, anything else that is refused with EINVAL.
int OpenForReading(const QString& path, struct stat& status);

// Reads the file at path; nothing when it cannot be opened or read, is no regular file, or
// ReadKeytable refuses it.
std::optional<KeytableRecord> LoadKeytableFile(const QString& path);

// Called, when set, right after a save or an open has looked at what its path names and before it
// uses the path: lets a test change what the path names at that very step. Never set by the program.
inline std::function<void(const QString& path)> AfterLookingAtPath;
