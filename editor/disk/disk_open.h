#pragma once
// The open of a file on disk that looks at a name before it reads what the name holds.

#include <QByteArray>
#include <QString>

#include <optional>

#include <cerrno>

#include <sys/stat.h>

// The errno of an open that refuses what is no regular file of stored bytes.
inline constexpr int NOT_A_REGULAR_FILE = EINVAL;

// Opens a regular file for reading. What path names is looked at first and anything but a regular
// file is refused without being opened, since an open alone can act (wake a writer that waits on a
// named pipe, reset a board on a serial port, rewind a tape); so is a file of the kernel's own file
// systems (/proc, /sys, cgroup and the like), which a read can empty. The file looked at is the file opened, even when
// the name is given to another file in between (where /proc is not mounted, the name is opened
// and taken only when it shows the file that was looked at). The descriptor, with the file's
// status, or -1 with errno set: a folder is refused with EISDIR, anything else that is refused with
// NOT_A_REGULAR_FILE.
int OpenForReading(const QString& path, struct stat& status);

// The bytes of the regular file at path, as OpenForReading opens it, up to maxBytes and one byte
// more (enough to know that a file is too large); nothing when it cannot be opened or read. When
// openError is given, it gets OpenForReading's errno when the file cannot be opened, else 0.
std::optional<QByteArray> ReadRegularFile(const QString& path, qsizetype maxBytes, int* openError = nullptr);
