#pragma once
// What the save (disk_save.h) and the open (disk_open.h) of a file on disk share: both look at
// what a name holds before they use it, and take it only while it is still the file they looked at.

#include <QString>

#include <functional>

#include <sys/stat.h>

// Called, when set, right after a save or an open has looked at what its path names and before it
// uses the path: lets a test change what the path names at that very step. Never set by the program.
inline std::function<void(const QString& path)> AfterLookingAtPath;

inline void LookedAt(const QString& path)
{
    if (AfterLookingAtPath)
        AfterLookingAtPath(path);
}

// Whether two statuses show one file. The kind counts too: a file system gives a freed number to the
// next file made, such as a link put in place of the old file.
inline bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}
