#pragma once
// The heading at the top of page 1: subtitle and title on the left; on the right a name line with an
// optional version identifier, and a line with date, period and an additional field, each a label
// followed by a blank rule.  Stored as a keyed record, so unknown keys are skipped by older readers.
#include "foundation/objects/cobject.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"

class MMFCDocument;

class MHeading : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MHeading)
public:
    // Empty texts, version 0, every flag off.
    MHeading();
    MHeading(const MHeading&) = default;
    MHeading& operator=(const MHeading&) = default;
    ~MHeading() override;

    bool operator==(const MHeading& other) const;
    bool operator!=(const MHeading& other) const { return !(*this == other); }

    void Serialize(CArchive& ar) override;
    // Lays itself out at the top of its area, whatever the position says; the returned height
    // includes the 180-twip gap below it, and the width is the same measured or painted.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    void setFromLegacy(const MMFCDocument& legacy);

    // The printable rectangle (left, top, right, bottom in page twips, y up) the heading lays itself
    // out in; the document sets it before every pass.  Not stored.
    void setArea(const MIntRect& printableRect) { m_area = printableRect; }
    const MIntRect& area() const { return m_area; }

    // The name-line and date-line texts as drawn (empty when not shown).
    CString nameLineText() const;
    CString dateLineText() const;

    CString subtitle;
    CString title;
    CString nameLabel;
    CString dateLabel;
    CString periodLabel;
    CString additionalLabel;
    qint32 version = 0;
    bool includeName = false;
    bool includeDate = false;
    bool includePeriod = false;
    bool includeAdditional = false;
    bool includeVersion = false;

private:
    MIntRect m_area;
};

// Not empty and free of a copyright marker: heading texts that fail are left out as if empty.
bool isUsableHeadingText(const CString& text);
// The notice drawn into electronic output, and the product's display name.
QString headingNoticeText();
QString productDisplayName();
