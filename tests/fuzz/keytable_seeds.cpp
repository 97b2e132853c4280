// Writes the reader tests' table of small Keytable files into a folder, one file a case, as the
// first inputs of the fuzz target.   Usage: keytable_seeds FOLDER

#include "keytable/keytable_cases.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: keytable_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "keytable_seeds: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const KeytableCase& entry : KeytableCases()) {
        QFile file(folder + u'/' + QString::fromStdString(entry.Name) + QStringLiteral(".qel"));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.File) != entry.File.size()) {
            std::fprintf(stderr, "keytable_seeds: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
