#pragma once
// The carry-over of a file's owner, group, mode and extended attributes to the new file that is
// to replace it.

#include <QByteArray>

#include <sys/stat.h>

// How a carry-over ended: the new file has it all; some of it is refused (a group the user is not
// in, an owner the user may not give, as through sshfs, whose new files belong to the server's
// login user, an attribute only root may set), and the new file would not be the old one to
// everybody; or a call failed otherwise (a full or failing disk).
enum class CarriedOver { All, Refused, Failed };

// Gives the new file open at fd the owner, group, mode and extended attributes of the old file
// found in old at oldName (bytes, as the kernel takes them), and no other attributes. Only what
// the new file does not have already is changed: a disk that refuses every change of mode (FAT
// through FUSE) shows the old file's mode on the new one.
CarriedOver CarryOver(int fd, const struct stat& old, const QByteArray& oldName);
