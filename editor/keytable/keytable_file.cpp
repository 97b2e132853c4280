#include "keytable/keytable_file.h"

#include "controls/debug_output.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

static_assert(IMAGE_BYTES == BLOCK_COUNT * BLOCK_BYTES);

namespace {

constexpr std::uint32_t NUMBER_MAX = 0xFFFFFFFFu;

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// A text read as an unsigned 32-bit base-16 number, as the C library reads one: leading white
// space, one sign, an optional "0x", then the longest run of digits; whatever follows is ignored.
// A run too large for 32 bits gives the largest value; "-" negates modulo 2^32.
std::uint32_t ReadHexNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // "0x" counts only when a digit follows it; otherwise its "0" is the number.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        DigitValue(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + std::uint64_t(digit);
        if (value > NUMBER_MAX) {
            overflow = true;
            value = NUMBER_MAX;  // keeps the product small; the run goes on being consumed
        }
    }
    if (overflow)
        return NUMBER_MAX;
    const auto number = std::uint32_t(value);
    return negative ? std::uint32_t(0u - number) : number;
}

std::uint8_t LowByte(std::uint32_t number) { return std::uint8_t(number & 0xFF); }

// Half of the lock-keys byte: a list's selected index, 0xF when it has none.
std::uint8_t LockKeyNibble(int index) { return index < 0 ? 0xF : std::uint8_t(index & 0x0F); }

void AppendHexByte(QString& text, std::uint8_t byte)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    text += QChar(Digits[byte >> 4]);
    text += QChar(Digits[byte & 0x0F]);
}

// The first 16 bytes of a header line; the bytes a shorter line does not give are 0x00.
std::array<std::uint8_t, 16> HeaderRecord(QStringView line)
{
    std::array<std::uint8_t, 16> record = {};
    const std::vector<std::uint8_t> bytes = HexToBytes(line);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return record;
}

QByteArray Utf16LeBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// One UTF-16 code unit for every two bytes; an odd last byte is no whole unit and is dropped.
QString TextOfUtf16Le(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar* units = text.data();
    const char* data = bytes.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        units[i] = QChar(char16_t(std::uint8_t(data[2 * i]) | std::uint8_t(data[2 * i + 1]) << 8));
    return text;
}

// The data lines of text in file order: every line but those whose first character is "#". A
// last line without a line feed is a line; a carriage return is an ordinary character.
std::vector<QStringView> DataLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(start, end - start);
        if (!line.startsWith(u'#'))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::uint8_t> HexToBytes(QStringView text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(text.size() + 1) / 2);
    qsizetype i = 0;
    if (text.size() % 2 == 1) {
        // The "0" put in front pairs with the first character.
        const QChar pair[2] = {u'0', text[0]};
        bytes.push_back(LowByte(ReadHexNumber(QStringView(pair, 2))));
        i = 1;
    }
    for (; i < text.size(); i += 2)
        bytes.push_back(LowByte(ReadHexNumber(text.sliced(i, 2))));
    return bytes;
}

QByteArray WriteKeytable(const KeytableRecord& record)
{
    QString text;
    text.reserve(KEYTABLE_FILE_BYTES / 2);
    text += u"FFFFFFFFFFFFFFFF\n";
    for (const QString& customByte : record.CustomByteTexts) {
        DebugOutput(customByte);
        AppendHexByte(text, LowByte(ReadHexNumber(customByte)));
    }
    text += u'\n';
    // Each half on its own, so that a list without selection does not wipe out the other.
    AppendHexByte(text, std::uint8_t(LockKeyNibble(record.Fn2LockKey) << 4 | LockKeyNibble(record.Fn1LockKey)));
    text += u'\n';
    for (const std::uint8_t byte : std::bit_cast<std::array<std::uint8_t, 16>>(record.Mouse))
        AppendHexByte(text, byte);
    text += u'\n';
    text += u"00000000000000000000000000000000\n";
    text += u"FFFFFFFFFFFFFFFF\n";
    text += u"00\n";
    for (std::size_t i = 0; i < record.Image.size(); ++i) {
        AppendHexByte(text, record.Image[i]);
        if ((i + 1) % BLOCK_BYTES == 0)
            text += u'\n';
    }
    return Utf16LeBytes(text);
}

