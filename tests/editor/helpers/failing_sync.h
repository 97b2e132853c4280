#pragma once
// Makes every flush of a file to its disk (fsync, fdatasync) in this test program fail with EIO
// while it lives, as a network or FUSE file system does when the data it took cannot be stored.
// Outside it the calls go through to the C library.

class FailingSync {
public:
    FailingSync();
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
};
