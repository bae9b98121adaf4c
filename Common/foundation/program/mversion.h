#pragma once
// MVersion: a four-part program version (major, minor, patch, build), compared part by part,
// read from dotted text and printed with two-digit parts after the major.
#include "foundation/text/cstring.h"

#include <QtGlobal>

class MVersion
{
public:
    MVersion() = default;
    MVersion(qint32 major, qint32 minor, qint32 patch = 0, qint32 build = 0)
    {
        set(major, minor, patch, build);
    }

    void set(qint32 major, qint32 minor, qint32 patch, qint32 build);

    // Parts compared as signed integers, major first; the first that differs decides.
    bool operator>(const MVersion& other) const { return compare(other) > 0; }
    bool operator<=(const MVersion& other) const { return compare(other) <= 0; }
    bool operator>=(const MVersion& other) const { return compare(other) >= 0; }

    bool isZero() const { return m_major == 0 && m_minor == 0 && m_patch == 0 && m_build == 0; }
    // major * 10000 + minor * 100 + patch, wrapping like int32 arithmetic; the build is left out.
    qint32 asInteger() const;

    // Dotted text such as "2.55" or ".5": runs of dots are one separator, at most four parts are
    // read, each like atoi, missing parts are 0.  Only an empty text gives false (and changes nothing).
    bool parse(const CString& text);
    // "%i", "%i.%02i", ... with max(significant parts, minimumParts) parts; more than 4 gives an
    // error text.
    CString print(qint32 minimumParts) const;

    // Named apart from major/minor, which some C libraries define as macros.
    qint32 majorPart() const { return m_major; }
    qint32 minorPart() const { return m_minor; }
    qint32 patchPart() const { return m_patch; }
    qint32 buildPart() const { return m_build; }

private:
    int compare(const MVersion& other) const;

    qint32 m_major = 0;
    qint32 m_minor = 0;
    qint32 m_patch = 0;
    qint32 m_build = 0;
};

// The version of this program (2.55.0.0).
MVersion programVersion();
