/*
 * Stores, arranges and paints a question made of a problem, five choice slots and optional graphs,
 * a number line and figures. Setters replace content and clear the layout; paintQuestion then gets
 * a Box of positions and scales from measuredBox, and paintBox places the parts by it. Positions
 * are relative to the question's top-left origin and run downwards as negative numbers.
 * Measurements are kept under the content revision, device dpi, font and page widths, so a content
 * change has to move that revision. The parts also serve archiving, text editing and the service
 * export.
 */
#include "framework/mexpquestion.h"

#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mlayoutreach.h"
#include "foundation/painting/mscratchpainter.h"
#include "framework/mdividorecord.h"
#include "framework/mpagecontext.h"
#include "framework/mpreferences.h"
#include "graphs/mgraph.h"
#include "graphs/mheldgraphs.h"
#include "graphs/mlinegraph.h"
#include "notation/mmathobject.h"

#include <QPainter>
#include <QPixmap>
#include <QSet>

#include <algorithm>
#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MExpQuestion, CObject, 1)

namespace {
constexpr int kChoiceIndent = 200;
constexpr int kFigureIndent = 100;
constexpr int kGraphGap = 140;
// Horizontal space between neighbouring choices in a row or between grid columns; kLineGap is the
// vertical counterpart.
constexpr int kRowGap = 720;
constexpr int kLineGap = 20;
constexpr int kNumberLineLabelGap = 100;
// How far a number line's numbers reach below its measured box.
constexpr int kNumberLineNumbersOverhang = 32;
// Added to the widest part to give the question's width, and taken off the choice area before
// choices are arranged. Both uses have to agree, or a row that just fits would make the question
// wider than its column.
constexpr int kExtraWidth = 576;
constexpr int kEntryExtraWidth = 360;
constexpr int kEntryLeastWidth = 2592;
// Loops that repeat until chance moves the answer stop after this many rounds; with two or more
// shown choices the chance of getting there is below 2^-1000.
constexpr int kMaxScrambleRounds = 1000;

// A list holding the expression 0, so a fresh question has something to draw and measure in the
// problem and in every choice.
MMathList zeroList()
{
    return MMathList(MMathObject(MExpression(0)));
}

MBoxSize textBox(QPainter* painter, const QString& text, MIntPoint& position, bool measureOnly)
{
    return drawTextBox(painter, baseFont(), text, position, measureOnly);
}

// What a question's number is followed by, in its label and in its key entry.
const QString& numberSuffix()
{
    static const QString suffix = QStringLiteral(")  ");
    return suffix;
}

// The measure of the number and its suffix: looked up by the number, since a renumbering asks it
// of every later question.
MBoxSize numberBox(QPainter* painter, int number)
{
    return numberTextBox(painter, baseFont(), number, numberSuffix());
}

QString choiceLabel(char letter)
{
    return QString(QLatin1Char(letter)) + QLatin1String(")  ");
}

// Work figure with the answer figure added, as one figure.
std::unique_ptr<MShape> combinedFigure(const MShape& work, const MShape* answer)
{
    // The figures are copied into a temporary parent, so measuring or painting them together
    // leaves the question's own figures unchanged.
    auto combined = std::make_unique<MShape>();
    combined->addChild(new MShape(work));
    if (answer)
        combined->addChild(new MShape(*answer));
    return combined;
}

// Reading makes a plain figure, so a figure of a class of its own (a teacher's plane) is stored as
// the figure it draws, as copying a question keeps it.
void writeShapeRecord(CArchive& ar, const MShape& shape)
{
    // The qualified call bypasses a subclass's own Serialize, so the record has the layout that
    // readOptionalShape expects. The cast is needed because one non-const Serialize both reads and
    // writes.
    const_cast<MShape&>(shape).MShape::Serialize(ar);
}

void writeOptionalShape(CArchive& ar, const MShape* shape)
{
    // The flag comes first so that the reader knows whether a figure follows. Leaving it out for a
    // missing figure would shift every later field.
    ar << qint32(shape ? 1 : 0);
    if (shape)
        writeShapeRecord(ar, *shape);
}

std::unique_ptr<MShape> readOptionalShape(CArchive& ar)
{
    if (ar.readInt32() == 0)
        return nullptr;
    auto shape = std::make_unique<MShape>();
    shape->Serialize(ar);
    return shape;
}

// Unlike writeShapeRecord this calls Serialize through the object. The reader creates a plain T,
// so what is written has to be readable by T itself.
template <class T> void writeOptional(CArchive& ar, const T* object)
{
    ar << qint32(object ? 1 : 0);
    if (object)
        const_cast<T*>(object)->Serialize(ar);
}

template <class T> std::unique_ptr<T> readOptional(CArchive& ar)
{
    if (ar.readInt32() == 0)
        return nullptr;
    auto object = std::make_unique<T>();
    object->Serialize(ar);
    return object;
}

template <class T> std::unique_ptr<T> copyOf(const std::unique_ptr<T>& source)
{
    return source ? std::make_unique<T>(*source) : nullptr;
}

// The scale that keeps a part of natural width w, starting x twips into the question, within the
// printable width: nothing a question places may run past the page's edge, whatever column it
// lands in (no column is wider than the printable area, and a question gets one at least as wide
// as it measures).
double fitScale(int x, int w, int printableWidth)
{
    // The sum is made in 64 bits because a huge natural width could overflow an int.
    if (w <= 0 || qint64(x) + w <= printableWidth)
        return 1.0;
    // With x 200, w 10000 and a page of 9200, the 9000 left give a scale of 0.9. The floor of 0.01
    // keeps the scale positive when x already lies at or beyond the page's edge; there the part
    // may still stick out.
    return std::max(0.01, double(printableWidth - x) / w);
}

int scaled(int length, double scale)
{
    // Rounded up, so the reserved room is not smaller than what is painted: 101 at 0.5 reserves
    // 51.
    return scale == 1.0 ? length : int(std::ceil(length * scale));
}

MBoxSize scaledBox(const MBoxSize& box, double scale)
{
    if (scale == 1.0)
        return box;
    const int depth = scaled(box.depth(), scale);
    // The height is kept at least as large as the depth, since the two are rounded separately.
    return MBoxSize(scaled(box.width(), scale), std::max(depth, scaled(box.height(), scale)), depth);
}

// Paints at a scale about a fixed point (a part's top-left corner or the left end of its baseline)
// while it lives.
class ScaledAbout
{
public:
    ScaledAbout(QPainter* painter, const MIntPoint& at, double scale)
        : m_painter(scale != 1.0 ? painter : nullptr)
    {
        // At scale 1 the painter is neither saved nor changed, and the null pointer tells the
        // destructor that there is nothing to restore.
        if (!m_painter)
            return;
        m_painter->save();
        // Moving the fixed point to the origin, scaling and moving back leaves that point in
        // place. About x 200 at 0.5, a drawing at 400 lands on 300, so callers can go on using
        // unscaled positions.
        m_painter->translate(at.x, at.y);
        m_painter->scale(scale, scale);
        m_painter->translate(-at.x, -at.y);
    }
    ~ScaledAbout()
    {
        if (m_painter)
            m_painter->restore();
    }
    // A copy would restore the painter a second time.
    ScaledAbout(const ScaledAbout&) = delete;
    ScaledAbout& operator=(const ScaledAbout&) = delete;

private:
    QPainter* m_painter;
};
} // namespace

MMathList noneOfTheseList()
{
    return MMathList(MMathObject(CString("None of these")));
}

MExpQuestion::MExpQuestion()
{
    setDefaults();
}

