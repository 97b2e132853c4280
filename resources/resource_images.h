#pragma once
// The editor's pictures by resource id, drawn by the build from their SVG sources.

#include <QIcon>
#include <QImage>

// The sizes of the program icon, one picture each.
inline constexpr int ICON_SIZES[] = {16, 32, 48, 256};

// The picture that the build stored at resource path (":/k4m/pictures/<name>.argb"); null when
// there is none.
QImage LoadPictureResource(const QString& path);

// Bitmap id: 328 the toolbar's image strip (168 x 24, seven images of 24 x 24), 330 the About
// picture (160 x 102); 32 bits per pixel with alpha. A null image for any other id.
QImage LoadBitmapResource(unsigned id);

// Image index of the strip of toolbar toolbarId, at the toolbar's button size; null when the
// toolbar or the image does not exist.
QImage ToolbarButtonImage(unsigned toolbarId, int index);

// Icon 128: the program icon at 16, 32, 48 and 256 pixels. An empty icon for any other id. Needs the
// application object (the icon holds pixmaps).
QIcon LoadIconResource(unsigned id);
