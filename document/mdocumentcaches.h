#pragma once
// The measurements a document keeps between layout passes (private to the document's sources).
#include "document/mdocument.h"
#include "notation/mmathlist.h"

#include <memory>

struct MDocument::DirectionsCache
{
    CString text;
    int width = 0;
    std::unique_ptr<MMathList> list;
    MBoxSize box;
};

struct MDocument::HeadingCache
{
    MHeading heading;
    MIntRect area;
    MBoxSize box;
    bool valid = false;
};
