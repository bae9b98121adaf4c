/*
 * Stamps a resolution on the caller's image, encodes it as PNG in memory and offers both forms to
 * the clipboard together.
 */
#include "foundation/painting/mclipboard.h"

#include "foundation/numbers/mnumeric.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>

bool copyImageToClipboard(QImage& image, int dotsPerInch)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (image.isNull() || dotsPerInch <= 0 || !app || QThread::currentThread() != app->thread())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // The resolution travels in the image and in the PNG's physical-size chunk, so the picture
    // pastes at its real size.
    const int dotsPerMeter = roundToInt(dotsPerInch / 0.0254);
    // Set before encoding so that both forms carry it; 96 dpi is about 3780 dots per metre.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding returns before the clipboard is touched.
    if (!image.save(&buffer, "PNG"))
        return false;

    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/png"), png);
    // The clipboard takes ownership of data, so nothing deletes it here.
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}