MExpQuestion::MExpQuestion(const MQuestion& other)
    : MQuestion(other)
{
    // Another kind of question has no choices or figures to take over, so the new one starts from
    // the defaults with just the base part copied.
    if (const auto* exp = dynamic_cast<const MExpQuestion*>(&other))
        copyContent(*exp);
    else
        setDefaults();
}

MExpQuestion::MExpQuestion(const MExpQuestion& other)
    : MQuestion(other)
{
    copyContent(other);
}

MExpQuestion::~MExpQuestion() = default;

MQuestion* MExpQuestion::clone() const
{
    // A subclass that only inherits this would otherwise lose its own fields.
    if (runtimeClass() != MExpQuestion::staticRuntimeClass())
        return MQuestion::clone();
    return new MExpQuestion(*this);
}

void MExpQuestion::setDefaults()
{
    MQuestion::setDefaults();
    m_problem = zeroList();
    // The question owns its figures, so dropping them here deletes them (nothing else holds them).
    m_graph.reset();
    m_numberLine.reset();
    m_answerGraph.reset();
    m_workShape.reset();
    m_answerShape.reset();
    m_mcShape.reset();
    m_alwaysShowWorkShape = 0;
    m_stillShowAnswerWithWorkShape = 0;
    m_exporting = 0;
    resetChoices();
}

void MExpQuestion::resetChoices()
{
    // All five slots become equal here. setChoice compares a new choice with the lower slots
    // alone, so the placeholders above it do not count as duplicates.
    for (MMathList& c : m_choices)
        c = zeroList();
    m_correctIndex = 0;
    clearLayout();
}

void MExpQuestion::copyContent(const MExpQuestion& other)
{
    // Copying onto itself has to stop here, because the resets below would wipe the source.
    if (&other == this)
        return;
    m_workShape.reset();
    m_answerShape.reset();
    m_mcShape.reset();
    setDefaults();
    // Has to follow setDefaults, which would otherwise overwrite the copied base fields.
    copyFields(other);
    m_graph = copyOf(other.m_graph);
    m_numberLine = copyOf(other.m_numberLine);
    m_answerGraph = copyOf(other.m_answerGraph);
    if (other.m_workShape) {
        m_workShape = std::make_unique<MShape>(*other.m_workShape);
        // Copied along with the figure it belongs to; without a work figure it stays 0 from
        // setDefaults.
        m_alwaysShowWorkShape = other.m_alwaysShowWorkShape;
    }
    if (other.m_answerShape)
        m_answerShape = std::make_unique<MShape>(*other.m_answerShape);
    if (other.m_mcShape)
        m_mcShape = std::make_unique<MShape>(*other.m_mcShape);
    m_specialAnswer = other.m_specialAnswer;
    m_stillShowAnswerWithWorkShape = other.m_stillShowAnswerWithWorkShape;
    m_problem = other.m_problem;
    for (int i = 0; i < 5; ++i)
        m_choices[i] = other.m_choices[i];
    m_correctIndex = other.m_correctIndex;
    touchContent();
}

// Base data comes first, then the schema number, then the fields in a fixed order without names or
// lengths. Reading must therefore follow the writing order exactly, and a new field goes at the
// end behind a higher schema test.
void MExpQuestion::Serialize(CArchive& ar)
{
    MQuestion::Serialize(ar);
    if (ar.isStoring()) {
        ar << kSchema;
        serializeInPlace(ar, m_problem);
        for (MMathList& c : m_choices)
            serializeInPlace(ar, c);
        ar << m_correctIndex;
        writeOptional(ar, m_graph.get());
        writeOptional(ar, m_numberLine.get());
        writeOptional(ar, m_answerGraph.get());
        ar << qint32(m_workShape ? 1 : 0);
        if (m_workShape) {
            writeShapeRecord(ar, *m_workShape);
            ar << m_alwaysShowWorkShape;
        }
        writeOptionalShape(ar, m_answerShape.get());
        writeOptionalShape(ar, m_mcShape.get());
        serializeInPlace(ar, m_specialAnswer);
        ar << m_stillShowAnswerWithWorkShape;
        return;
    }
    const qint32 schema = ar.readInt32();
    // Thrown before this class's own fields are touched, since the layout that follows a newer
    // number is unknown.
    if (schema > kSchema)
        throwFutureVersion();
    m_graph.reset();
    m_numberLine.reset();
    m_answerGraph.reset();
    m_workShape.reset();
    m_answerShape.reset();
    m_mcShape.reset();
    m_problem.clear();
    serializeInPlace(ar, m_problem);
    for (MMathList& c : m_choices) {
        c.clear();
        serializeInPlace(ar, c);
    }
    ar >> m_correctIndex;
    // Later code uses this index on the five choices without a check, so a bad stored value falls
    // back to the first choice.
    if (m_correctIndex < 0 || m_correctIndex > 4)
        m_correctIndex = 0;
    m_graph = readOptional<MGraph>(ar);
    m_numberLine = readOptional<MLineGraph>(ar);
    m_answerGraph = readOptional<MGraph>(ar);
    // Older records end earlier: the work and answer figures came with schema 2, the
    // multiple-choice figure and special answer with 3, the last flag with 4. Reading them without
    // the test would consume data that belongs to whatever follows.
    if (schema >= 2) {
        if (ar.readInt32() != 0) {
            m_workShape = std::make_unique<MShape>();
            m_workShape->Serialize(ar);
            ar >> m_alwaysShowWorkShape;
        }
        m_answerShape = readOptionalShape(ar);
    }
    if (schema >= 3) {
        m_mcShape = readOptionalShape(ar);
        m_specialAnswer.clear();
        serializeInPlace(ar, m_specialAnswer);
    }
    if (schema >= 4)
        ar >> m_stillShowAnswerWithWorkShape;
    invalidateLayout();
}

// Changes how many choices show and then swaps the correct one into a random shown place. With the
// answer in slot 4 and a count of 3, it moves to slot 0, 1 or 2, and the choice from there goes to
// slot 4, so no content is lost. When the base returns 0, nothing is moved.
int MExpQuestion::setChoiceCount(int n)
{
    if (MQuestion::setChoiceCount(n) == 0)
        return 0;
    const int k = randomInt(0, choicesShown() - 1);
    if (k != m_correctIndex) {
        MMathList held = m_choices[k];
        m_choices[k] = m_choices[m_correctIndex];
        m_choices[m_correctIndex] = held;
        m_correctIndex = k;
        touchContent();
    }
    return 1;
}

void MExpQuestion::invalidateLayout()
{
    // Both caches are dropped outright instead of waiting for their keys to differ, and the lists
    // are told to forget their own measurements too.
    m_box.reset();
    m_partSizes.reset();
    m_problem.invalidateLayout(true);
    for (MMathList& c : m_choices)
        c.invalidateLayout(true);
    m_specialAnswer.invalidateLayout(true);
    MQuestion::invalidateLayout();
}

bool MExpQuestion::hasInvalidContent() const
{
    if (m_problem.hasIllegalItem() || m_specialAnswer.hasIllegalItem())
        return true;
    // All five slots count, including those beyond the shown choices, because a later swap can
    // bring them into view.
    for (const MMathList& c : m_choices)
        if (c.hasIllegalItem())
            return true;
    return false;
}

bool MExpQuestion::containsNodeType(int kind) const
{
    if (m_problem.containsKind(kind) || m_specialAnswer.containsKind(kind))
        return true;
    for (const MMathList& c : m_choices)
        if (c.containsKind(kind))
            return true;
    return false;
}