std::optional<KeytableRecord> ReadKeytable(const QByteArray& bytes)
{
    if (bytes.size() > KEYTABLE_MAX_BYTES)
        return std::nullopt;
    const QString text = TextOfUtf16Le(bytes);
    const std::vector<QStringView> lines = DataLines(text);
    // A data line the file does not have counts as an empty one.
    const auto dataLine = [&lines](std::size_t number) {
        return number <= lines.size() ? lines[number - 1] : QStringView();
    };

    // The image from data line 8 on, whatever the lengths of its lines.
    ConfigImage image;
    image.reserve(IMAGE_BYTES);
    for (std::size_t number = 8; number <= lines.size(); ++number) {
        const std::vector<std::uint8_t> lineBytes = HexToBytes(dataLine(number));
        if (image.size() + lineBytes.size() > IMAGE_BYTES)
            return std::nullopt;
        image.insert(image.end(), lineBytes.begin(), lineBytes.end());
    }
    if (image.size() != IMAGE_BYTES)
        return std::nullopt;

    KeytableRecord record;
    const std::array<std::uint8_t, 16> customBytes = HeaderRecord(dataLine(2));
    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
        AppendHexByte(record.CustomByteTexts[i], customBytes[i]);
    const std::uint8_t lockKeys = LowByte(ReadHexNumber(dataLine(3)));
    record.Fn1LockKey = lockKeys & 0x0F;
    record.Fn2LockKey = lockKeys >> 4;
    record.Mouse = std::bit_cast<MouseSettings>(HeaderRecord(dataLine(4)));
    record.Image = std::move(image);
    return record;
}

namespace {

// Whether a new file renamed over the one at path would be the same file to everybody: so where
// there is no file yet, or a regular file with one link that the user owns. Anywhere else the
// rename would leave another link with the old content, give another user's file to the user, or
// be refused by a sticky folder.
bool ReplacesByRename(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
}

bool WriteWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= std::size_t(written);
    }
    return true;
}

}  // namespace

COutputFile::~COutputFile()
{
    // A file left open was not finished: a new file is dropped and the old one stays.
    if (IsOpen && InPlace < 0)
        File.cancelWriting();
    if (InPlace >= 0)
        ::close(InPlace);
    IsOpen = 0;
}

int COutputFile::OpenForWrite()
{
    IsOpen = 0;
    if (Path.isEmpty())
        return IsOpen;
    if (ReplacesByRename(Path)) {
        File.setFileName(Path);
        // The user's own file in a folder where no new file may be made is written in place.
        File.setDirectWriteFallback(true);
        if (File.open(QIODevice::WriteOnly))
            IsOpen = 1;
    } else if (OpenInPlace()) {
        IsOpen = 1;
    }
    return IsOpen;
}

bool COutputFile::OpenInPlace()
{
    // A file that is there is opened without O_CREAT: a sticky folder may refuse O_CREAT on
    // another user's file (fs.protected_regular) that the user may write all the same. Without
    // waiting, so that a named pipe that nobody reads is an error, not a window that hangs.
    const QByteArray name = QFile::encodeName(Path);
    constexpr int Flags = O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    InPlace = ::open(name.constData(), Flags);
    if (InPlace < 0 && errno == ENOENT)
        InPlace = ::open(name.constData(), Flags | O_CREAT, 0666);
    InPlaceFailed = false;
    return InPlace >= 0;
}

void COutputFile::Write(const QByteArray& bytes)
{
    if (!IsOpen)
        return;
    if (InPlace >= 0) {
        InPlaceFailed = InPlaceFailed || !WriteWhole(InPlace, bytes);
    } else {
        File.write(bytes);
        Written += bytes;
    }
}

bool COutputFile::CloseInPlace()
{
    // A pipe or a device has nothing to flush to a disk (EINVAL); anything else is a failure.
    bool ok = !InPlaceFailed && (::fsync(InPlace) == 0 || errno == EINVAL);
    ok = ::close(InPlace) == 0 && ok;
    InPlace = -1;
    return ok;
}

bool COutputFile::Close()
{
    if (!IsOpen)
        return false;
    IsOpen = 0;
    if (InPlace >= 0)
        return CloseInPlace();
    if (File.commit())
        return true;
    // Only a refused rename sends the content to the file itself; after a failed write (a full
    // disk) the old file stays as it was.
    if (File.error() != QFileDevice::RenameError || !OpenInPlace())
        return false;
    InPlaceFailed = !WriteWhole(InPlace, Written);
    return CloseInPlace();
}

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

int OpenForReading(const QString& path, struct stat& status)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::optional<KeytableRecord> LoadKeytableFile(const QString& path)
{
    struct stat status {};
    const int fd = OpenForReading(path, status);
    if (fd < 0)
        return std::nullopt;
    // Only a regular file ends: a pipe or a device may wait for a writer, or never run dry.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the limit is enough to know a file is too large.
    QByteArray bytes;
    while (bytes.size() <= KEYTABLE_MAX_BYTES) {
        const QByteArray chunk = file.read(KEYTABLE_MAX_BYTES + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ReadKeytable(bytes);
}
