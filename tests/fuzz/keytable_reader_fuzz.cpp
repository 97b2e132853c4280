// The Keytable reader on any bytes: it never fails on its own, and a record it takes is complete
// (16 two-digit custom-byte texts, lock keys 0 to 15, a whole image) and comes back the same
// after writing and reading it again.

#include "keytable/keytable_cases.h"
#include "keytable/keytable_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsTwoDigits(const QString& text)
{
    return text.size() == 2 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
           });
}

bool IsComplete(const KeytableRecord& record)
{
    return record.Image.size() == IMAGE_BYTES &&
           std::all_of(record.CustomByteTexts.begin(), record.CustomByteTexts.end(), IsTwoDigits) &&
           record.Fn1LockKey >= 0 && record.Fn1LockKey <= 15 && record.Fn2LockKey >= 0 && record.Fn2LockKey <= 15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<KeytableRecord> record = ReadKeytable(bytes);
    if (!record)
        return 0;
    if (!IsComplete(*record))
        std::abort();
    const QByteArray written = WriteKeytable(*record);
    if (written.size() != KEYTABLE_FILE_BYTES || ReadKeytable(written) != record)
        std::abort();
    return 0;
}
