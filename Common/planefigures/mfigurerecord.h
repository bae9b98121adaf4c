#pragma once
// Record pieces shared by the plane figures.
#include <QtGlobal>

class CArchive;
class MShape;

// The triangle and the quadrilaterals store their own version before their base's record: writes
// it, or reads it and refuses a newer one.
void serializeLeadingVersion(CArchive& ar, qint32 version);
// The version a figure stores after its base's record: writes it, or reads it and refuses a newer
// one.
void serializeTrailingVersion(CArchive& ar, qint32 version);
// Refuses (MArchiveUnexpectedClass) a loaded figure that has children but whose first is not the
// primitive it draws.
void requireFirstChild(const MShape& shape, bool firstIsPrimitive);
