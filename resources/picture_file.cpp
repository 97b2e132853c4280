/*
 * Converts between a QImage and the stored picture layout. Writing converts the image to
 * premultiplied ARGB32 and appends its rows after the header. Reading checks the header against
 * the byte count and wraps the given memory without copying it.
 */
#include "resources/picture_file.h"

#include <QtEndian>

namespace {

constexpr qint64 HeaderBytes = 8;

}  // namespace

QByteArray PictureFileBytes(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(HeaderBytes, '\0');
    qToLittleEndian<quint32>(quint32(pixels.width()), bytes.data());
    qToLittleEndian<quint32>(quint32(pixels.height()), bytes.data() + 4);
    // Each row adds width * 4 bytes after the 8-byte header, so a 24 x 24 picture takes 8 + 2304 =
    // 2312 bytes.
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return bytes;
}

QImage PictureFromBytes(const uchar* bytes, qint64 size)
{
    if (!bytes || size < HeaderBytes)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(bytes);
    const quint32 height = qFromLittleEndian<quint32>(bytes + 4);
    // Refuses zero or over-4096 sides and any size other than header plus pixels. With sides of at
    // most 4096, the 64-bit product cannot overflow.
    if (width == 0 || height == 0 || width > 4096 || height > 4096
        || size != HeaderBytes + qint64(width) * height * 4)
        return {};
    return QImage(bytes + HeaderBytes, int(width), int(height), int(width) * 4,
                  QImage::Format_ARGB32_Premultiplied);
}
