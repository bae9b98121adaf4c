#pragma once
// The reader of the two older assignment layouts: layout 1, a plain run of archive fields, and
// layout 2, the four magic numbers and a keyed list.  It reads into a record of its own, which
// MDocument::copyFromLegacy turns into the document; it never writes.
#include "foundation/objects/clists.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

class CArchive;

class MMFCDocument : public CObject
{
    KELBOR_DECLARE_SERIAL(MMFCDocument)
public:
    MMFCDocument();
    ~MMFCDocument() override;
    MMFCDocument(const MMFCDocument&) = delete;
    MMFCDocument& operator=(const MMFCDocument&) = delete;

    // The layouts are read by load(); the class's own slot does nothing.
    void Serialize(CArchive& ar) override;
    // quiet suppresses the error boxes, noReadOnlyNotice the read-only notice.
    bool load(CArchive& ar, bool quiet, bool noReadOnlyNotice);
    void readV1(CArchive& ar);
    void reset();
    void restoreReadOnlySets();
    bool hasReadOnlySets() const;

    CObList sets;
    qint32 answersRevealed = 0;
    qint32 startNumber = 1;
    MIntPoint physicalSize;
    MIntPoint printableSize;
    qint16 paperSizeCode = 1;
    qint16 orientationCode = 1;
    MIntRect desiredMargins;
    MIntRect minMargins;
    CString subtitle;
    CString title;
    CString nameLabel;
    CString dateLabel;
    CString periodLabel;
    CString additionalLabel;
    qint32 docVersion = 1;
    qint32 includeNameLine = 0;
    qint32 includeDateLine = 0;
    qint32 includePeriodLine = 0;
    qint32 includeAdditionalField = 0;
    qint32 includeVersion = 0;

private:
    void deleteSets();
    // Moves the loaded list's elements into sets after checking each is a question set.
    void takeSets(CObList* list);
};
