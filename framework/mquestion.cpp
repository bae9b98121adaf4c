/*
 * Keeps the state that questions share and tells the rest of the program when it changes. Setters
 * that alter the look drop the cached size, and changes of stored content other than the numbering
 * take a fresh revision from one process-wide counter. Loading bounds what it reads, forgets the
 * measured size and takes a new revision, so a loaded question is measured again before its size
 * is used. Drawing and pixel bounds both go through paintQuestion, which the concrete class
 * supplies and which hands its result back through storeMeasuredSize.
 */
#include "framework/mquestion.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintedmargins.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mdividorecord.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {
// Questions are made on generation workers too.
std::atomic<quint64> gNextRevision {1};

// Takes 64 bits so that a sum can be formed before it is bounded: 1440000 + 2147483647 does not
// fit an int, but comes back here as 1440000. Negative values become 0.
qint32 boundedSpace(qint64 n)
{
    return qint32(qBound<qint64>(0, n, MQuestion::kMaxSpace));
}
} // namespace

MQuestion::MQuestion()
{
    touchContent();
}

// The page of the other question is not taken over: copyFields keeps the page of the new object's
// own fresh placement.
MQuestion::MQuestion(const MQuestion& other)
    : CObject(other)
    , MPrintable(other)
{
    copyFields(other);
}

void MQuestion::touchContent()
{
    // Relaxed order is enough: the atomic addition alone gives each caller a different number, and
    // no other data is published through it.
    m_revision = gNextRevision.fetch_add(1, std::memory_order_relaxed);
}

bool MQuestion::Numbering::operator==(const Numbering& other) const
{
    // The letters are five plain characters without a closing zero, so they are compared by count
    // and not as a string.
    return number == other.number && std::equal(letters, letters + 5, other.letters);
}

MQuestion::Numbering MQuestion::numbering() const
{
    Numbering out;
    out.number = m_number;
    choiceLetters(out.letters);
    return out;
}

// Takes no new revision, so renumbering does not make a stored record look out of date. New
// letters alone leave the cached size valid.
void MQuestion::setNumbering(const Numbering& numbering)
{
    // The measured size may hold the old number's width; measuring again keeps what still fits.
    if (numbering.number != m_number)
        m_layoutValid = 0;
    m_number = numbering.number;
    std::copy(numbering.letters, numbering.letters + 5, m_choiceLetters);
}

MQuestion::~MQuestion() = default;

MQuestion* MQuestion::clone() const
{
    return cloneObjectOf(this);
}

