#pragma once
// What a new assignment takes from the teacher's preferences: the default heading.  Page size,
// orientation, margins, layout and page numbers are read from the preferences record by name.
#include "document/mheading.h"
#include "framework/mpreferences.h"

// Subtitle, title, the four line labels, version number 1 and the five include flags of the record.
MHeading defaultHeading(const MPreferences& prefs = preferences());
