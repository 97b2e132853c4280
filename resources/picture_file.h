#pragma once
// A picture as the build stores it among the program's resources: its width and height (32 bits
// each, little-endian), then its pixels in premultiplied ARGB32, row by row without padding. The
// program shows such a picture straight from the resource's memory, without decoding it.

#include <QByteArray>
#include <QImage>

// The stored form of image.
QByteArray PictureFileBytes(const QImage& image);

// The picture stored in bytes, sharing their memory (which must outlive the image); a null
// image when bytes do not hold a whole picture.
QImage PictureFromBytes(const uchar* bytes, qint64 size);
