#pragma once
// A Keytable file on disk: the format of keytable_format.h, saved as disk_save.h does and opened as
// disk_open.h does.

#include "keytable/keytable_format.h"

#include <QString>

#include <optional>

// Writes record to the file at path; false when the file could not be written (then a file that
// was to be replaced is as it was, and a file that was to be created is not there; one written in
// place may have lost its old content).
bool SaveKeytableFile(const QString& path, const KeytableRecord& record);

// Reads the file at path; nothing when it cannot be opened or read, is no regular file, or
// ReadKeytable refuses it. When openError is given, it gets the reason (an errno) when the file
// cannot be opened, else 0.
std::optional<KeytableRecord> LoadKeytableFile(const QString& path, int* openError = nullptr);
