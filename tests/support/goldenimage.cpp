/*
 * Compares a rendering with a stored PNG pixel by pixel, or rewrites the PNG when the environment
 * asks for it. matchesGolden loads the reference, has differingPixelCount count the pixels beyond
 * the channel tolerance and holds that count against a share of the image's area. Each failure is
 * described through message, which must therefore not be null.
 */
#include "goldenimage.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

int differingPixelCount(const QImage& got, const QImage& want, int channelTolerance)
{
    if (got.size() != want.size())
        return -1;
    // Both become 32-bit ARGB so that a scan line can be read as an array of QRgb, whatever
    // formats came in.
    const QImage a = got.convertToFormat(QImage::Format_ARGB32);
    const QImage b = want.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = ra[x];
            const QRgb q = rb[x];
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            // The worst channel decides and the bound is inclusive: with tolerance 48, a
            // difference of 48 passes and 49 counts.
            if (d > channelTolerance)
                ++count;
        }
    }
    return count;
}

bool regeneratingGoldens()
{
    return qEnvironmentVariableIntValue("KELBOR_REGENERATE_GOLDEN") == 1;
}

bool matchesGolden(const QImage& got, const QString& path, QString* message, int maxDifferingPermille)
{
    if (regeneratingGoldens()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!got.save(path, "PNG")) {
            *message = QStringLiteral("cannot write ") + path;
            return false;
        }
        return true;
    }
    QImage want;
    if (!want.load(path)) {
        *message = QStringLiteral("missing golden image ") + path;
        return false;
    }
    const int differing = differingPixelCount(got, want);
    if (differing < 0) {
        *message = QStringLiteral("size %1x%2, golden %3x%4")
                       .arg(got.width())
                       .arg(got.height())
                       .arg(want.width())
                       .arg(want.height());
        return false;
    }
    // The division rounds down: 200 x 100 pixels at 5 permille allow 100, while 10 x 10 allow
    // none. The 64-bit product keeps a large image from overflowing int.
    const qint64 allowed = qint64(got.width()) * got.height() * maxDifferingPermille / 1000;
    if (differing > allowed) {
        *message = QStringLiteral("%1 pixels differ (at most %2 allowed) from ").arg(differing).arg(allowed)
            + path;
        return false;
    }
    return true;
}

QImage shifted(const QImage& image, int dx, int dy)
{
    // The size stays the same, so a comparison gets to counting pixels instead of stopping at the
    // size check.
    QImage moved(image.size(), QImage::Format_ARGB32);
    moved.fill(Qt::white);
    QPainter(&moved).drawImage(dx, dy, image);
    return moved;
}

} // namespace testsupport