// Fills the export record with the choices as separate parts and, when a figure is involved, with
// pictures of the question in four answer states. To make those pictures it changes the question's
// own format and answer display for a while, so nothing else may use the question meanwhile. The
// returned record belongs to the caller.
MDividoQuestionRecord* MExpQuestion::makeDividoRecord(MDividoPartMaker& maker)
{
    MDividoQuestionRecord* record = MQuestion::makeDividoRecord(maker);
    record->setAnswerIndex(m_correctIndex);

    const int shown = qBound(0, choicesShown(), 5);
    QSet<QByteArray> hashes;
    for (int i = 0; i < shown; ++i) {
        MDividoPart* part = maker.fromList(shownChoice(i), DelimitedForm::Shorter);
        // Equal hashes collapse in the set: five shown choices with four different hashes mark the
        // record as not distinct. The hash is taken before the record becomes the owner of the
        // part.
        hashes.insert(part->hash());
        record->setChoice(i, part);
    }
    record->choicesDistinct = hashes.size() == shown;

    const bool plotted = m_graph || m_numberLine || m_answerGraph;
    // Without graphs or figures the problem looks the same in every state, so one body part is
    // enough.
    if (!plotted && !m_workShape && !m_mcShape) {
        record->setBody(maker.fromList(m_problem, DelimitedForm::Shorter));
        return record;
    }

    const bool workInBoth = m_workShape && m_alwaysShowWorkShape;
    const int savedFormat = answerFormat();
    const bool savedRevealed = answersRevealed();
    const MPlacedBox savedPlacement = placement();
    auto variant = [&](int format, bool revealed, bool picture) {
        setAnswerFormat(format);
        setAnswersRevealed(revealed);
        // While this is set, measuredBox leaves the choices out of a multiple-choice picture,
        // since they are already in the record as parts of their own.
        m_exporting = format == MultipleChoice ? 1 : 0;
        // Without this, a measure made for the previous state could be taken for the new one.
        clearLayout();
        return picture ? maker.fromPicture(*this) : maker.fromList(m_problem, DelimitedForm::Shorter);
    };
    const bool freePicture = plotted || m_workShape;
    MDividoPart* free = variant(FreeResponse, false, freePicture);
    // A figure forces a picture, and so does a special answer or a problem that lacks markup.
    // Otherwise the problem's markup is used even though the answer counts as revealed.
    MDividoPart* freeAnswer = variant(FreeResponse, true,
        freePicture || !m_specialAnswer.isEmpty() || !hasDelimitedMarkup(m_problem, DelimitedForm::Shorter));
    const bool choicePicture = plotted || m_mcShape || workInBoth;
    MDividoPart* choice = variant(MultipleChoice, false, choicePicture);
    MDividoPart* choiceAnswer = variant(MultipleChoice, true, choicePicture);
    // Restored after the last part is made, because fromPicture draws the question in whatever
    // state it has then. The final clearLayout drops the measure left by the pictures.
    setAnswerFormat(savedFormat);
    setAnswersRevealed(savedRevealed);
    placement() = savedPlacement;
    m_exporting = 0;
    clearLayout();

    // A work figure shown in both formats, with no answer or choice figure beside it, is sent as
    // one body. The three other parts have not been handed to the record, so they are deleted
    // here.
    if (!plotted && workInBoth && !m_answerShape && !m_mcShape) {
        record->setBody(free);
        delete freeAnswer;
        delete choice;
        delete choiceAnswer;
    } else {
        record->setVariant(free, true, false);
        record->setVariant(freeAnswer, true, true);
        record->setVariant(choice, false, false);
        record->setVariant(choiceAnswer, false, true);
    }
    return record;
}

bool MExpQuestion::containsGraphics() const
{
    if (m_problem.containsLineArt() || m_specialAnswer.containsLineArt())
        return true;
    for (const MMathList& c : m_choices)
        if (c.containsLineArt())
            return true;
    for (const MShape* s : {m_workShape.get(), m_answerShape.get(), m_mcShape.get()})
        if (s && s->containsLineArt())
            return true;
    return false;
}

// Shuffles the shown choices and makes the indexes of the answer and of "None of these" follow.
// Unless a single pass is asked for or the preference is off, it repeats until the answer has left
// its starting place.
void MExpQuestion::scrambleChoices(bool singlePass)
{
    const int shown = choicesShown();
    const int c0 = m_correctIndex;
    // A stored question may hold its answer beyond the shown choices: then no shuffle of the shown
    // ones can move it, and the repeat is skipped.
    const bool canMove = shown >= 2 && c0 < shown;
    for (int round = 0; round < kMaxScrambleRounds; ++round) {
        for (int i = 0; i < shown - 1; ++i) {
            // j lies between i and the last shown choice, so places before i are settled and an
            // item may stay where it is.
            const int j = i + programRand() % (shown - i);
            if (i != j) {
                MMathList held = m_choices[i];
                m_choices[i] = m_choices[j];
                m_choices[j] = held;
            }
            // Both sides of the swap are handled: with the answer at 1 and a swap of 0 and 1, the
            // index becomes 0. The else matters, since two separate tests would send it straight
            // back.
            if (m_correctIndex == i)
                m_correctIndex = j;
            else if (m_correctIndex == j)
                m_correctIndex = i;
            // "None of these" is a property of a position, not of the stored list, so it has to be
            // moved by hand.
            const int nota = choiceIsNoneOfThese();
            if (nota == i)
                setChoiceIsNoneOfThese(j);
            else if (nota == j)
                setChoiceIsNoneOfThese(i);
        }
        if (singlePass || !canMove || preferences().scramble() == 0 || m_correctIndex != c0)
            break;
    }
    clearLayout();
}

void MExpQuestion::setProblem(const MMathList& problem)
{
    m_problem = problem;
    clearLayout();
}

// Compares the new choice with the slots below it and refuses a repeat, leaving the old content in
// place. Choices should therefore be set in ascending order. A refused correct choice does not
// change the correct index either, so the caller has to look at the result.
bool MExpQuestion::setChoice(int index, const MMathList& choice, bool isCorrect)
{
    if (index < 0 || index > 4)
        return false;
    for (int i = 0; i < index; ++i)
        if (m_choices[i] == choice)
            return false;
    m_choices[index] = choice;
    if (isCorrect)
        m_correctIndex = index;
    // The last slot is taken as the sign that the set is complete; fitting earlier would measure
    // placeholders.
    if (index == 4)
        fitChoicesToPage();
    clearLayout();
    return true;
}

bool MExpQuestion::setChoice(int index, const MMathObject& item, bool isCorrect)
{
    return setChoice(index, MMathList(item), isCorrect);
}

bool MExpQuestion::choice(int index, MMathList& out) const
{
    if (index < 0 || index > 4)
        return false;
    out = m_choices[index];
    return true;
}

MMathList MExpQuestion::shownChoice(int index) const
{
    // The stored choice stays in its slot underneath and shows again if the mark moves elsewhere.
    // An index outside the five slots gives an empty list.
    if (index == choiceIsNoneOfThese())
        return noneOfTheseList();
    return index >= 0 && index < 5 ? m_choices[index] : MMathList();
}

// Copies the figure, so the caller's own can change or go away afterwards.
void MExpQuestion::setWorkShape(const MShape& shape)
{
    m_workShape = std::make_unique<MShape>(shape);
    clearLayout();
}

// Takes ownership; null removes the figure. The pointer must not be the one already held, because
// the reset would delete it and keep the address.
void MExpQuestion::setWorkShape(MShape* shape)
{
    m_workShape.reset(shape);
    clearLayout();
}

void MExpQuestion::setAnswerShape(const MShape& shape)
{
    m_answerShape = std::make_unique<MShape>(shape);
    clearLayout();
}

