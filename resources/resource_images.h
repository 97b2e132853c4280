#pragma once
// The editor's pictures by resource id, drawn from the SVG sources compiled into the program.

#include <QIcon>
#include <QImage>

// Bitmap id: 328 the toolbar's image strip (168 x 24, seven images of 24 x 24), 330 the About
// picture (160 x 102); 32 bits per pixel with alpha. A null image for any other id.
QImage LoadBitmapResource(unsigned id);

// Image index of the strip of toolbar toolbarId, at the toolbar's button size; null when the
// toolbar or the image does not exist.
QImage ToolbarButtonImage(unsigned toolbarId, int index);

// Icon 128: the program icon at 16, 32, 48 and 256 pixels. An empty icon for any other id. Needs the
// application object (the icon holds pixmaps).
QIcon LoadIconResource(unsigned id);
