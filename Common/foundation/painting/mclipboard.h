#pragma once
// Pictures for the system clipboard.
class QImage;

// Puts the image on the clipboard as an image and as PNG data, both marked with the given resolution
// (the image's own resolution is set to it).  False when nothing was placed: a null image, no
// application, a call off the GUI thread or a resolution that is not positive.
bool copyImageToClipboard(QImage& image, int dotsPerInch);