void MExpQuestion::setAnswerShape(MShape* shape)
{
    m_answerShape.reset(shape);
    clearLayout();
}

// Takes ownership, with null removing the graph. It is painted in free-response format, and the
// answer graph or the correct choice's graph is laid over a copy of it.
void MExpQuestion::setGraph(MGraph* graph)
{
    m_graph.reset(graph);
    clearLayout();
}

void MExpQuestion::setNumberLine(MLineGraph* line)
{
    m_numberLine.reset(line);
    clearLayout();
}

void MExpQuestion::setAnswerGraph(MGraph* graph)
{
    m_answerGraph.reset(graph);
    clearLayout();
}

// Gives the first graph found among the correct choice's items, or null. The pointer leads into
// that choice, so it must not be kept past a change of the choices.
const MGraph* MExpQuestion::correctChoiceGraph() const
{
    const MMathList& c = m_choices[m_correctIndex];
    for (int i = 0; i < c.count(); ++i)
        if (const MGraph* g = heldGraph(*c.itemAt(i)))
            return g;
    return nullptr;
}

const MLineGraph* MExpQuestion::correctChoiceNumberLine() const
{
    const MMathList& c = m_choices[m_correctIndex];
    for (int i = 0; i < c.count(); ++i)
        if (const MLineGraph* l = heldLineGraph(*c.itemAt(i)))
            return l;
    return nullptr;
}

// Collects the written solution that stands before the number line in the correct choice. Plain
// text items are dropped, and items after the line are not reached. A choice without a number line
// gives all its items except the text.
MMathList MExpQuestion::correctChoiceWriting() const
{
    const MMathList& c = m_choices[m_correctIndex];
    MMathList out;
    for (int i = 0; i < c.count(); ++i) {
        const MMathObject& item = *c.itemAt(i);
        if (heldLineGraph(item))
            break;
        if (item.kind() != MMathObject::Text)
            out.append(item);
    }
    out.markAsAnswer();
    return out;
}

void MExpQuestion::setMultipleChoiceShape(MShape* shape)
{
    m_mcShape.reset(shape);
    clearLayout();
}

// Drops choices from the end when the stack would run off the printable page, and trims the answer
// space to what remains. Questions with a graph, number line, answer graph or multiple-choice
// figure are left as they are.
void MExpQuestion::fitChoicesToPage()
{
    if (m_graph || m_numberLine || m_answerGraph || m_mcShape)
        return;
    QPainter* painter = nullptr;
    MScratchPainter scratch(painter);
    const MIntPoint printable = currentPageContext().printableSize();
    const int limit = printable.y;
    MIntPoint at(0, 0);
    // Kept in 64 bits because heights of several parts are added up here.
    long long h = m_problem.draw(painter, at, 1).height() + 85;
    if (m_workShape && m_alwaysShowWorkShape)
        h += combinedFigure(*m_workShape, m_answerShape.get())->size().y + 140;
    MIntPoint pos(0, 0);
    const MBoxSize label = MMathList(MMathObject(CString("A)"))).draw(painter, pos, 1);
    long long stacked = h;
    int cut = -1;
    for (int i = 0; i < choicesAvailable(); ++i) {
        const MMathList shown = shownChoice(i);
        stacked += label.beside(shown.draw(painter, pos, 1)).height() + (i > 0 ? 20 : 0);
        // At least two choices stay, and the correct one is not cut. With the answer at index 3
        // and the limit passed at index 2, the cut waits for index 4, so slots 0 to 3 remain even
        // though they are too tall.
        if (i >= 2 && i > m_correctIndex && stacked >= limit) {
            cut = i;
            break;
        }
    }
    // Choices the painter sets in a row or a grid take that arrangement's height: they are cut only
    // where even it runs off the page (five tall charts stack past a page that holds them in a grid).
    if (cut >= 0) {
        // The same width rule as in measuredBox, reduced by the indent on a narrow page, so that
        // the row or grid tried here is one that painting can use.
        const int available = std::min(choiceAreaWidth() - kExtraWidth, printable.x - kChoiceIndent);
        MChoiceArrangement arranged = layoutChoicesInRow(painter, kChoiceIndent, 0, available);
        if (!arranged.ok)
            arranged = layoutChoicesInGrid(painter, false, kChoiceIndent, 0, available);
        if (arranged.ok && h + arranged.height <= limit) {
            cut = -1;
            stacked = h + arranged.height;
        }
    }
    if (cut >= 0) {
        // The cut is an index and thus also the number of choices left: cut 3 keeps slots 0, 1 and
        // 2. Lowering the shown count goes through setChoiceCount, which also draws a new place
        // for the answer.
        setAvailableChoices(cut);
        if (cut < choicesShown())
            setChoiceCount(cut);
        clearLayout();
    }
    h = stacked;
    // With a limit of 13000 and 11000 used, a space of 3000 shrinks to 2000. A question already
    // taller than the page keeps its space.
    if (answerFormat() == MultipleChoice && h <= limit && space() > limit - h)
        setSpace(int(limit - h));
}

bool MExpQuestion::canEditAsText() const
{
    if (m_graph || m_numberLine || m_workShape || !m_problem.canWriteBracketText(true))
        return false;
    // Choices beyond the shown ones count as well, so one that has no bracket text blocks editing
    // although it is not visible.
    for (const MMathList& c : m_choices)
        if (!c.canWriteBracketText(true))
            return false;
    return true;
}

CString MExpQuestion::problemText() const
{
    if (!m_problem.canWriteBracketText(true))
        return CString("This question can not be manually edited.");
    return MMathList(m_problem).toBracketText();
}

CString MExpQuestion::choiceText(int index) const
{
    if (index < 0 || index > 4)
        return CString("Internal error 75");
    // Tested before the availability, so an unavailable choice that cannot be written gives this
    // message and not an empty text.
    if (!m_choices[index].canWriteBracketText(true))
        return CString("This choice can not be manually edited.");
    if (index < choicesAvailable())
        return MMathList(m_choices[index]).toBracketText();
    return CString();
}

// ---- Painting ----

MMathList MExpQuestion::shownAnswer() const
{
    // The special answer is used in free-response format when there is a multiple-choice figure,
    // as the correct choice may then refer to that figure. A work figure with an answer figure
    // takes precedence and brings back the correct choice. Marking is done on a copy, so the
    // stored lists are unchanged.
    MMathList answer = !m_specialAnswer.isEmpty() && answerFormat() == FreeResponse && m_mcShape
            && !(m_workShape && m_answerShape)
        ? m_specialAnswer
        : m_choices[m_correctIndex];
    answer.markAsAnswer();
    return answer;
}

// Kept for the content, device, font and page they were measured for.
struct MExpQuestion::PartSizes
{
    quint64 revision = 0;
    int dpi = 0;
    int areaWidth = 0;
    int printableWidth = 0;
    QFont font;
    bool problemKnown = false;
    MBoxSize problem;
    bool choiceKnown[5] = {false, false, false, false, false};
    MBoxSize choice[5];

    bool madeFor(const MExpQuestion& q, int deviceDpi) const
    {
        // The question's number and letters are absent from this test: the sizes below exclude the
        // labels, so renumbering can reuse them.
        return revision == q.contentRevision() && dpi == deviceDpi && areaWidth == choiceAreaWidth()
            && printableWidth == currentPageContext().printableSize().x && font == baseFont();
    }
};