void MQuestion::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        // The plain fields are read back by position, so their order and widths must match the
        // loading branch below exactly. The values put into the helper after them are found by
        // name.
        ar << kSchema << m_space << m_number << m_answerFormat << m_choicesShown;
        for (char letter : m_choiceLetters)
            ar.writeInt8(qint8(letter));
        ar << m_instruction << m_answersRevealed << m_instructionShown;
        for (qint32 k : m_duplicateKey)
            ar << k;
        ar << m_choicesAvailable << m_numbered;
        MSerializeHelper helper;
        helper.putInt("choiceIsNoneOfThese", m_choiceIsNoneOfThese);
        helper.putDateTime("lastModifiedDateTime", m_lastModifiedDateTime);
        helper.putInt("allowChoiceIsNoneOfThese", m_allowChoiceIsNoneOfThese);
        helper.putInt("modificationStatus", m_modificationStatus);
        helper.store(ar);
        return;
    }
    // The schema is tested before any field is overwritten, because the positions of fields in a
    // newer record are not known here.
    const qint32 schema = ar.readInt32();
    if (schema > kSchema)
        throwFutureVersion();
    ar >> m_space >> m_number >> m_answerFormat >> m_choicesShown;
    for (char& letter : m_choiceLetters)
        letter = char(ar.readInt8());
    ar >> m_instruction >> m_answersRevealed >> m_instructionShown;
    for (qint32& k : m_duplicateKey)
        ar >> k;
    // Records before schema 2 hold no available count and those before schema 3 no numbered flag.
    // Reading them anyway would take the bytes of whatever follows.
    m_choicesAvailable = schema < 2 ? 5 : ar.readInt32();
    m_numbered = schema < 3 ? 1 : ar.readInt32();
    // A damaged record must not leave counts that index past the five choices.
    m_choicesAvailable = qBound(2, int(m_choicesAvailable), 5);
    // Uses the available count bounded just above, so the order matters: a record with 9 available
    // and 7 shown loads as 5 and 5, one with 3 and 4 as 3 and 3.
    m_choicesShown = qBound(2, int(m_choicesShown), int(m_choicesAvailable));
    if (schema < 4) {
        m_choiceIsNoneOfThese = -1;
        m_lastModifiedDateTime = QDateTime();
        m_allowChoiceIsNoneOfThese = 1;
        m_modificationStatus = Undetermined;
    } else {
        MSerializeHelper helper;
        helper.load(ar);
        helper.getInt("choiceIsNoneOfThese", m_choiceIsNoneOfThese);
        helper.getDateTime("lastModifiedDateTime", m_lastModifiedDateTime);
        helper.getInt("allowChoiceIsNoneOfThese", m_allowChoiceIsNoneOfThese);
        qint32 status = Undetermined;
        helper.getInt("modificationStatus", status);
        // A modification date outweighs the stored status: status 1 with a date loads as
        // ChangedByTeacher, and without one as AsGenerated. An unknown status such as 7 without a
        // date becomes Undetermined.
        if (status == 0 || !m_lastModifiedDateTime.isNull())
            m_modificationStatus = ChangedByTeacher;
        else
            m_modificationStatus = status == 1 ? AsGenerated : Undetermined;
    }
    // -1 stands for no such choice, and 0 to 4 are the five positions.
    if (m_choiceIsNoneOfThese < -1 || m_choiceIsNoneOfThese > 4)
        m_choiceIsNoneOfThese = -1;
    m_space = boundedSpace(m_space);
    m_layoutValid = 0;
    touchContent();
}

int MQuestion::setChoiceCount(int n)
{
    if (n < 2 || n > 5)
        return 0;
    m_choicesShown = qMin(n, int(m_choicesAvailable));
    m_layoutValid = 0;
    touchContent();
    return m_choicesShown;
}

void MQuestion::invalidateLayout()
{
    m_layoutValid = 0;
}

bool MQuestion::containsNodeType(int) const
{
    return false;
}

bool MQuestion::containsGraphics() const
{
    return false;
}

// Always leaves the number out and the grid off. The origin is passed on by value, so the caller's
// position does not move.
MBoxSize MQuestion::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    // Measuring fills the size cache, which is not part of what the question shows.
    const MIntPoint size
        = const_cast<MQuestion*>(this)->paintQuestion(painter, position, measureOnly != 0, false, false);
    return MBoxSize(size.x, size.y, size.y);
}

MDividoQuestionRecord* MQuestion::makeDividoRecord(MDividoPartMaker& maker)
{
    MDividoQuestionRecord* record = maker.newRecord();
    // The first number is the topic's kind; the service tells questions apart by the others.
    record->setIdConsts({m_duplicateKey[1], m_duplicateKey[2], m_duplicateKey[3], m_duplicateKey[4],
        m_duplicateKey[5], m_duplicateKey[6]});
    // Undetermined is reported as modified too; only a question known to be as generated is
    // reported as unchanged.
    record->setModifiedByUser(m_modificationStatus != AsGenerated);
    return record;
}

bool MQuestion::hasMarkup(MarkupFormat) const
{
    return false;
}

// Values out of range are bounded and not refused, so the result is 1 even for -20, which stores
// 0.
int MQuestion::setSpace(int n)
{
    m_space = boundedSpace(n);
    m_layoutValid = 0;
    touchContent();
    return 1;
}

// Bounding makes this irreversible at the ends: 480 with a delta of -600 gives 0, and adding 600
// again gives 600.
void MQuestion::adjustSpace(int delta)
{
    m_space = boundedSpace(qint64(m_space) + delta);
    m_layoutValid = 0;
    touchContent();
}

int MQuestion::setNumber(int n)
{
    if (n < 1)
        return 0;
    // The number belongs to the numbering, so only the layout is dropped and the revision stays.
    if (n != m_number) {
        m_number = n;
        m_layoutValid = 0;
    }
    return 1;
}

