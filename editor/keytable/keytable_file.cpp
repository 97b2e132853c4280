#include "keytable/keytable_file.h"

#include "disk/disk_open.h"
#include "disk/disk_save.h"

bool SaveKeytableFile(const QString& path, const KeytableRecord& record)
{
    // Built first, so the custom-byte texts reach the debugger output whether or not the file opens.
    const QByteArray bytes = WriteKeytable(record);
    COutputFile output;
    output.Path = path;
    if (!output.OpenForWrite())
        return false;
    output.Write(bytes);
    return output.Close();
}

std::optional<KeytableRecord> LoadKeytableFile(const QString& path, int* openError)
{
    const std::optional<QByteArray> bytes = ReadRegularFile(path, KEYTABLE_MAX_BYTES, openError);
    if (!bytes)
        return std::nullopt;
    return ReadKeytable(*bytes);
}