MExpQuestion::PartSizes& MExpQuestion::partSizes(QPainter* painter) const
{
    const int dpi = painter && painter->device() ? painter->device()->logicalDpiY() : 0;
    // One set of sizes is kept at a time. Any difference replaces it whole, which also clears the
    // known flags, so old and new sizes do not mix.
    if (!m_partSizes || !m_partSizes->madeFor(*this, dpi)) {
        m_partSizes = std::make_unique<PartSizes>();
        m_partSizes->revision = contentRevision();
        m_partSizes->dpi = dpi;
        m_partSizes->areaWidth = choiceAreaWidth();
        m_partSizes->printableWidth = currentPageContext().printableSize().x;
        m_partSizes->font = baseFont();
    }
    return *m_partSizes;
}

MBoxSize MExpQuestion::problemSize(QPainter* painter) const
{
    PartSizes& sizes = partSizes(painter);
    // A flag marks a finished measure, because a size of zero could be a real result.
    if (!sizes.problemKnown) {
        MIntPoint probe(0, 0);
        sizes.problem = m_problem.draw(painter, probe, 1);
        sizes.problemKnown = true;
    }
    return sizes.problem;
}

MBoxSize MExpQuestion::choiceSize(QPainter* painter, int index) const
{
    // The cache has five entries, so an index outside them is measured directly, as the empty list
    // that shownChoice gives.
    if (index < 0 || index >= 5) {
        MIntPoint probe(0, 0);
        return shownChoice(index).draw(painter, probe, 1);
    }
    PartSizes& sizes = partSizes(painter);
    if (!sizes.choiceKnown[index]) {
        MIntPoint probe(0, 0);
        sizes.choice[index] = shownChoice(index).draw(painter, probe, 1);
        sizes.choiceKnown[index] = true;
    }
    return sizes.choice[index];
}

MBoxSize MExpQuestion::choiceBox(QPainter* painter, int index) const
{
    MIntPoint pos(0, 0);
    const MBoxSize label = textBox(painter, choiceLabel(choiceLetter(index)), pos, true);
    return label.beside(choiceSize(painter, index));
}

// Puts the shown choices on one baseline. Widths of 1000, 1500 and 1200 start at startX, startX +
// 1720 and startX + 3940. The size and positions are filled in even when the row is too wide, so
// callers have to check ok.
MChoiceArrangement MExpQuestion::layoutChoicesInRow(
    QPainter* painter, int startX, int startY, int available) const
{
    MChoiceArrangement a;
    const int shown = choicesShown();
    MBoxSize joint;
    int widths[5] = {};
    for (int i = 0; i < shown; ++i) {
        const MBoxSize b = choiceBox(painter, i);
        widths[i] = b.width();
        joint.extendBeside(b);
    }
    a.width = joint.width() + kRowGap * (shown - 1);
    a.height = joint.height();
    a.ok = a.width <= available;
    int x = startX;
    for (int i = 0; i < shown; ++i) {
        a.x[i] = x;
        // startY is the top of the row and y grows upwards, so the common baseline lies one joint
        // ascent below it.
        a.y[i] = startY - joint.ascent();
        x += widths[i] + kRowGap;
    }
    return a;
}

// Tries a grid with the given numbers of choices in the first two rows and the rest in the third:
// 2 and 2 give rows of 2, 2 and 1, while 3 and 2 fill two rows. Columns are as wide as their
// widest choice, and each row shares a baseline.
MChoiceArrangement MExpQuestion::tryChoiceGrid(
    QPainter* painter, int first, int second, bool force, int startX, int startY, int available) const
{
    MChoiceArrangement a;
    const int shown = choicesShown();
    // Slots beyond the shown choices keep empty boxes, so the loops can run over all five without
    // enlarging a row or column.
    MBoxSize boxes[5];
    for (int i = 0; i < shown; ++i)
        boxes[i] = choiceBox(painter, i);
    const int rowStart[3] = {0, first, first + second};
    const int rowEnd[3] = {first, first + second, 5};
    MBoxSize rows[3];
    int columns[4] = {};
    for (int r = 0; r < 3; ++r)
        for (int p = rowStart[r], j = 0; p < rowEnd[r]; ++p, ++j) {
            rows[r].extendBeside(boxes[p]);
            if (j < 4)
                columns[j] = qMax(columns[j], boxes[p].width());
        }
    a.width = columns[0];
    // Unused columns bring no gap: columns of 1500 and 1200 give 1500 + 1200 + 720 = 3420.
    for (int j = 1; j < 4; ++j)
        if (columns[j] > 0)
            a.width += columns[j] + kRowGap;
    // The width is already set, but ok stays false and there are no positions. A forced grid goes
    // on however wide it is, leaving the caller to judge the width.
    if (!force && a.width > available)
        return a;
    a.height = rows[0].height();
    for (int r = 1; r < 3; ++r)
        if (rows[r].height() > 0)
            a.height += rows[r].height() + kLineGap;
    int baseline = startY - rows[0].ascent();
    for (int r = 0; r < 3; ++r) {
        // Moves down past what hangs below the last baseline, the gap, and what rises above the
        // next one.
        if (r > 0)
            baseline = baseline - rows[r - 1].depth() - kLineGap - rows[r].ascent();
        int x = startX;
        for (int p = rowStart[r], j = 0; p < rowEnd[r]; ++p, ++j) {
            a.x[p] = x;
            a.y[p] = baseline;
            x += columns[qMin(j, 3)] + kRowGap;
        }
    }
    a.ok = true;
    return a;
}

MChoiceArrangement MExpQuestion::layoutChoicesInGrid(
    QPainter* painter, bool force, int startX, int startY, int available) const
{
    // Four choices, or a forced grid, take two columns without looking at the alternative; for
    // four that may still come back as not fitting. Otherwise the lower of the fitting grids wins,
    // and two columns win a tie.
    const MChoiceArrangement g22 = tryChoiceGrid(painter, 2, 2, force, startX, startY, available);
    if (force || choicesShown() == 4)
        return g22;
    const MChoiceArrangement g32 = tryChoiceGrid(painter, 3, 2, false, startX, startY, available);
    if (g22.ok && (!g32.ok || g22.height <= g32.height))
        return g22;
    if (g32.ok && (!g22.ok || g32.height <= g22.height))
        return g32;
    return MChoiceArrangement();
}

bool MExpQuestion::choicesFitInGrid(int width) const
{
    // Measuring text needs a painter on some device; nothing is painted, so a tiny pixmap will do.
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    // Forced with a generous width, so the result reports the grid's natural width. A grid exactly
    // as wide as asked does not count as fitting.
    return layoutChoicesInGrid(&painter, true, 0, 0, 50000).width < width;
}

void MExpQuestion::drawStar(QPainter* painter, int rightX, int y) const
{
    const QPen saved = painter->pen();
    painter->setPen(QColor(255, 10, 10));
    MIntPoint probe(0, 0);
    // Measured first, because the star has to end at rightX, just before the choice's label, and
    // not begin there.
    const int starWidth = textBox(painter, QStringLiteral("*"), probe, true).width();
    MIntPoint at(rightX - starWidth, y);
    textBox(painter, QStringLiteral("*"), at, false);
    painter->setPen(saved);
}

void MExpQuestion::drawChoice(QPainter* painter, int index, int x, int y) const
{
    // The star goes to the left of x, into the indent, so showing the answers does not move the
    // choice.
    if (answersRevealed() && index == m_correctIndex)
        drawStar(painter, x, y);
    // Label and choice share this point: textBox carries it past the label, and the choice begins
    // there on the same baseline.
    MIntPoint at(x, y);
    textBox(painter, choiceLabel(choiceLetter(index)), at, false);
    shownChoice(index).draw(painter, at, 0);
}

