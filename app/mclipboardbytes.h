#pragma once
// The byte forms a picture takes on a desktop clipboard: a version-5 device-independent bitmap
// (124-byte header, 32 bits per pixel, rows top-down, bit-field masks, sRGB, picture intent) and
// PNG with its physical resolution.  Pure builders: the placing on the clipboard is elsewhere.
#include <QByteArray>

class QImage;

namespace clipboardbytes {

constexpr int kDibHeaderSize = 124;

// The image over white (the pasted picture has no transparency), header then pixels in BGRA.
QByteArray makeClipboardDib(const QImage& image, int dotsPerInch);
QByteArray makeClipboardPng(const QImage& image, int dotsPerInch);

} // namespace clipboardbytes
