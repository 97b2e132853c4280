// k4m_faulty_disk: a folder served again through FUSE, as a network or removable disk serves
// files, with the faults such disks have. For the tests of saving and opening files beyond a
// local disk.
//
//   k4m_faulty_disk SOURCE MOUNTPOINT [switches]
//
// Switches:
//   --owner UID:GID     every file shows this owner and group, whoever made it (sshfs without
//                       idmap, FAT and NTFS mounted with uid=, NFS with all_squash)
//   --fail OPERATION    rename, flush (the flush of every close) or fsync fails with EIO;
//                       create fails with EACCES, create:EPERM with EPERM (a server that
//                       refuses the user a new file where the client's own check of the
//                       folder lets it pass, as sshfs and cifs with noperm do, with either);
//                       chmod, every change of mode, fails with ENOSYS, and rewrite, every
//                       write into a file opened rather than created, with EPERM (FAT through
//                       FUSE); setxattr, every set of an extended attribute, fails with EIO
//                       (a failing disk); chown, every call that sets an owner, the file's own
//                       owner too, fails with EPERM while a change of group alone passes (a
//                       disk that refuses every change of owner); write-after-truncate, every
//                       write into a file once it has been truncated, with EPERM (FAT through
//                       fusefat); may be given more than once
//   --new-owner UID:GID every new file belongs to this owner and group, whoever made it, and
//                       only root may change a file's owner (sshfs, whose server makes files
//                       as its login user, who may not give them away)
//   --new-attribute NAME=VALUE
//                       every new file has this extended attribute as it is made (as SELinux
//                       gives each new file its security.selinux)
//   --mode OCTAL        every regular file shows this mode (FAT and exFAT show the one that
//                       their fmask gives)
//   --inode N           every file shows the inode number N (made-up numbers, as some FUSE and
//                       network disks show)
//   --first-writes FILE at the first write to each opened file, appends a line to FILE:
//                       the name in the folder, the file's group, its mode (octal) and the
//                       names of its extended attributes (joined by commas, "-" for none) as
//                       they are at that moment
//   --xattrs none       serves no extended attributes: the kernel answers every call for
//                       them with ENOTSUP, as on a FUSE or network disk without them
// Like NFS, sshfs and most FUSE disks it has no unnamed temporary files (O_TMPFILE). It runs in
// the foreground until it is unmounted; exit status 2 for a wrong command line, 1 when it
// cannot mount.

#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Switches {
    std::string Source;
    bool FixedOwner = false;
    uid_t Owner = 0;
    gid_t Group = 0;
    ino_t Inode = 0;  // 0: the source folder's own numbers
    mode_t Mode = 0;  // 0: each file's own mode
    bool FailRename = false;
    bool FailFlush = false;
    bool FailFsync = false;
    int FailCreate = 0;  // the errno of a refused create, 0: none refused
    bool FailChmod = false;
    bool FailRewrite = false;
    bool FailSetXattr = false;
    bool FailChown = false;
    bool FailWriteAfterTruncate = false;
    bool NewOwner = false;
    uid_t NewFilesOwner = 0;
    gid_t NewFilesGroup = 0;
    std::string NewAttributeName;  // empty: new files get no attribute
    std::string NewAttributeValue;
    std::string FirstWrites;
    bool Xattrs = true;
};

Switches Options;
std::set<uint64_t> Written;  // the open files that have had their first write
std::set<uint64_t> Created;  // the open files that were created, not opened
std::set<ino_t> Truncated;   // the source files that have been truncated, whichever descriptor did it

// The file in the source folder that path names on the mount.
std::string Real(const char* path) { return Options.Source + path; }

int Result(int value) { return value < 0 ? -errno : value; }

void Show(struct stat* status)
{
    if (Options.FixedOwner) {
        status->st_uid = Options.Owner;
        status->st_gid = Options.Group;
    }
    if (Options.Inode != 0)
        status->st_ino = Options.Inode;
    if (Options.Mode != 0 && S_ISREG(status->st_mode))
        status->st_mode = S_IFREG | Options.Mode;
}

