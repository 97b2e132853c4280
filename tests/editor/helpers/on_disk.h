#pragma once
// What the save and the open tests share: a folder of the test's own, the status of a file, and
// the step between a look at a name and its use.

#include "disk/disk_file.h"
#include "helpers/special_files.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>

// The status of the file at path, of the link itself when follow is false.
inline struct stat StatusOf(const QString& path, bool follow = true)
{
    struct stat status = {};
    const int result = follow ? stat(NativePath(path).constData(), &status) : lstat(NativePath(path).constData(), &status);
    EXPECT_EQ(result, 0) << "no status of " << path.toStdString();
    return status;
}

// A test in a folder of its own, removed with all it holds when the test ends.
class OnDisk : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString Path(const QString& name) const { return Folder.filePath(name); }

    QTemporaryDir Folder;
};

// Runs step at AfterLookingAtPath while it lives, and unsets the hook when it goes, on every way
// out of a test (a failed ASSERT too), so that no step of one case runs in the next.
class AfterLooking {
public:
    explicit AfterLooking(std::function<void(const QString& path)> step) { AfterLookingAtPath = std::move(step); }
    ~AfterLooking() { AfterLookingAtPath = nullptr; }
    AfterLooking(const AfterLooking&) = delete;
    AfterLooking& operator=(const AfterLooking&) = delete;
};
