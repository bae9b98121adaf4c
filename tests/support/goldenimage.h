#pragma once
// Golden images: a rendering compared with a committed PNG within a small tolerance.
//
// To rewrite the references after an intended change of the drawing, run the test with
// KELBOR_REGENERATE_GOLDEN=1 (scripts/regenerate-goldens.sh does that for every picture);
// look at the new images before committing them.
#include <QImage>
#include <QString>

namespace testsupport {

// Pixels whose channels differ by more than channelTolerance; -1 when the sizes differ.
int differingPixelCount(const QImage& got, const QImage& want, int channelTolerance = 48);

// True when KELBOR_REGENERATE_GOLDEN=1 is set.
bool regeneratingGoldens();

// Compares got with the PNG at path: at most maxDifferingPermille of the pixels may differ.  While
// regenerating, writes got to path instead and returns true.  message says what went wrong.
bool matchesGolden(const QImage& got, const QString& path, QString* message, int maxDifferingPermille = 5);

// image moved by (dx, dy) pixels on white: a comparison with its golden must notice the move.
QImage shifted(const QImage& image, int dx, int dy);

} // namespace testsupport
