#pragma once
// Makes every flush of a file to its disk (fsync, fdatasync) in this test program fail with EIO
// while it lives, as a network or FUSE file system does when the data it took cannot be stored.
// Outside it the calls go through to the C library.

#include <functional>

class FailingSync {
public:
    // before runs at each failing flush, before it fails: what may happen to the file in between.
    explicit FailingSync(std::function<void()> before = {});
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
};
