#include "goldenimage.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace testsupport {

int differingPixels(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return -1;
    const QImage a = got.convertToFormat(QImage::Format_ARGB32);
    const QImage b = want.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = ra[x], q = rb[x];
            if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48
                || std::abs(qBlue(p) - qBlue(q)) > 48 || std::abs(qAlpha(p) - qAlpha(q)) > 48)
                ++differing;
        }
    }
    return differing;
}

GoldenResult compareWithGolden(const QImage& image, const QString& relativePath, double maxDifferingFraction)
{
    GoldenResult result;
    const QString path = sourceDir() + "/" + relativePath;
    if (qEnvironmentVariableIntValue("KELBOR_REGENERATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            result.failure = "cannot write " + path;
        result.regenerated = true;
        return result;
    }
    QImage want;
    if (!want.load(path)) {
        result.failure = "missing reference " + path;
        return result;
    }
    const int differing = differingPixels(image, want);
    if (differing < 0)
        result.failure = QString("size %1x%2, reference %3x%4")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(want.width())
                             .arg(want.height());
    else if (differing > image.width() * image.height() * maxDifferingFraction)
        result.failure = QString("%1 of %2 pixels differ from %3")
                             .arg(differing)
                             .arg(image.width() * image.height())
                             .arg(path);
    return result;
}

} // namespace testsupport
