#pragma once
// Golden pictures: an image rendered by a test is compared with a PNG committed beside the tests.
//
// To make or refresh the references, run the test with KELBOR_UPDATE_GOLDEN=1: every comparison then
// writes its image over the reference and passes.  Look at the new pictures before committing them.
#include <QString>

class QImage;

namespace testsupport {

// path is relative to the source tree ("tests/Common/notation/golden/brace.png").  Pixels whose
// channels all lie within channelTolerance of the reference count as equal; the images match when
// they have the same size and at most maxDifferentPixels pixels differ.  On a mismatch, message
// says how, and the rendered image is written beside the reference as "<name>.actual.png".
bool matchesGoldenImage(
    const QImage& image, const QString& path, int channelTolerance, int maxDifferentPixels, QString* message);

} // namespace testsupport
