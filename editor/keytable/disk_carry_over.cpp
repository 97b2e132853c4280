#include "keytable/disk_carry_over.h"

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

// Gives the file behind to the extended attributes of the file at from, and no others (an access
// list inherited from the folder, say).
bool CopyAttributes(const char* from, int to)
{
    const std::optional<QList<QByteArray>> names = AttributeNames(from, -1);
    const std::optional<QList<QByteArray>> present = AttributeNames(nullptr, to);
    if (!names || !present)
        return false;
    for (const QByteArray& name : *present) {
        if (!names->contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    }
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = AttributeBytes([from, &name](char* buffer, std::size_t size) {
            return ::getxattr(from, name.constData(), buffer, size);
        });
        if (!value || ::fsetxattr(to, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool CarryOver(int fd, const struct stat& old, const QByteArray& oldName)
{
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return false;
    const uid_t owner = now.st_uid != old.st_uid ? old.st_uid : uid_t(-1);
    const gid_t group = now.st_gid != old.st_gid ? old.st_gid : gid_t(-1);
    // A change of owner or group may clear the set-id bits: the mode is looked at after it.
    if ((owner != uid_t(-1) || group != gid_t(-1)) && (::fchown(fd, owner, group) != 0 || ::fstat(fd, &now) != 0))
        return false;
    // The owner as the disk shows it, which need not be the one asked for.
    if (now.st_uid != old.st_uid)
        return false;
    if ((now.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return CopyAttributes(oldName.constData(), fd);
}
