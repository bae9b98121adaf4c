/*
 * Copies a small image to the clipboard and reads it back both as an image and as PNG data,
 * checking size, one marked pixel and resolution. The refusals are checked too: a null image, a
 * resolution of 0 and a call from a worker thread each return false.
 */
#include "foundation/painting/mclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>

#include <gtest/gtest.h>

namespace test_mclipboard {

namespace {

QImage sample()
{
    QImage image(12, 7, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(3, 4, qRgba(200, 100, 50, 255));
    return image;
}

TEST(Clipboard, ImageAndPngCarryTheResolution)
{
    for (int dpi : {96, 150, 192}) {
        QImage image = sample();
        // Emptied every round, so data left by the previous resolution cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(copyImageToClipboard(image, dpi));
        // An inch is 0.0254 m and Qt stores whole dots per metre: 96 dpi is 3779.53, kept as 3780,
        // which reads back as 96.012, hence the tolerance.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.02) << "the caller's image is marked too";
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->hasImage());
        ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
        const QImage asImage = qvariant_cast<QImage>(data->imageData());
        EXPECT_EQ(asImage.size(), QSize(12, 7));
        EXPECT_EQ(asImage.pixel(3, 4), qRgba(200, 100, 50, 255));
        EXPECT_NEAR(asImage.dotsPerMeterY() * 0.0254, dpi, 0.02);
        QImage png;
        ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
        EXPECT_EQ(png.size(), QSize(12, 7));
        EXPECT_EQ(png.pixel(3, 4), qRgba(200, 100, 50, 255));
        EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, dpi, 0.05) << dpi;
        EXPECT_NEAR(png.dotsPerMeterY() * 0.0254, dpi, 0.05) << dpi;
    }
}

TEST(Clipboard, NothingPlacedIsReported)
{
    QImage null;
    EXPECT_FALSE(copyImageToClipboard(null, 96));
    QImage image = sample();
    EXPECT_FALSE(copyImageToClipboard(image, 0));
    // Starts as true so that only a real refusal in the worker makes it false; it is read after
    // wait() has returned.
    bool fromWorker = true;
    QThread* worker = QThread::create([&] {
        QImage copy = sample();
        fromWorker = copyImageToClipboard(copy, 96);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    delete worker;
    EXPECT_FALSE(fromWorker) << "the clipboard belongs to the GUI thread";
}

} // namespace

} // namespace test_mclipboard
