#include "disk/disk_carry_over.h"

#include <QList>

#include <cerrno>
#include <optional>

#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A list of extended attributes or one attribute's value, as query gives it: query(nullptr, 0) gives
// the size, query(buffer, size) fills it. Nothing when it cannot be read; a file system without
// extended attributes has none.
template <typename Query>
std::optional<QByteArray> AttributeBytes(Query query)
{
    for (;;) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        QByteArray bytes(size, '\0');
        const ssize_t got = query(bytes.data(), std::size_t(size));
        if (got >= 0) {
            bytes.truncate(got);
            return bytes;
        }
        // ERANGE: it has grown since its size was asked, so it is asked again.
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of the extended attributes of the file at path when fd is -1, else of fd's file.
std::optional<QList<QByteArray>> AttributeNames(const char* path, int fd)
{
    const std::optional<QByteArray> names = AttributeBytes([path, fd](char* buffer, std::size_t size) {
        return fd < 0 ? ::listxattr(path, buffer, size) : ::flistxattr(fd, buffer, size);
    });
    if (!names)
        return std::nullopt;
    QList<QByteArray> list = names->split('\0');
    list.removeAll(QByteArray());
    return list;
}

// Gives the file open at to the extended attributes of the file at from, with their values, and
// removes those that it has and that file has not (an access list inherited from the folder, say).
// 0, else the errno of the call that failed.
int CopyAttributes(const char* from, int to)
{
    const std::optional<QList<QByteArray>> names = AttributeNames(from, -1);
    if (!names)
        return errno;
    const std::optional<QList<QByteArray>> present = AttributeNames(nullptr, to);
    if (!present)
        return errno;
    for (const QByteArray& name : *present) {
        if (!names->contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return errno;
    }
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = AttributeBytes([from, &name](char* buffer, std::size_t size) {
            return ::getxattr(from, name.constData(), buffer, size);
        });
        if (!value)
            return errno;
        if (::fsetxattr(to, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            return errno;
    }
    return 0;
}

// What a call that failed with error says of the carry-over: a refusal of what was asked (not
// permitted, or not taken by this disk or for this file), else a failing disk, such as one full
// (ENOSPC, EDQUOT) or failing (EIO), which a write in place would meet as well.
CarriedOver Ending(int error)
{
    switch (error) {
    case EPERM:
    case EACCES:
    case EINVAL:
    case ENOTSUP:
    case ENOSYS:
    case E2BIG:
        return CarriedOver::Refused;
    default:
        return CarriedOver::Failed;
    }
}

}  // namespace

CarriedOver CarryOver(int fd, const struct stat& old, const QByteArray& oldName)
{
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return CarriedOver::Failed;
    const uid_t owner = now.st_uid != old.st_uid ? old.st_uid : uid_t(-1);
    const gid_t group = now.st_gid != old.st_gid ? old.st_gid : gid_t(-1);
    // A change of owner or group may clear the set-id bits: the mode is looked at after it.
    if (owner != uid_t(-1) || group != gid_t(-1)) {
        if (::fchown(fd, owner, group) != 0)
            return Ending(errno);
        if (::fstat(fd, &now) != 0)
            return CarriedOver::Failed;
    }
    // The owner as the disk shows it, which need not be the one asked for.
    if (now.st_uid != old.st_uid)
        return CarriedOver::Refused;
    if ((now.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return Ending(errno);
    const int error = CopyAttributes(oldName.constData(), fd);
    return error == 0 ? CarriedOver::All : Ending(error);
}
