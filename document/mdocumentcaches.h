#pragma once
// The measurements a document keeps between layout passes (private to the document's sources).
#include "document/mdocumentcore.h"
#include "notation/mmathlist.h"

#include <memory>

struct MDocumentCore::DirectionsCache
{
    CString text;
    int width = 0;
    std::unique_ptr<MMathList> list;
    MBoxSize box;
};

struct MDocumentCore::HeadingCache
{
    MHeading heading;
    MIntRect area;
    MBoxSize box;
    bool valid = false;
};
