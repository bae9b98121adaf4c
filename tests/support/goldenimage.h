#pragma once
// Golden-image checks: an image rendered by a test against a PNG committed beside the tests.
// With KELBOR_REGENERATE_GOLDEN=1 the reference is written instead (see scripts/regenerate-*-goldens.sh).
#include <QImage>
#include <QString>

namespace testsupport {

struct GoldenResult
{
    // Empty when the image matched (or the reference was written).
    QString failure;
    bool regenerated = false;
};

// Pixels differing in some channel by more than 48 count as different; -1 for differing sizes.
int differingPixels(const QImage& got, const QImage& want);
// At most one pixel in maxDifferingFraction may differ (anti-aliased edges move with the
// rasteriser, whole strokes do not).
GoldenResult compareWithGolden(
    const QImage& image, const QString& relativePath, double maxDifferingFraction = 1.0 / 200);

} // namespace testsupport
