#pragma once
// The preference values a new or opened assignment takes: paper, margins, layout, page numbers,
// the read-only notice and the default heading.  One record for the process, user-interface thread.
#include "document/mheading.h"
#include "foundation/painting/mintrect.h"

struct MDocumentDefaults
{
    static MDocumentDefaults& instance();

    // A QPageSize::PageSizeId: 0 A4, 2 Letter, 3 Legal.
    int pageSize = 2;
    // 0 portrait, 1 landscape.
    int orientation = 0;
    // Left, top, right, bottom in twips.
    MIntRect margins = MIntRect(720, 720, 720, 720);
    bool tightLayout = false;
    bool showReadOnlyNotice = true;
    // "PageNum": page numbers on assignments of more than one page.
    bool pageNumbers = true;
    MHeading heading = defaultHeading();

    static MHeading defaultHeading();
    // Writes the values this record owns to the group "Defaults" of the program's settings.
    void save();
    // Reads them back; absent keys keep their values.
    void load();
    int saveCount = 0;
    // Back to the values above (tests).
    void reset();
};
