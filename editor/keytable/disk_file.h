#pragma once
// A file on disk, whatever it holds: the save that creates, replaces or writes it in place, and the
// open that looks at a name before it reads what the name holds.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <optional>

#include <sys/stat.h>

// The file holder of a save. It looks at the path first and then writes one of three ways:
// - no file there yet: the file is created exclusively, so that a link planted at the name in
//   between is never followed, and a failed save leaves no file;
// - a regular file with one link that the user owns, in a folder where the user may make a new
//   file, and not mounted at its name: a new file, given the old one's group, mode and extended
//   attributes before its first byte, renamed over it, so that a failed save (a write, the flush
//   to the disk, the close or the rename) leaves the old file whole;
// - anything else, and where the new file cannot carry the old one's owner, group, mode or
//   attributes (only what it does not have already is changed on it): the
//   file itself is written in place, so that its other links, its owner, group and attributes and
//   a sticky folder's rules hold.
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

    bool FindReplaced();
    bool OpenNew(bool throughLink);
    bool OpenInPlace();
    bool OpenReplacement();
    bool CarryOver();
    bool CloseDescriptor();
    bool StillTheOld() const;
    void DropReplacement();
    void DropNew();

    Way How = Way::Replace;
    int Fd = -1;           // the descriptor of the file written in place or created, else -1
    bool Failed = false;   // a write did not arrive whole
    struct stat Old {};    // the file to be replaced or written in place, as the save found it
    struct stat Made {};   // the file created, once it is open
    QByteArray Replaced;   // the name that File's new file is renamed over, as the kernel resolves
                           // Path: bytes, as the kernel gives them
};

// Opens a regular file for reading. What path names is looked at first and anything but a regular
// file is refused without being opened, since an open alone can act (wake a writer that waits on a
// named pipe, reset a board on a serial port, rewind a tape); so is a file of the kernel's own file
// systems (/proc, /sys), which a read can empty. The file looked at is the file opened, even when
// the name is given to another file in between (where /proc is not mounted, the name is opened
// and taken only when it shows the file that was looked at). The descriptor, with the file's status, or -1 with
// errno set: a folder is refused with EISDIR, anything else that is refused with EINVAL.
int OpenForReading(const QString& path, struct stat& status);

// The bytes of the regular file at path, as OpenForReading opens it, up to maxBytes and one byte
// more (enough to know that a file is too large); nothing when it cannot be opened or read. When
// openError is given, it gets OpenForReading's errno when the file cannot be opened, else 0.
std::optional<QByteArray> ReadRegularFile(const QString& path, qsizetype maxBytes, int* openError = nullptr);

// Called, when set, right after a save or an open has looked at what its path names and before it
// uses the path: lets a test change what the path names at that very step. Never set by the program.
inline std::function<void(const QString& path)> AfterLookingAtPath;
