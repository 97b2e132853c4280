// Draws the editor's pictures from their SVG sources at build time, so that the program needs no
// SVG renderer of its own and decodes nothing when it starts: each picture is written as its
// pixels, ready to be shown from the program's resources (picture_file.h gives the layout).
//   k4m_render_pictures <folder of the SVG sources> <output folder>
// Writes toolbar.argb (the main toolbar's strip), about.argb and icon-<size>.argb.

#include "resources/picture_file.h"
#include "resources/resource_ids.h"
#include "resources/resource_images.h"
#include "resources/toolbar_resource.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <iterator>

namespace {

// The images of the main toolbar's strip, in button order.
const char* const MainToolbarImages[] = {
    "toolbar-new.svg",      "toolbar-open.svg",  "toolbar-save-as.svg", "toolbar-upload.svg",
    "toolbar-download.svg", "toolbar-erase.svg", "toolbar-info.svg",
};

constexpr int AboutWidth = 160;
constexpr int AboutHeight = 102;

QImage TransparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws the SVG at path into target within rect; false when it cannot be read.
bool RenderSvg(const QString& path, QImage& target, const QRect& rect)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return false;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, rect);
    return true;
}

bool Save(const QImage& image, const QString& path)
{
    QFile file(path);
    const QByteArray bytes = PictureFileBytes(image);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <svg folder> <output folder>\n", argv[0]);
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(QStringLiteral(".")))
        return 1;

    const ToolbarResource* toolbar = FindToolbarResource(IDR_TOOLBAR);
    const int width = toolbar->buttonWidth;
    const int height = toolbar->buttonHeight;
    const int count = int(std::size(MainToolbarImages));
    QImage strip = TransparentImage(QSize(width * count, height));
    for (int i = 0; i < count; ++i) {
        const QString path = sources.filePath(QString::fromLatin1(MainToolbarImages[i]));
        if (!RenderSvg(path, strip, QRect(i * width, 0, width, height))) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
    }
    bool written = Save(strip, output.filePath(QStringLiteral("toolbar.argb")));

    QImage about = TransparentImage(QSize(AboutWidth, AboutHeight));
    written = RenderSvg(sources.filePath(QStringLiteral("about.svg")), about, about.rect())
              && Save(about, output.filePath(QStringLiteral("about.argb"))) && written;

    for (int size : ICON_SIZES) {
        QImage icon = TransparentImage(QSize(size, size));
        written = RenderSvg(sources.filePath(QStringLiteral("logo.svg")), icon, icon.rect())
                  && Save(icon, output.filePath(QStringLiteral("icon-%1.argb").arg(size))) && written;
    }
    return written ? 0 : 1;
}
