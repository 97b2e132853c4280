#include "resource_images.h"

#include "resource_ids.h"
#include "toolbar_resource.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// The images of the main toolbar's strip, in button order.
const char* const MainToolbarImages[] = {
    ":/k4m/images/toolbar-new.svg",      ":/k4m/images/toolbar-open.svg",
    ":/k4m/images/toolbar-save-as.svg",  ":/k4m/images/toolbar-upload.svg",
    ":/k4m/images/toolbar-download.svg", ":/k4m/images/toolbar-erase.svg",
    ":/k4m/images/toolbar-info.svg",
};

constexpr int AboutWidth = 160;
constexpr int AboutHeight = 102;
constexpr int IconSizes[] = {16, 32, 48, 256};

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

QImage RenderSvg(const QString& path, QSize size)
{
    QImage image = TransparentImage(size);
    if (!RenderSvg(path, image, QRect(QPoint(0, 0), size)))
        return {};
    return image;
}

QImage MainToolbarStrip()
{
    const ToolbarResource* toolbar = FindToolbarResource(IDR_TOOLBAR);
    const int width = toolbar->buttonWidth;
    const int height = toolbar->buttonHeight;
    const int count = int(std::size(MainToolbarImages));
    QImage strip = TransparentImage(QSize(width * count, height));
    for (int i = 0; i < count; ++i) {
        if (!RenderSvg(QString::fromLatin1(MainToolbarImages[i]), strip, QRect(i * width, 0, width, height)))
            return {};
    }
    return strip;
}

}  // namespace

QImage LoadBitmapResource(unsigned id)
{
    switch (id) {
    case IDR_TOOLBAR:
        return MainToolbarStrip();
    case IDB_ABOUT:
        return RenderSvg(QStringLiteral(":/k4m/images/about.svg"), QSize(AboutWidth, AboutHeight));
    default:
        return {};
    }
}

QImage ToolbarButtonImage(unsigned toolbarId, int index)
{
    const ToolbarResource* toolbar = FindToolbarResource(toolbarId);
    if (!toolbar || index < 0 || index >= int(toolbar->commands.size()))
        return {};
    const QImage strip = LoadBitmapResource(toolbarId);
    if (strip.isNull())
        return {};
    return strip.copy(index * toolbar->buttonWidth, 0, toolbar->buttonWidth, toolbar->buttonHeight);
}

QIcon LoadIconResource(unsigned id)
{
    QIcon icon;
    if (id != IDR_MAINFRAME)
        return icon;
    for (int size : IconSizes) {
        const QImage image = RenderSvg(QStringLiteral(":/k4m/images/logo.svg"), QSize(size, size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
