#include "goldenimage.h"

#include "testsupport.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdlib>

namespace testsupport {

namespace {

bool channelsClose(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace

bool matchesGoldenImage(
    const QImage& image, const QString& path, int channelTolerance, int maxDifferentPixels, QString* message)
{
    const QString reference = QDir(sourceDir()).filePath(path);
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (qEnvironmentVariableIntValue("KELBOR_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(reference).absolutePath());
        if (!actual.save(reference, "PNG")) {
            if (message)
                *message = QStringLiteral("could not write %1").arg(reference);
            return false;
        }
        return true;
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_ARGB32);
    QString why;
    if (expected.isNull()) {
        why = QStringLiteral("no reference at %1 (run with KELBOR_UPDATE_GOLDEN=1 to make it)")
                  .arg(reference);
    } else if (expected.size() != actual.size()) {
        why = QStringLiteral("size %1x%2, reference %3x%4")
                  .arg(actual.width())
                  .arg(actual.height())
                  .arg(expected.width())
                  .arg(expected.height());
    } else {
        int different = 0;
        for (int y = 0; y < actual.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < actual.width(); ++x)
                if (!channelsClose(a[x], e[x], channelTolerance))
                    ++different;
        }
        if (different <= maxDifferentPixels)
            return true;
        why = QStringLiteral("%1 pixels differ (at most %2 may)").arg(different).arg(maxDifferentPixels);
    }
    const QString actualPath = reference.left(reference.length() - 4) + QStringLiteral(".actual.png");
    actual.save(actualPath, "PNG");
    if (message)
        *message = why + QStringLiteral("; rendered image: ") + actualPath;
    return false;
}

} // namespace testsupport