int GetAttr(const char* path, struct stat* status, fuse_file_info* file)
{
    const int result = file ? ::fstat(int(file->fh), status) : ::lstat(Real(path).c_str(), status);
    if (result == 0)
        Show(status);
    return Result(result);
}

int ReadLink(const char* path, char* buffer, size_t size)
{
    const ssize_t length = ::readlink(Real(path).c_str(), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

// What a caller makes belongs to the caller, as on a disk that keeps owners, or to the new files'
// owner.
void GiveToMaker(const std::string& real, int fd)
{
    const fuse_context* caller = fuse_get_context();
    const uid_t owner = Options.NewOwner ? Options.NewFilesOwner : caller->uid;
    const gid_t group = Options.NewOwner ? Options.NewFilesGroup : caller->gid;
    if (fd >= 0)
        ::fchown(fd, owner, group);
    else
        ::lchown(real.c_str(), owner, group);
}

int Owned(const std::string& real, int result)
{
    if (result != 0)
        return -errno;
    GiveToMaker(real, -1);
    return 0;
}

int MakeNode(const char* path, mode_t mode, dev_t device)
{
    const std::string real = Real(path);
    return Owned(real, S_ISFIFO(mode) ? ::mkfifo(real.c_str(), mode) : ::mknod(real.c_str(), mode, device));
}

int MakeFolder(const char* path, mode_t mode) { return Owned(Real(path), ::mkdir(Real(path).c_str(), mode)); }
int Unlink(const char* path) { return Result(::unlink(Real(path).c_str())); }
int RemoveFolder(const char* path) { return Result(::rmdir(Real(path).c_str())); }
int Symlink(const char* target, const char* path) { return Owned(Real(path), ::symlink(target, Real(path).c_str())); }

int Rename(const char* from, const char* to, unsigned int flags)
{
    if (Options.FailRename)
        return -EIO;
    return Result(::renameat2(AT_FDCWD, Real(from).c_str(), AT_FDCWD, Real(to).c_str(), flags));
}

int Link(const char* from, const char* to) { return Result(::link(Real(from).c_str(), Real(to).c_str())); }

int ChangeMode(const char* path, mode_t mode, fuse_file_info* file)
{
    if (Options.FailChmod)
        return -ENOSYS;
    return Result(file ? ::fchmod(int(file->fh), mode) : ::chmod(Real(path).c_str(), mode));
}

int ChangeOwner(const char* path, uid_t owner, gid_t group, fuse_file_info* file)
{
    if (Options.FailChown && owner != uid_t(-1))
        return -EPERM;
    if (Options.NewOwner && owner != uid_t(-1) && fuse_get_context()->uid != 0) {
        struct stat status {};
        const int result = file ? ::fstat(int(file->fh), &status) : ::lstat(Real(path).c_str(), &status);
        if (result != 0)
            return -errno;
        if (status.st_uid != owner)
            return -EPERM;
    }
    return Result(file ? ::fchown(int(file->fh), owner, group) : ::lchown(Real(path).c_str(), owner, group));
}

// Notes the source file open at fd, else the one at real, as truncated.
void NoteTruncated(int fd, const std::string& real)
{
    struct stat status {};
    if ((fd >= 0 ? ::fstat(fd, &status) : ::lstat(real.c_str(), &status)) == 0)
        Truncated.insert(status.st_ino);
}

int Truncate(const char* path, off_t size, fuse_file_info* file)
{
    const int result = file ? ::ftruncate(int(file->fh), size) : ::truncate(Real(path).c_str(), size);
    if (result == 0)
        NoteTruncated(file ? int(file->fh) : -1, Real(path));
    return Result(result);
}

int Times(const char* path, const struct timespec times[2], fuse_file_info* file)
{
    return Result(file ? ::futimens(int(file->fh), times)
                       : ::utimensat(AT_FDCWD, Real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Open(const char* path, fuse_file_info* file)
{
    const int fd = ::open(Real(path).c_str(), file->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    if ((file->flags & O_TRUNC) != 0)
        NoteTruncated(fd, {});
    file->fh = uint64_t(fd);
    file->direct_io = 1;  // every write reaches this program, so the first one is seen
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file)
{
    if (Options.FailCreate != 0)
        return -Options.FailCreate;
    const std::string real = Real(path);
    const int fd = ::open(real.c_str(), file->flags, mode);
    if (fd < 0)
        return -errno;
    GiveToMaker(real, fd);
    if (!Options.NewAttributeName.empty()) {
        ::fsetxattr(fd, Options.NewAttributeName.c_str(), Options.NewAttributeValue.data(),
                    Options.NewAttributeValue.size(), 0);
    }
    file->fh = uint64_t(fd);
    Created.insert(file->fh);
    file->direct_io = 1;
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    return Result(int(::pread(int(file->fh), buffer, size, offset)));
}

int Write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    if (Options.FailRewrite && Created.count(file->fh) == 0)
        return -EPERM;
    struct stat written {};
    if (Options.FailWriteAfterTruncate && ::fstat(int(file->fh), &written) == 0 && Truncated.count(written.st_ino) != 0)
        return -EPERM;
    if (!Options.FirstWrites.empty() && Written.insert(file->fh).second) {
        struct stat status {};
        ::fstat(int(file->fh), &status);
        char names[4096] = {};
        const ssize_t size = ::flistxattr(int(file->fh), names, sizeof names - 1);
        std::string attributes;
        for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1)
            attributes += (attributes.empty() ? "" : ",") + std::string(names + at);
        if (FILE* log = std::fopen(Options.FirstWrites.c_str(), "a")) {
            std::fprintf(log, "%s %u %o %s\n", path + 1, unsigned(status.st_gid), unsigned(status.st_mode & 07777),
                         attributes.empty() ? "-" : attributes.c_str());
            std::fclose(log);
        }
    }
    return Result(int(::pwrite(int(file->fh), buffer, size, offset)));
}

int StatFs(const char* path, struct statvfs* status) { return Result(::statvfs(Real(path).c_str(), status)); }

int Flush(const char*, fuse_file_info* file)
{
    // A close of a duplicate of the descriptor comes here too; the file stays open.
    const int copy = ::dup(int(file->fh));
    const int result = Result(copy < 0 ? -1 : ::close(copy));
    return Options.FailFlush ? -EIO : result;
}

int Release(const char*, fuse_file_info* file)
{
    Written.erase(file->fh);
    Created.erase(file->fh);
    ::close(int(file->fh));
    return 0;
}

int Fsync(const char*, int dataOnly, fuse_file_info* file)
{
    if (Options.FailFsync)
        return -EIO;
    return Result(dataOnly ? ::fdatasync(int(file->fh)) : ::fsync(int(file->fh)));
}

int SetXattr(const char* path, const char* name, const char* value, size_t size, int flags)
{
    if (Options.FailSetXattr)
        return -EIO;
    return Result(::lsetxattr(Real(path).c_str(), name, value, size, flags));
}

int GetXattr(const char* path, const char* name, char* value, size_t size)
{
    return Result(int(::lgetxattr(Real(path).c_str(), name, value, size)));
}

int ListXattr(const char* path, char* list, size_t size)
{
    return Result(int(::llistxattr(Real(path).c_str(), list, size)));
}

int RemoveXattr(const char* path, const char* name) { return Result(::lremovexattr(Real(path).c_str(), name)); }

int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* folder = ::opendir(Real(path).c_str());
    if (!folder)
        return -errno;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status {};
        status.st_ino = entry->d_ino;
        status.st_mode = mode_t(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &status, 0, fuse_fill_dir_flags(0)) != 0)
            break;
    }
    ::closedir(folder);
    return 0;
}

void* Init(fuse_conn_info*, fuse_config* config)
{
    config->use_ino = 1;  // getattr's numbers are the ones shown
    // No caching: every look at a file asks this program, as the save's checks expect of a disk.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

// Turns on the failure that --fail names; false for a name it does not know.
bool SetFailure(const std::string& name)
{
    const std::pair<const char*, bool*> switches[] = {
        {"rename", &Options.FailRename}, {"flush", &Options.FailFlush},   {"fsync", &Options.FailFsync},
        {"chmod", &Options.FailChmod},   {"rewrite", &Options.FailRewrite},
        {"setxattr", &Options.FailSetXattr}, {"chown", &Options.FailChown},
        {"write-after-truncate", &Options.FailWriteAfterTruncate},
    };
    for (const auto& [switchName, failure] : switches) {
        if (name == switchName) {
            *failure = true;
            return true;
        }
    }
    const std::pair<const char*, int> creates[] = {{"create", EACCES}, {"create:EPERM", EPERM}};
    for (const auto& [createName, error] : creates) {
        if (name == createName) {
            Options.FailCreate = error;
            return true;
        }
    }
    return false;
}

bool Parse(int argc, char** argv, std::vector<std::string>& mountArguments)
{
    if (argc < 3)
        return false;
    char resolved[PATH_MAX];
    if (!::realpath(argv[1], resolved))
        return false;
    Options.Source = resolved;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (option == "--owner" || option == "--new-owner") {
            unsigned owner = 0;
            unsigned group = 0;
            if (std::sscanf(value.c_str(), "%u:%u", &owner, &group) != 2)
                return false;
            const bool fixed = option == "--owner";
            (fixed ? Options.FixedOwner : Options.NewOwner) = true;
            (fixed ? Options.Owner : Options.NewFilesOwner) = owner;
            (fixed ? Options.Group : Options.NewFilesGroup) = group;
        } else if (option == "--fail") {
            if (!SetFailure(value))
                return false;
        } else if (option == "--new-attribute") {
            const std::size_t equals = value.find('=');
            if (equals == 0 || equals == std::string::npos)
                return false;
            Options.NewAttributeName = value.substr(0, equals);
            Options.NewAttributeValue = value.substr(equals + 1);
        } else if (option == "--mode") {
            Options.Mode = mode_t(std::stoul(value, nullptr, 8)) & 07777;
        } else if (option == "--inode") {
            Options.Inode = ino_t(std::stoull(value));
        } else if (option == "--first-writes") {
            Options.FirstWrites = value;
        } else if (option == "--xattrs" && value == "none") {
            Options.Xattrs = false;
        } else {
            return false;
        }
    }
    // In the foreground, one request at a time; root's own calls are not refused by the kernel.
    mountArguments = {argv[0], "-f", "-s", "-o", "fsname=k4m-faulty-disk,allow_other", argv[2]};
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s SOURCE MOUNTPOINT [--owner UID:GID] [--new-owner UID:GID] "
                             "[--fail rename|flush|fsync|create|create:EPERM|chmod|rewrite|setxattr|chown|write-after-truncate]... "
                             "[--new-attribute NAME=VALUE] [--mode OCTAL] [--inode N] [--first-writes FILE] [--xattrs none]\n",
                     argv[0]);
        return 2;
    }
    fuse_operations operations {};
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.mknod = MakeNode;
    operations.mkdir = MakeFolder;
    operations.unlink = Unlink;
    operations.rmdir = RemoveFolder;
    operations.symlink = Symlink;
    operations.rename = Rename;
    operations.link = Link;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.truncate = Truncate;
    operations.utimens = Times;
    operations.open = Open;
    operations.create = Create;
    operations.read = Read;
    operations.write = Write;
    operations.statfs = StatFs;
    operations.flush = Flush;
    operations.release = Release;
    operations.fsync = Fsync;
    if (Options.Xattrs) {
        operations.setxattr = SetXattr;
        operations.getxattr = GetXattr;
        operations.listxattr = ListXattr;
        operations.removexattr = RemoveXattr;
    }
    operations.readdir = ReadFolder;
    operations.init = Init;
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return fuse_main(int(pointers.size()), pointers.data(), &operations, nullptr) == 0 ? 0 : 1;
}
