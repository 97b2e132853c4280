/*
 * Turns resource ids into the pictures the build stored under :/k4m/pictures/. Bitmap ids map to
 * file names, and toolbar buttons are cut from the bitmap whose id equals the toolbar's id. The
 * program icon gathers one pixmap for each size in ICON_SIZES. Each lookup that fails gives a null
 * image or an empty icon.
 */
#include "resources/resource_images.h"

#include "resources/resource_ids.h"
#include "resources/toolbar_resource.h"

#include "resources/picture_file.h"

#include <QPixmap>
#include <QResource>

namespace {

QImage Picture(const QString& name)
{
    return LoadPictureResource(QStringLiteral(":/k4m/pictures/") + name);
}

}  // namespace

QImage LoadPictureResource(const QString& path)
{
    // The image is shown from the resource's memory, which lasts as long as the program.
    const QResource resource(path);
    // PictureFromBytes reads resource.data() as raw pixels, so a compressed entry could not be
    // shown and gives a null image instead.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return PictureFromBytes(resource.data(), resource.size());
}

QImage LoadBitmapResource(unsigned id)
{
    switch (id) {
    case IDR_TOOLBAR:
        return Picture(QStringLiteral("toolbar.argb"));
    case IDB_ABOUT:
        return Picture(QStringLiteral("about.argb"));
    default:
        return {};
    }
}

QImage ToolbarButtonImage(unsigned toolbarId, int index)
{
    const ToolbarResource* toolbar = FindToolbarResource(toolbarId);
    // The index is checked against the command count before the strip is loaded, so a button past
    // the last command gets nothing.
    if (!toolbar || index < 0 || index >= int(toolbar->commands.size()))
        return {};
    const QImage strip = LoadBitmapResource(toolbarId);
    if (strip.isNull())
        return {};
    // Button i starts i buttons from the left edge: for 24-pixel buttons, index 2 begins at x =
    // 48.
    return strip.copy(index * toolbar->buttonWidth, 0, toolbar->buttonWidth, toolbar->buttonHeight);
}

QIcon LoadIconResource(unsigned id)
{
    QIcon icon;
    if (id != IDR_MAINFRAME)
        return icon;
    for (int size : ICON_SIZES) {
        const QImage image = Picture(QStringLiteral("icon-%1.argb").arg(size));
        // A size whose picture is missing is skipped, so the icon holds only the sizes that
        // loaded.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
