/*
 * Composes the heading's texts, lays them out inside m_area, and stores and reloads them. The name
 * and date lines are first built as single strings, then draw places subtitle, title, name line
 * and date line in that order, because later positions depend on which earlier parts were shown.
 * Measuring and painting run through the same code, so both give the same size. The area is not
 * part of the stored record, so it has to be set again before a loaded heading is drawn.
 */
#include "document/mheading.h"

#include "document/mdocumentcore.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/melectronicoutput.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

KELBOR_IMPLEMENT_SERIAL(MHeading, CObject, 1)

namespace {

const char kNameRule[] = "___________________________________"; // 35
const char kDateRule[] = "________________"; // 16
const char kPeriodRule[] = "____"; // 4
const char kAdditionalRule[] = "______"; // 6
// Twips left free below the heading.
constexpr int kGapBelow = 180;
constexpr int kNoticePixelSize = 140;

QString trHeading(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("Assignment heading", text, disambiguation);
}

} // namespace

// Y grows upwards, so the area runs down from -720 to -14400; its width is 10800 - 720 = 10080
// twips. These values hold until setArea replaces them.
MHeading::MHeading()
    : m_area(720, -720, 10800, -14400)
{
}

MHeading::~MHeading() = default;

// m_area is left out, as it is layout input and not content: two headings with equal texts and
// flags are equal wherever they are laid out.
bool MHeading::operator==(const MHeading& other) const
{
    return subtitle == other.subtitle && title == other.title && nameLabel == other.nameLabel
        && dateLabel == other.dateLabel && periodLabel == other.periodLabel
        && additionalLabel == other.additionalLabel && version == other.version
        && includeName == other.includeName && includeDate == other.includeDate
        && includePeriod == other.includePeriod && includeAdditional == other.includeAdditional
        && includeVersion == other.includeVersion;
}

// The key strings must match between the storing and the loading half. A new field needs a line in
// both, and one in operator== to count as a change.
void MHeading::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(1);
        MSerializeHelper helper;
        helper.putString("Subtitle", subtitle);
        helper.putString("Title", title);
        helper.putString("NameLabel", nameLabel);
        helper.putString("DateLabel", dateLabel);
        helper.putString("PeriodLabel", periodLabel);
        helper.putString("AdditionalLabel", additionalLabel);
        helper.putInt("Version", version);
        helper.putBool("IncludeName", includeName);
        helper.putBool("IncludeDate", includeDate);
        helper.putBool("IncludePeriod", includePeriod);
        helper.putBool("IncludeAdditional", includeAdditional);
        helper.putBool("IncludeVersion", includeVersion);
        helper.store(ar);
        return;
    }
    if (ar.readInt32() > 1)
        throwFutureVersion();
    MSerializeHelper helper;
    // A character (4 bytes at most) past the limit: cut on a whole character, a longer text stays
    // longer than the limit, so the loader still cuts it there and logs it.
    helper.load(ar, MDocumentCore::maxTextBytes + 4);
    helper.getString("Subtitle", subtitle);
    helper.getString("Title", title);
    helper.getString("NameLabel", nameLabel);
    helper.getString("DateLabel", dateLabel);
    helper.getString("PeriodLabel", periodLabel);
    helper.getString("AdditionalLabel", additionalLabel);
    helper.getInt("Version", version);
    helper.getBool("IncludeName", includeName);
    helper.getBool("IncludeDate", includeDate);
    helper.getBool("IncludePeriod", includePeriod);
    helper.getBool("IncludeAdditional", includeAdditional);
    helper.getBool("IncludeVersion", includeVersion);
}

bool isUsableHeadingText(const CString& text)
{
    return !text.isEmpty() && !containsCopyrightMarker(text);
}

QString productDisplayName()
{
    return QStringLiteral("Duveri Raz-Iduzedo");
}

QString headingNoticeText()
{
    return trHeading("Made with %1").arg(productDisplayName());
}

// With the label "Name: " and version 3 this gives "Name: ", the 35-character rule, two spaces and
// "ID: 3". The version does not depend on the label: without a usable one the line is just "ID:
// 3", with no leading spaces.
CString MHeading::nameLineText() const
{
    CString text;
    if (includeName && isUsableHeadingText(nameLabel)) {
        text = nameLabel;
        text += kNameRule;
    }
    if (includeVersion) {
        if (!text.isEmpty())
            text += "  ";
        text += CString(trHeading("ID: %1", "Version identifier").arg(version));
    }
    return text;
}

CString MHeading::dateLineText() const
{
    CString text;
    // A field is skipped whole, rule included, when its flag is off or its label is unusable. The
    // separator is added only after earlier text, so skipped fields leave no gap at the start.
    auto add = [&text](bool include, const CString& label, const char* rule) {
        if (!include || !isUsableHeadingText(label))
            return;
        if (!text.isEmpty())
            text += "  ";
        text += label;
        text += rule;
    };
    add(includeDate, dateLabel, kDateRule);
    add(includePeriod, periodLabel, kPeriodRule);
    add(includeAdditional, additionalLabel, kAdditionalRule);
    return text;
}

