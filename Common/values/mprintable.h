#pragma once
// The interface of everything that is laid out and painted on a page, written as markup and turned
// into a picture.  Classes that are also stored objects derive from CObject first, MPrintable second.
//
// Drawing works in the painter's logical units as prepared by setupPainter: twips times the zoom, y up.
// The position is the left end of the baseline; painting (measureOnly 0) moves its x past what was
// drawn, measuring (measureOnly 1) paints nothing and leaves it alone.  Both return the same box.
#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"
#include "values/mmarkupformat.h"

#include <QList>

class QImage;
class QPainter;

class MPrintable
{
public:
    MPrintable() = default;
    MPrintable(const MPrintable&) = default;
    MPrintable& operator=(const MPrintable&) = default;
    // Inline: a term drops one for itself, its number and its variable list.
    virtual ~MPrintable() = default;

    virtual MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const = 0;
    // Whether markup(format) can write this object; markup is only asked after a yes.
    virtual bool hasMarkup(MarkupFormat format) const;
    // Empty text for an object without that markup and for a form out of the list.
    virtual CString delimitedMarkup(DelimitedForm form) const;
    virtual CString markup(MarkupFormat format) const;
    // Printable parts that the digit questions look into; not owned by the list.
    virtual QList<MPrintable*> children() const;
    // Largest answer of the children, 0 without children.
    virtual int maxDigitCount() const;
    virtual int maxDecimalPlaces() const;

    // The box at zoom 100 %, measured on a private image (safe on any thread).
    MBoxSize measure() const;
    // A picture of the object with a margin, at its real size for the zoom (GUI thread only).
    void copyToClipboard(int zoomPercent, double marginInches) const;
    // Renders into a transparent image cropped to the ink.  Margins, minBlank and border are pixels:
    // when the ink comes closer than minBlank to an edge the object is rendered again with wider
    // margins, a bounded number of times.
    QImage& toImage(QImage& out, double zoomPercent, int left, int top, int right, int bottom, int minBlank,
        int border) const;
};

// Hands the image to the clipboard at roundToInt(scale * 96) dots per inch (GUI thread only).
void copyScaledImageToClipboard(QImage& image, double scale);
