#pragma once
// Small Keytable files built here from one known configuration, line by line and without the
// code under test, each with what reading it must give. The reader tests run them, and the fuzz
// target takes them as its first inputs.

#include "keytable/keytable_format.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The configuration of the sample file, as reading it gives it back.
KeytableRecord SampleRecord();

// The 255 data lines of the sample file, each without its line feed.
QStringList SampleLines();

// Lines as UTF-16LE, each followed by ending; the last one without it when lastEnding is false.
QByteArray Utf16LeFile(const QStringList& lines, const QString& ending = QStringLiteral("\n"),
                       bool lastEnding = true);

struct KeytableCase {
    std::string Name;                        // letters and digits only
    QByteArray File;
    std::optional<KeytableRecord> Expected;  // nothing: the file is refused
};

std::vector<KeytableCase> KeytableCases();

bool operator==(const KeytableRecord& a, const KeytableRecord& b);

// What GoogleTest shows of a record: every field but the image, which it names by its size and
// first differing place against the sample.
void PrintTo(const KeytableRecord& record, std::ostream* out);
void PrintTo(const KeytableCase& entry, std::ostream* out);
