#pragma once
// The papers the program offers, each said once: the name the teacher picks, the code files and
// preferences store (the toolkit's page-size number), the size, and the toolkit's id.  Other codes
// a file may hold are read through the toolkit's own sizes.
#include <QPageSize>
#include <QtGlobal>

#include <cstdlib>

namespace papersizes {

struct Paper
{
    // Untranslated; the dialogs translate it in the "MPreferencePageMargins" context.
    const char* name;
    int code;
    // Tenths of a millimetre, upright: whole for every paper offered, so sizes in twips are exact
    // fractions.
    int widthTenthsMm;
    int heightTenthsMm;
    QPageSize::PageSizeId id;

    double widthMm() const { return widthTenthsMm / 10.0; }
    double heightMm() const { return heightTenthsMm / 10.0; }
};

inline constexpr Paper letter = {QT_TRANSLATE_NOOP("MPreferencePageMargins", "Letter (8.5\" - 11\")"),
    int(QPageSize::Letter), 2159, 2794, QPageSize::Letter};
inline constexpr Paper a4 = {QT_TRANSLATE_NOOP("MPreferencePageMargins", "A4 (210mm - 297mm)"),
    int(QPageSize::A4), 2100, 2970, QPageSize::A4};
inline constexpr Paper legal = {QT_TRANSLATE_NOOP("MPreferencePageMargins", "Legal"), int(QPageSize::Legal),
    2159, 3556, QPageSize::Legal};

// Letter upright in twips, where a size is needed before any paper is known.
inline constexpr int letterWidthTwips = 12240;
inline constexpr int letterHeightTwips = 15840;
static_assert(letterWidthTwips * 254 == letter.widthTenthsMm * 1440
        && letterHeightTwips * 254 == letter.heightTenthsMm * 1440,
    "Letter is a whole number of twips");

// In the order the preferences offer them.
inline constexpr Paper offered[] = {letter, a4, legal};

// The offered paper of a code, or null.
inline const Paper* find(int code)
{
    for (const Paper& p : offered) {
        if (p.code == code)
            return &p;
    }
    return nullptr;
}

// The offered paper whose size older files wrote in whole twips (upright), or null.  A size that is
// a whole number of twips was written as it is; A4's is not, and was written within 72 twips of it.
inline const Paper* fromLegacyTwips(int width, int height)
{
    // A twip is 254/1440 tenths of a millimetre: compare twips * 127 with tenths * 720.
    auto near = [](int twips, int tenths) {
        const long long exact = 720LL * tenths;
        const long long off = std::llabs(127LL * twips - exact);
        return exact % 127 == 0 ? off == 0 : off < 72LL * 127;
    };
    for (const Paper& p : offered) {
        if (near(width, p.widthTenthsMm) && near(height, p.heightTenthsMm))
            return &p;
    }
    return nullptr;
}

} // namespace papersizes