// Unlike the number itself, whether one is shown counts as content and moves the revision.
void MQuestion::setNumbered(bool numbered)
{
    if (int(numbered) != m_numbered) {
        m_numbered = numbered ? 1 : 0;
        m_layoutValid = 0;
        touchContent();
    }
}

int MQuestion::setAnswerFormat(int f)
{
    // The upper limit shuts out MixedFormats (11), while FormatNotSet (10) is still accepted.
    if (f < MultipleChoice || f > FormatNotSet)
        return 0;
    if (f != m_answerFormat) {
        m_answerFormat = f;
        m_layoutValid = 0;
        touchContent();
    }
    return 1;
}

// Set this before setChoiceCount, which limits itself by it: with 3 available, a later request for
// 5 shows 3.
int MQuestion::setAvailableChoices(int n)
{
    if (n < 2 || n > 5)
        return 0;
    m_choicesAvailable = n;
    touchContent();
    return 1;
}

void MQuestion::pickNoneOfThese()
{
    // The position is drawn among the shown choices, so four shown give 0 to 3. When the condition
    // fails the earlier position stays, yet the revision moves in both cases.
    if (m_allowChoiceIsNoneOfThese && m_choicesAvailable > 2)
        m_choiceIsNoneOfThese = randomInt(0, m_choicesShown - 1);
    touchContent();
}

void MQuestion::choiceLetters(char out[5]) const
{
    std::copy(m_choiceLetters, m_choiceLetters + 5, out);
}

// Part of the numbering, so neither the revision nor the cached size is touched.
void MQuestion::setChoiceLetters(const char letters[5])
{
    std::copy(letters, letters + 5, m_choiceLetters);
}

char MQuestion::choiceLetter(int position) const
{
    return position >= 0 && position < 5 ? m_choiceLetters[position] : '?';
}

void MQuestion::setAnswersRevealed(bool revealed)
{
    if (int(revealed) != m_answersRevealed) {
        m_answersRevealed = revealed ? 1 : 0;
        m_layoutValid = 0;
        touchContent();
    }
}

// Setting a date also sets the status, in agreement with the rule Serialize applies when it loads
// a dated record.
void MQuestion::setLastModified(const QDateTime& when)
{
    m_lastModifiedDateTime = when;
    m_modificationStatus = ChangedByTeacher;
    touchContent();
}

void MQuestion::setDuplicateKey(qint32 k1, qint32 k2, qint32 k3, qint32 k4, qint32 k5, qint32 k6, qint32 k7)
{
    m_duplicateKey = {k1, k2, k3, k4, k5, k6, k7};
    touchContent();
}

// On a miss r keeps what the caller had in it.
bool MQuestion::hitTest(int page, const MIntPoint& p, MIntRect& r) const
{
    if (!m_placement.contains(page, p))
        return false;
    r = m_placement.rect();
    return true;
}