MBoxSize MHeading::draw(QPainter* painter, MIntPoint& /*position*/, int measureOnly) const
{
    const MIntRect& rect = m_area;
    int maxX = rect.left;
    int minY = rect.top;
    if (painter)
        painter->save();
    const QFont& base = baseFont();
    const QFont titleFont = headingTitleFont();

    // Measuring does not move the point and painting does: the width is taken from the measured
    // box in both cases so that the two modes report one size.
    auto put = [&](const QFont& font, const QString& text, MIntPoint at, const MBoxSize& box) {
        // The baseline is at.y and y grows upwards, so the bottom of the box is at.y minus its
        // depth, and minY ends up as the lowest point reached.
        const int end = at.x + box.width();
        if (!measureOnly)
            drawTextBox(painter, font, text, at, false);
        maxX = std::max(maxX, end);
        minY = std::min(minY, at.y - box.depth());
    };

    MBoxSize subtitleBox, titleBox, nameBox, dateBox;
    bool subtitleShown = false, titleShown = false, nameShown = false, dateShown = false;
    int titleBaseline = 0;
    if (isUsableHeadingText(subtitle)) {
        MIntPoint p(rect.left, 0);
        const QString text = subtitle.toQString();
        subtitleBox = drawTextBox(painter, base, text, p, true);
        // Puts the top of the text on the top edge: with the top at -720 and an ascent of 200 the
        // baseline is -920.
        p.y = rect.top - subtitleBox.ascent();
        put(base, text, p, subtitleBox);
        subtitleShown = true;
    }
    if (isUsableHeadingText(title)) {
        MIntPoint p(rect.left, 0);
        const QString text = title.toQString();
        titleBox = drawTextBox(painter, titleFont, text, p, true);
        // Starts directly below what is drawn so far. After a subtitle the baseline also shifts by
        // the title's height minus two subtitle heights: with 380 and 250 that is 380 - 500 =
        // -120, so 120 twips further down. A title taller than two subtitle heights gives a
        // positive shift, which moves it up.
        p.y = minY - titleBox.ascent();
        if (subtitleShown)
            p.y += titleBox.height() - 2 * subtitleBox.height();
        titleBaseline = p.y;
        put(titleFont, text, p, titleBox);
        titleShown = true;
    }
    const CString nameLine = nameLineText();
    if (!nameLine.isEmpty()) {
        MIntPoint p;
        const QString text = nameLine.toQString();
        nameBox = drawTextBox(painter, base, text, p, true);
        // Right alignment needs the width, which is why the text is measured before it is placed.
        p.set(rect.right - nameBox.width(), rect.top - nameBox.ascent());
        put(base, text, p, nameBox);
        nameShown = true;
    }
    const CString dateLine = dateLineText();
    if (!dateLine.isEmpty()) {
        MIntPoint p;
        const QString text = dateLine.toQString();
        dateBox = drawTextBox(painter, base, text, p, true);
        p.set(rect.right - dateBox.width(), rect.top - dateBox.ascent());
        // Beside a name line the date line drops by two of its own heights; alone it takes the top
        // line.
        if (nameShown)
            p.y -= 2 * dateBox.height();
        put(base, text, p, dateBox);
        dateShown = true;
    }
    // The gap is added even when nothing was shown, so an empty heading still reports a height of
    // 180 and a width of 0.
    minY -= kGapBelow;

    // The notice changes neither maxX nor minY, so the painted size stays equal to the measured
    // one.
    if (!measureOnly && painter && isElectronicOutput(painter)) {
        QFont noticeFont(base);
        noticeFont.setPixelSize(kNoticePixelSize);
        // 140 + 50 = 190 twips, the distance from the chosen text's baseline down to the notice's
        // baseline; the two right-hand cases add 10 more.
        const int s = kNoticePixelSize + 50;
        const QString notice = headingNoticeText();
        const QColor black(0, 0, 0);
        const QColor white(255, 255, 255);
        MIntPoint p;
        // The first part shown decides the place, so the notice is drawn once: at the left edge
        // under the subtitle or title, at the right edge when just the right-hand lines exist.
        if (subtitleShown) {
            p.set(rect.left, rect.top - s - subtitleBox.ascent());
            drawInterleavedText(painter, noticeFont, notice, p, black, white);
        } else if (titleShown) {
            p.set(rect.left, titleBaseline - s);
            drawInterleavedText(painter, noticeFont, notice, p, black, white);
        } else if (nameShown) {
            p.set(rect.right, rect.top - s - nameBox.ascent() - 10);
            drawInterleavedTextRightAligned(painter, noticeFont, notice, p, black, white);
        } else if (dateShown) {
            p.set(rect.right, rect.top - s - dateBox.ascent() - 10);
            drawInterleavedTextRightAligned(painter, noticeFont, notice, p, black, white);
        } else {
            p.set(rect.left, rect.top - s);
            drawInterleavedText(painter, noticeFont, notice, p, black, white);
        }
    }
    if (painter)
        painter->restore();
    return MBoxSize(maxX - rect.left, rect.top - minY, 0);
}
