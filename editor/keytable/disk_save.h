#pragma once
// The save of a file on disk, whatever it holds: it creates, replaces or writes in place.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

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
    enum class Way { Replace, InPlace, Create, CreateThroughLink };
    // What opening a new file to replace the old one gave.
    enum class Replacement { Opened, Failed, WriteInPlace };

    std::optional<Way> Look();
    bool OpenNew();
    bool OpenInPlace();
    Replacement OpenReplacement();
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