MIntRect MQuestion::pixelBounds(int zoom, bool gridChoices)
{
    const double scale = zoom / 100.0;
    MIntPoint size;
    {
        // Measuring needs a painter but paints nothing, so a tiny pixmap will do.
        QPixmap scratch(5, 5);
        QPainter painter(&scratch);
        setupPainter(&painter, 0, scale);
        const MIntPoint q = paintQuestion(&painter, MIntPoint(0, 0), true, true, gridChoices);
        const MIntPoint a = paintAnswerEntry(&painter, MIntPoint(0, 0), true);
        size = MIntPoint(q.x + a.x, q.y + a.y);
        logicalToDeviceSize(&painter, size);
    }
    // A border of half the zoom in pixels, 50 at zoom 100 and 100 at zoom 200, catches ink that
    // strays outside the measured box.
    const int m = zoom * 50 / 100;
    int width = size.x + 2 * m;
    int height = size.y + 2 * m;
    // An image with no rows or no columns has neither.
    if (width <= 0 || height <= 0)
        width = height = 0;
    // A long question is hundreds of thousands of pixels tall: it is painted in bands of a bounded
    // image, each band drawing only the lines that reach it.
    constexpr int kBandPixels = 1 << 21;
    // At a width of 1000 a band has 2097 rows. The lower limit of one row serves very wide images,
    // and the test of the width avoids dividing by zero.
    const int bandRows = width > 0 ? std::max(1, kBandPixels / width) : 1;
    MIntPoint painted;
    bool measured = false;
    // Called for the bands in turn. The origin and the viewport are taken before the shift, so the
    // question has the same logical origin in each band, and the size from the first call is
    // converted with the unshifted viewport.
    auto paint = [&](QPainter* painter, const std::function<void(QPainter*)>& shift) {
        setupPainter(painter, 0, scale);
        MIntPoint origin(m, m);
        deviceToLogicalPoint(painter, origin);
        const QRect viewport = painter->viewport();
        shift(painter);
        MIntPoint size = paintQuestion(painter, origin, false, true, gridChoices);
        if (!measured) {
            painter->setViewport(viewport);
            logicalToDeviceSize(painter, size);
            painted = size;
            measured = true;
        }
    };
    int top = 0, bottom = 0, left = 0, right = 0;
    findPaintedMargins(width, height, bandRows, paint, qRgb(255, 255, 255), top, bottom, left, right);
    // Taking the border off makes the result relative to the origin: a left margin of 60 with a
    // border of 50 gives 10.
    MIntRect r(left - m, top - m, width - right - m, height - bottom - m);
    // Blank space below leaves no ink, so the painted height decides when it is larger: ink from
    // 10 to 100 with a height of 300 moves the bottom to 311.
    if (painted.y >= r.bottom - r.top + 1)
        r.bottom = r.top + painted.y + 1;
    return r;
}

void MQuestion::setDefaults()
{
    // Saved first, because the fresh placement assigned below would lose it.
    const qint32 page = m_placement.page;
    m_space = kDefaultSpace;
    m_number = 0;
    m_numbered = 1;
    m_answerFormat = FormatNotSet;
    m_choicesShown = 4;
    m_choicesAvailable = 5;
    m_choiceIsNoneOfThese = -1;
    m_allowChoiceIsNoneOfThese = 1;
    const char letters[5] = {'A', 'B', 'C', 'D', 'E'};
    setChoiceLetters(letters);
    m_instruction.empty();
    m_answersRevealed = 0;
    m_instructionShown = 0;
    m_layoutValid = 0;
    m_placement = MPlacedBox();
    m_placement.page = page;
    m_modificationStatus = AsGenerated;
    m_lastModifiedDateTime = QDateTime();
    m_duplicateKey.fill(0);
    touchContent();
}

void MQuestion::copyFields(const MQuestion& other)
{
    const qint32 page = m_placement.page;
    m_space = other.m_space;
    m_number = other.m_number;
    m_numbered = other.m_numbered;
    m_answerFormat = other.m_answerFormat;
    m_choicesShown = other.m_choicesShown;
    m_choicesAvailable = other.m_choicesAvailable;
    m_choiceIsNoneOfThese = other.m_choiceIsNoneOfThese;
    m_allowChoiceIsNoneOfThese = other.m_allowChoiceIsNoneOfThese;
    other.choiceLetters(m_choiceLetters);
    m_instruction = other.m_instruction;
    m_answersRevealed = other.m_answersRevealed;
    m_instructionShown = other.m_instructionShown;
    m_layoutValid = other.m_layoutValid;
    m_placement = other.m_placement;
    m_placement.page = page;
    // A size that was not valid in the source is zeroed, so no stale width or height travels with
    // the copy.
    if (!other.m_layoutValid) {
        m_placement.width = 0;
        m_placement.height = 0;
    }
    m_modificationStatus = other.m_modificationStatus;
    m_lastModifiedDateTime = other.m_lastModifiedDateTime;
    m_duplicateKey = other.m_duplicateKey;
    touchContent();
}

// Does not move the revision: the size is not stored, and merely painting a question must not
// count as a change of it.
void MQuestion::storeMeasuredSize(const MIntPoint& size)
{
    m_placement.width = size.x;
    m_placement.height = size.y;
    m_layoutValid = 1;
}
