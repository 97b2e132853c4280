#pragma once
// The save of a file on disk, whatever it holds: it creates, replaces or writes in place.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <optional>

#include <sys/stat.h>

// The file holder of a save. It looks once at what Path names, chooses from what it finds one way
// to write, and writes that way. These are its rules, all of them:
//
//   What Path names when the save looks                                  Way
//   -------------------------------------------------------------------  -----------------------
//   nothing                                                              create
//   a symbolic link to a name without a file                             create through the link
//   a regular file that the user may not write (mode 444), the user's    refused: the save fails
//     own too, as desktop editors refuse it (a QSaveFile would not       before it opens or makes
//     replace it)                                                        anything
//   the user's own regular file, by the owner that the disk shows (on a  replace
//     disk that shows every file with the user as its one fixed owner,
//     every file there), with one link, not mounted at its name, in a
//     folder where the user may make a new file, with a name (as the
//     kernel resolves links) that is UTF-8 and leaves room for the new
//     file's (the name and Qt's 7 bytes ".XXXXXX") within the folder's
//     longest name, of a group that a new file there can be given (the
//     user's own, the folder's where it gives new files its group, one
//     that the user is in; any, for root)
//   anything else: another user's file (on a disk that shows every       in place
//     file with one fixed owner that is another user, every file
//     there), a file with more than one link, a device or a pipe, a
//     file mounted at its name, a file in a folder where the user may
//     not make a new file, a file whose name reached through a link is
//     not UTF-8 (a QSaveFile cannot be given it), a name of 249 bytes or
//     more where the folder takes 255, a file of a group that the user
//     is not in (looked at here, so that a disk out of inodes, which has
//     no new file to find it out with, still gets the write in place)
//
// A replace becomes a write in place, before its first byte, where the disk refuses the new file
// with EACCES or EPERM although the folder's mode allows it (sshfs, cifs with noperm: the server
// checks), and where the new file cannot be given what it does not have already of the old one's
// owner, group, mode and extended attributes (an attribute only root may set, an owner the user
// may not give: through sshfs a new file belongs to the server's login user; a group that the disk
// refuses all the same). What the new file has already is not changed, so a disk that shows one
// mode and refuses every change of mode (FAT through FUSE) still gets its replace. Any other
// failure of a replace is a failed save.
//
// The ways:
// - create: the file is made exclusively, so that a link or a file put at the name since the look
//   is never followed or written; the file made is the save's own whatever owner the disk shows,
//   and a failed save removes it, as long as the name still gives it. Through a link to a name
//   without a file the kernel follows the link, with its rules for links in sticky folders, and
//   the file it opens must be a new, empty file of the user's, else it is left as it is (on a
//   disk that shows every file with one fixed owner, the file that the save made there too);
// - replace: a new file beside the old one is given the old one's owner, group, mode and extended
//   attributes, and no others, before its first byte (a disk without unnamed temporary files
//   shows it in the folder while it is written), and is renamed over the old one as long as the
//   name still gives the file that was looked at; whatever fails (a write, the flush to the disk,
//   the close, the rename, the name given to another file) drops the new file, and the old one
//   stays byte for byte;
// - in place: the file itself is opened, without creating it and without waiting (a pipe that
//   nobody reads is an error), written over from its start only once it shows to be the file that
//   was looked at, and then, a regular file, cut to the new length through that same descriptor
//   (a pipe or a device is not cut), so that its inode, other links, owner, group, mode and
//   attributes and a sticky folder's rules hold, and a disk that refuses writes into a file once
//   it is cut (FAT through fusefat) gets the whole file; a failed save leaves the new bytes
//   written so far and the old bytes after them.
// Every write's count is checked, and so are the flush to the disk and the close: a write that
// does not arrive whole, or data that the disk took but could not store, fails the save.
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
    bool CutToWritten();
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
