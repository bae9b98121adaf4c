#pragma once
// The picture of a question part for the assessment service: the printable drawn as SVG at 96 dots
// per inch, cropped to its ink plus a small border, cleaned and compacted, gzip-compressed at level
// 9 and named by a keyed SHA-256 digest of the compressed bytes.  Equal printables give equal bytes
// and so the same digest, which lets the service keep one copy.
#include "foundation/painting/mintrect.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class MPrintable;

// HMAC-SHA-256 (RFC 2104), 32 bytes.
QByteArray hmacSha256(const QByteArray& key, const QByteArray& message);
// The digest pictures are named by unless the caller gives its own: HMAC-SHA-256 under the request
// signing key.
QByteArray pictureDigest(const QByteArray& compressed);

class MDividoImage : public QObject
{
public:
    using Digest = std::function<QByteArray(const QByteArray&)>;

    explicit MDividoImage(
        MPrintable* printable, const Digest& digest = pictureDigest, QObject* parent = nullptr);

    const QByteArray& digest() const { return m_digest; }
    const QByteArray& compressed() const { return m_compressed; }
    const QByteArray& svg() const { return m_svg; }
    // False when the drawing was past what the SVG writer takes and came out empty.
    bool isWritten() const { return !m_svg.isEmpty(); }

private:
    QByteArray m_digest;
    QByteArray m_compressed;
    QByteArray m_svg;
};

// What the SVG generator wrote for the printable, and the inclusive rectangle of the picture around
// the drawing origin in 96-dpi units, y down.
struct MQuestionSvgDrawing
{
    QByteArray generated;
    MIntRect frame;
};
MQuestionSvgDrawing drawQuestionSvg(MPrintable* printable);
// The cleaned picture: the drawing cleaned, sized and framed, written without white space.
QByteArray makeQuestionSvg(MPrintable* printable);
QByteArray cleanQuestionSvg(const MQuestionSvgDrawing& drawing);

// Margins grow at most this many times, and never beyond kMaximumCropMargin pixels; then the crop
// takes what the last image showed.
constexpr int kMaximumCropRetries = 4;
constexpr int kMaximumCropMargin = 2000;
// The ink of the printable in 96-dpi units around its drawing origin (y down), first drawn with the
// given margins in pixels around its box; a printable without ink gives its box.
MIntRect findDrawingBounds(MPrintable* printable, int left, int top, int right, int bottom);