// Where the parts of the question go, relative to its origin, as one measure on a device of the
// dpi found them; what the measure was made for comes first.
struct MExpQuestion::Box
{
    quint64 revision = 0;
    // Kept out of madeAlike on purpose: renumberedAlike compares it and can bring it up to date
    // without a new measure.
    MQuestion::Numbering numbering;
    bool printNumber = false;
    bool gridChoices = false;
    bool exporting = false;
    int dpi = 0;
    int areaWidth = 0;
    int printableWidth = 0;
    QFont font;

    // The label and the problem, on the first line, as placed (scaled when wider than the page).
    MBoxSize first;
    int firstY = 0;
    MIntPoint graphAt;
    MIntPoint numberLineAt;
    MBoxSize numberLine;
    MIntPoint workAt;
    MIntPoint mcAt;
    // Each part's scale: 1 unless it would reach past the printable width.
    double firstScale = 1.0;
    double graphScale = 1.0;
    double numberLineScale = 1.0;
    double workScale = 1.0;
    double mcScale = 1.0;
    double stackedScale[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
    // Where a free-response answer shows when revealed: its baseline's left end and its scale.
    bool answerShown = false;
    MIntPoint answerAt;
    double answerScale = 1.0;
    // The line a free-response answer is placed from, before the first line's depth.
    int answerY = 0;
    // Choices: none, laid out in an arrangement, or one under another.
    enum Choices { NoChoices, Arranged, Stacked } choices = NoChoices;
    MChoiceArrangement arrangement;
    int stackedX = 0;
    int stackedY[5] = {0, 0, 0, 0, 0};
    MIntPoint size;

    // The label's measure, the only way the number reaches the parts' places.
    MBoxSize label;

    // Everything but the numbering, which measures only through the widths of its labels.
    bool madeAlike(const MExpQuestion& q, bool number, bool grid, int deviceDpi) const
    {
        // Every setting that can move a part has to be tested here. One left out would let
        // paintBox use places that no longer match the content.
        return revision == q.contentRevision() && printNumber == number && gridChoices == grid
            && exporting == (q.m_exporting != 0) && dpi == deviceDpi && areaWidth == choiceAreaWidth()
            && printableWidth == currentPageContext().printableSize().x && font == baseFont();
    }
};

// Joins the number and the instruction that stand before the problem: number 7 with an instruction
// gives "7)  " followed by its text. Either may be missing, and with neither the label is empty.
QString MExpQuestion::numberLabel(bool printNumber) const
{
    QString label;
    // Without a format string: every pass of a long assignment labels each question again.
    if (printNumber && isNumbered())
        label = QString::number(number()) + numberSuffix();
    if (instructionShown())
        label += QString::fromUtf8(instruction().constData());
    return label;
}

// Decides whether a box stays usable after the number or the choice letters changed. Going from 8
// to 9 often keeps the label's measure, while 9 to 10 adds a digit and usually forces a new box.
bool MExpQuestion::renumberedAlike(QPainter* painter, Box& box) const
{
    const Numbering now = numbering();
    if (box.numbering == now)
        return true;
    if (answerFormat() == MultipleChoice && !m_exporting) {
        // The choices are arranged by their boxes, each label's among them.
        for (int i = 0; i < choicesShown(); ++i) {
            if (box.numbering.letters[i] == now.letters[i])
                continue;
            MIntPoint probe(0, 0);
            const MBoxSize was = textBox(painter, choiceLabel(box.numbering.letters[i]), probe, true);
            const MBoxSize is = textBox(painter, choiceLabel(now.letters[i]), probe, true);
            if (was.width() != is.width() || was.height() != is.height() || was.depth() != is.depth())
                return false;
        }
    }
    // Everything else the label shows moves the content revision.
    if (box.numbering.number != now.number) {
        const MBoxSize is = labelBox(painter, box.printNumber);
        if (is.width() != box.label.width() || is.height() != box.label.height()
            || is.depth() != box.label.depth())
            return false;
    }
    // Stored after all comparisons have passed, so a box that is turned down still describes the
    // numbering it was measured for.
    box.numbering = now;
    return true;
}

MBoxSize MExpQuestion::labelBox(QPainter* painter, bool printNumber) const
{
    // The shortcut applies when the label is the number alone; it has to measure the same text
    // that numberLabel writes, which is why both use numberSuffix.
    if (printNumber && isNumbered() && !instructionShown())
        return numberBox(painter, number());
    MIntPoint probe(0, 0);
    return textBox(painter, numberLabel(printNumber), probe, true);
}

// Works down the question from its top and notes where each part goes, shrinking parts that are
// wider than the page. The free-response parts, the multiple-choice parts and the final space all
// lower cur.y in turn. The returned reference lasts until the next measure or layout reset.
const MExpQuestion::Box& MExpQuestion::measuredBox(QPainter* painter, bool printNumber, bool gridChoices)
{
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
    // A new number as wide as the old one moves nothing: the box is kept with the new label.
    if (m_box && m_box->madeAlike(*this, printNumber, gridChoices, dpi) && renumberedAlike(painter, *m_box))
        return *m_box;
    // Built separately and moved into m_box at the end, so a half-finished box is not left behind
    // as a valid one.
    auto box = std::make_unique<Box>();
    box->revision = contentRevision();
    box->numbering = numbering();
    box->printNumber = printNumber;
    box->gridChoices = gridChoices;
    box->exporting = m_exporting != 0;
    box->dpi = dpi;
    box->areaWidth = choiceAreaWidth();
    const int pageWidth = currentPageContext().printableSize().x;
    box->printableWidth = pageWidth;
    box->font = baseFont();

    MIntPoint cur(0, 0);
    int right = 0;
    const int a = mathAxisHeight(baseFont());
    const int format = answerFormat();

    box->label = labelBox(painter, printNumber);
    const MBoxSize natural = box->label.beside(problemSize(painter));
    box->firstScale = fitScale(0, natural.width(), pageWidth);
    const MBoxSize first = scaledBox(natural, box->firstScale);
    box->first = first;
    // The baseline of the first line, one ascent below the top at 0.
    cur.y = -first.ascent();
    box->firstY = cur.y;
    right = qMax(right, first.width());

    if (format == FreeResponse && m_graph) {
        MIntPoint size = layoutClamp(m_graph->paintGraph(painter, MIntPoint(0, 0), true));
        box->graphScale = fitScale(200, size.x, pageWidth);
        size = MIntPoint(scaled(size.x, box->graphScale), scaled(size.y, box->graphScale));
        // cur.y still means a baseline, so the first line's depth is taken off at each placement
        // and from cur.y itself after the last figure. With a baseline at -300, a depth of 100 and
        // the gap of 140, the graph's top is at -540.
        box->graphAt = MIntPoint(200, cur.y - first.depth() - kGraphGap);
        cur.y -= size.y + kGraphGap;
        right = qMax(right, size.x);
    }

    if (format == FreeResponse && m_numberLine) {
        MIntPoint probeLine(0, 0);
        const MBoxSize naturalLine = layoutClamp(m_numberLine->draw(painter, probeLine, 1));
        box->numberLineScale = fitScale(200, naturalLine.width(), pageWidth);
        const MBoxSize line = scaledBox(naturalLine, box->numberLineScale);
        // The number line draws from its baseline; its top goes where the gap ends.
        box->numberLine = line;
        box->numberLineAt = MIntPoint(200, cur.y - first.depth() - 240 - line.ascent());
        cur.y -= line.height() + 240;
        right = qMax(right, line.width());
    }

    // paintBox repeats this condition word for word. If they differed, a figure would be painted
    // over other parts or leave an empty gap.
    if (m_workShape && (format == FreeResponse || (m_alwaysShowWorkShape && !m_mcShape))) {
        MIntPoint size = layoutClamp(combinedFigure(*m_workShape, m_answerShape.get())->size());
        box->workScale = fitScale(kFigureIndent, size.x, pageWidth);
        size = MIntPoint(scaled(size.x, box->workScale), scaled(size.y, box->workScale));
        box->workAt = MIntPoint(kFigureIndent, cur.y - first.depth() - kGraphGap);
        cur.y -= size.y + kGraphGap;
        right = qMax(right, size.x);
    }

    if (format == MultipleChoice && m_mcShape) {
        MIntPoint size = layoutClamp(m_mcShape->size());
        box->mcScale = fitScale(kFigureIndent, size.x, pageWidth);
        size = MIntPoint(scaled(size.x, box->mcScale), scaled(size.y, box->mcScale));
        box->mcAt = MIntPoint(kFigureIndent, cur.y - first.depth() - kGraphGap);
        cur.y -= size.y + kGraphGap;
        right = qMax(right, size.x);
    }

    // Saved before the depth is taken off, because an answer beside the problem needs the baseline
    // itself.
    box->answerY = cur.y;
    cur.y -= first.depth();

    if (format == MultipleChoice && !m_exporting) {
        cur.y -= a / 2;
        const int startX = kChoiceIndent;
        // A page narrower than the column's choice area holds the row or grid only within itself.
        const int available = std::min(qMax(right, choiceAreaWidth() - kExtraWidth), pageWidth - startX);
        MChoiceArrangement arrangement;
        bool forced = false;
        if (!gridChoices)
            arrangement = layoutChoicesInRow(painter, startX, cur.y, available);
        // Tries a row first, then a grid, then one choice under another. A requested grid skips
        // the row and is not refused for its width until the page itself is too narrow.
        if (!arrangement.ok) {
            forced = gridChoices;
            arrangement = layoutChoicesInGrid(painter, forced, startX, cur.y, available);
            // A grid asked for but wider than the page stacks, where each choice scales to fit.
            if (forced && arrangement.width > pageWidth - startX)
                arrangement = MChoiceArrangement();
        }
        if (arrangement.ok) {
            cur.y -= arrangement.height;
            // A row or an unforced grid was checked against the available width; a forced grid was
            // not, so it may widen the question.
            if (forced)
                right = qMax(right, startX + arrangement.width);
            box->choices = Box::Arranged;
            box->arrangement = arrangement;
        } else {
            box->choices = Box::Stacked;
            box->stackedX = startX;
            for (int i = 0; i < choicesShown(); ++i) {
                const MBoxSize natural = choiceBox(painter, i);
                // Stacked choices are scaled one by one, so a single wide choice does not make the
                // others smaller.
                box->stackedScale[i] = fitScale(startX, natural.width(), pageWidth);
                const MBoxSize b = scaledBox(natural, box->stackedScale[i]);
                cur.y -= b.ascent();
                box->stackedY[i] = cur.y;
                cur.y -= b.depth() + kLineGap;
                right = qMax(right, startX + b.width());
            }
        }
    }

    // The written answer is left out where it appears in another way: as a graph or number line
    // from the correct choice, or as an answer figure beside the work, unless the flag asks for
    // both. Unnumbered questions do not show one.
    if (format == FreeResponse && isNumbered() && !(m_graph && correctChoiceGraph())
        && !(m_numberLine && correctChoiceNumberLine())
        && !(m_workShape && m_answerShape && m_stillShowAnswerWithWorkShape == 0)) {
        box->answerShown = true;
        const MMathList answer = shownAnswer();
        MIntPoint probeAnswer(0, 0);
        const MBoxSize answerBox = answer.draw(painter, probeAnswer, 1);
        // Not part of what the question measures, the answer keeps within it: the column the
        // question lands in is that wide and no wider.
        const int limit = std::min(qMax(right + kExtraWidth, choiceAreaWidth()), pageWidth);
        const int lineY = box->answerY;
        // With enough space the answer goes below the question, moved down by a third of the spare
        // room but by no more than a. With 900 to spare and a at 120, it moves 120.
        if (space() > answerBox.height()) {
            box->answerScale = fitScale(3 * a, answerBox.width(), limit);
            box->answerAt = MIntPoint(3 * a,
                lineY - qMin((space() - answerBox.height()) / 3, a) - first.depth()
                    - scaled(answerBox.ascent(), box->answerScale));
        } else {
            const int besideX = first.width() + a;
            // The answer is tried on the problem's own baseline, where it takes no extra height.
            const double beside = fitScale(besideX, answerBox.width(), limit);
            // Smaller than this after the problem, it goes under the problem instead.
            constexpr double kLeastBeside = 0.75;
            if (beside >= kLeastBeside) {
                box->answerScale = beside;
                box->answerAt = MIntPoint(besideX, lineY);
            } else {
                // The question keeps the room whether its answer shows or not, so the answers in
                // context fall on the student's pages.
                box->answerScale = fitScale(3 * a, answerBox.width(), limit);
                box->answerAt
                    = MIntPoint(3 * a, lineY - first.depth() - scaled(answerBox.ascent(), box->answerScale));
                const int needed = scaled(answerBox.height(), box->answerScale) + a;
                // If 1500 are needed and the space is 600, 900 are taken here and the space adds
                // 600 below, 1500 in all.
                if (needed > space())
                    cur.y -= needed - space();
            }
        }
    }

    cur.y -= space();
    // cur.y has run downwards from 0, so its negative is the height. The width is at least the
    // choice area, so narrow questions fill their column.
    box->size = MIntPoint(qMax(right + kExtraWidth, choiceAreaWidth()), -cur.y);
    m_box = std::move(box);
    return *m_box;
}

// Draws the parts at the places in the box, moved to the origin. Answer graphs, intervals and
// figures appear when answers are revealed, without changing the size, since the box was measured
// for both cases.
void MExpQuestion::paintBox(QPainter* painter, const Box& box, MIntPoint origin) const
{
    const int x0 = origin.x;
    const int y0 = origin.y;
    const int format = answerFormat();
    {
        // The point is on the baseline, and the label moves it on to where the problem begins. One
        // scale covers both, so they stay joined.
        MIntPoint at(x0, y0 + box.firstY);
        const ScaledAbout fit(painter, at, box.firstScale);
        textBox(painter, numberLabel(box.printNumber), at, false);
        m_problem.draw(painter, at, 0);
    }

    if (format == FreeResponse && m_graph) {
        const MIntPoint at(x0 + box.graphAt.x, y0 + box.graphAt.y);
        const ScaledAbout fit(painter, at, box.graphScale);
        const MGraph* choiceGraph = answersRevealed() ? correctChoiceGraph() : nullptr;
        if (choiceGraph || (answersRevealed() && m_answerGraph)) {
            // The answer is added to a copy, so the stored graph remains the bare question. A
            // graph in the correct choice has priority over the separate answer graph.
            MGraph shown(*m_graph);
            shown.copyFeaturesFrom(choiceGraph ? *choiceGraph : *m_answerGraph);
            shown.setAnswerColouring(true);
            shown.paintGraph(painter, at, false);
        } else {
            m_graph->paintGraph(painter, at, false);
        }
    }

    if (format == FreeResponse && m_numberLine) {
        MIntPoint at(x0 + box.numberLineAt.x, y0 + box.numberLineAt.y);
        const MLineGraph* choiceLine = answersRevealed() ? correctChoiceNumberLine() : nullptr;
        if (choiceLine) {
            // Again a copy, whose added intervals are coloured as the answer while the stored line
            // stays empty of them.
            MLineGraph shown(*m_numberLine);
            shown.appendIntervalsFrom(*choiceLine);
            // The inner braces end the line's scale here, before the written answer sets its own.
            shown.setColourMode(MLineGraph::AnswerIntervals);
            {
                const ScaledAbout fit(painter, at, box.numberLineScale);
                shown.draw(painter, at, 0);
            }
            // The graph alone does not say the solution ("No solution." draws nothing at all): the
            // written answer goes under it, in the question's space.
            const MMathList writing = correctChoiceWriting();
            if (writing.count() > 0) {
                MIntPoint probeLabel(0, 0);
                const MBoxSize label = writing.draw(painter, probeLabel, 1);
                const QPen saved = painter->pen();
                painter->setPen(QColor(255, 10, 10));
                const double labelScale
                    = fitScale(200, label.width(), std::min(box.size.x, box.printableWidth));
                // The line draws down from its top, and its numbers hang a little below its box:
                // under them all, or the solution runs into the first one ("x <= -23" on "-26").
                MIntPoint labelAt(x0 + 200,
                    at.y - box.numberLine.height() - scaled(kNumberLineNumbersOverhang, box.numberLineScale)
                        - kNumberLineLabelGap - scaled(label.ascent(), labelScale));
                const ScaledAbout fit(painter, labelAt, labelScale);
                writing.draw(painter, labelAt, 0);
                painter->setPen(saved);
            }
        } else {
            const ScaledAbout fit(painter, at, box.numberLineScale);
            m_numberLine->draw(painter, at, 0);
        }
    }

    if (m_workShape && (format == FreeResponse || (m_alwaysShowWorkShape && !m_mcShape))) {
        const MIntPoint p(x0 + box.workAt.x, y0 + box.workAt.y);
        const ScaledAbout fit(painter, p, box.workScale);
        if (answersRevealed()) {
            combinedFigure(*m_workShape, m_answerShape.get())->paintAt(painter, &p, false);
        } else {
            // The work figure alone may have other bounds than with the answer added. It is
            // shifted by the difference, so it stands in the same place before and after the
            // answer is revealed: a work edge at 0 and an answer edge at -300 move it 300 to the
            // right.
            int wl = 0, wr = 0, wb = 0, wt = 0, al = 0, ar = 0, ab = 0, at = 0;
            m_workShape->bounds(0, 0, &wl, &wr, &wb, &wt, false);
            int dx = 0, dy = 0;
            if (m_answerShape && m_answerShape->bounds(0, 0, &al, &ar, &ab, &at, false)) {
                if (al < wl)
                    dx = wl - al;
                if (at > wt)
                    dy = at - wt;
            }
            const MIntPoint shifted(p.x + dx, p.y - dy);
            m_workShape->paintAt(painter, &shifted, false);
        }
    }

    if (format == MultipleChoice && m_mcShape) {
        const MIntPoint p(x0 + box.mcAt.x, y0 + box.mcAt.y);
        const ScaledAbout fit(painter, p, box.mcScale);
        m_mcShape->paintAt(painter, &p, false);
    }

    // Position and scale were worked out with the box whether or not answers show, so revealing
    // one needs no new measure.
    if (answersRevealed() && box.answerShown) {
        const MMathList answer = shownAnswer();
        const QPen saved = painter->pen();
        painter->setPen(QColor(255, 10, 10));
        MIntPoint at(x0 + box.answerAt.x, y0 + box.answerAt.y);
        {
            const ScaledAbout fit(painter, at, box.answerScale);
            answer.draw(painter, at, 0);
        }
        painter->setPen(saved);
    }

    if (box.choices == Box::Arranged) {
        for (int i = 0; i < choicesShown(); ++i)
            drawChoice(painter, i, x0 + box.arrangement.x[i], y0 + box.arrangement.y[i]);
    } else if (box.choices == Box::Stacked) {
        for (int i = 0; i < choicesShown(); ++i) {
            const MIntPoint at(x0 + box.stackedX, y0 + box.stackedY[i]);
            const ScaledAbout fit(painter, at, box.stackedScale[i]);
            drawChoice(painter, i, at.x, at.y);
        }
    }
}

// Measures or paints the question and returns its size, storing the size the first time it is
// measured in the ordinary arrangement.
MIntPoint MExpQuestion::paintQuestion(
    QPainter* painter, MIntPoint origin, bool measureOnly, bool printNumber, bool gridChoices)
{
    // A grid request cannot use the stored size, which belongs to the ordinary arrangement, and
    // painting needs the box in any case.
    if (isLayoutValid() && measureOnly && !gridChoices)
        return MIntPoint(placement().width, placement().height);
    MScratchPainter scratch(painter);
    // Measured once into the box (again only when what it was measured for changed); painting
    // places the parts from it.
    const Box& box = measuredBox(painter, printNumber, gridChoices);
    if (!measureOnly)
        paintBox(painter, box, origin);
    const MIntPoint size = box.size;
    // Returned before anything is stored, so trying the grid does not replace the question's
    // ordinary size.
    if (gridChoices)
        return size;
    // A size that is already stored wins over the new measure, so painting does not shift a layout
    // built on it.
    if (isLayoutValid())
        return MIntPoint(placement().width, placement().height);
    storeMeasuredSize(size);
    return size;
}

// Measures or paints the question's line in the answer key: the letter for multiple choice, the
// answer itself for free response, and "***" for an unnumbered question.
MIntPoint MExpQuestion::paintAnswerEntry(QPainter* painter, MIntPoint origin, bool measureOnly)
{
    MScratchPainter scratch(painter);
    const int x0 = origin.x;
    const int y0 = origin.y;
    MIntPoint p(x0, y0);
    // A numbered question without a format takes no height but still reports the least width.
    if (isNumbered() && answerFormat() == FormatNotSet)
        return MIntPoint(kEntryLeastWidth, 0);
    QString text;
    const MMathList* answer = nullptr;
    MIntPoint probe(0, 0);
    MBoxSize natural;
    if (!isNumbered()) {
        text = QStringLiteral("***");
        natural = textBox(painter, text, probe, true);
    } else if (answerFormat() == MultipleChoice) {
        text = QString::number(number()) + numberSuffix() + QLatin1Char(choiceLetter(m_correctIndex));
        natural = textBox(painter, text, probe, true);
    } else {
        // The text is written only when painted: every pass measures each entry of the key.
        natural = numberBox(painter, number());
        // The special answer stands in for a choice when a multiple-choice figure exists. The
        // pointer refers to the question's own list, so nothing is copied for a measure.
        answer = !m_specialAnswer.isEmpty() && m_mcShape ? &m_specialAnswer : &m_choices[m_correctIndex];
    }
    if (answer)
        natural.extendBeside(answer->draw(painter, probe, 1));
    // An entry wider than the page (a chart beside a long label) is made to fit it.
    const double scale = fitScale(0, natural.width(), currentPageContext().printableSize().x);
    const MBoxSize box = scaledBox(natural, scale);
    p.y = y0 - box.ascent();
    if (!measureOnly) {
        MIntPoint at = p;
        const ScaledAbout fit(painter, p, scale);
        // Has to match the text measured by numberBox, or the answer would not start where the
        // measured width assumed.
        if (answer)
            text = QString::number(number()) + numberSuffix();
        textBox(painter, text, at, false);
        if (answer)
            answer->draw(painter, at, 0);
    }
    p.y -= box.depth();
    // Painting advances as measuring does, so both give one width.
    p.x += box.width();
    // y0 - p.y is the height, since p has moved down by ascent and depth. The result does not
    // depend on measureOnly, so a key measured in one pass is painted in the same places.
    return MIntPoint(qMax(p.x - x0 + kEntryExtraWidth, kEntryLeastWidth), y0 - p.y);
}
