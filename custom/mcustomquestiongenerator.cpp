/*
 * Turns the texts, choices and graphs a teacher entered into a question, stores them, and edits a
 * question already on a page. The settings are a base class shared with the editor, so
 * settingsToDialog and dialogToSettings pass them across by plain assignment. generateQuestion
 * lays the texts out, leaves out repeated choices and hands over the question. editQuestion goes
 * the other way round: it fills a temporary set from the question, opens the editor on it and
 * copies the newly generated question back. Slot 0 holds the answer and slots 1 to 4 the choices A
 * to D.
 */
#include "mcustomquestiongenerator.h"

#include "custom/mcustomquestionoptions.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/dialogs/msetoptionsrunner.h"
#include "framework/mexpquestion.h"
#include "framework/mpagecontext.h"
#include "framework/mpreferences.h"
#include "graphs/mgraph.h"
#include "graphs/mlinegraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include "foundation/painting/mfonts.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MCustomQuestionGenerator, CObject, 1)

namespace {

// The list read from bracket text on one long line, painted: two texts that give the same picture
// print the same question.
QImage pictureOf(const CString& text)
{
    MMathList list;
    // At 1440 twips to the inch this line is 90 inches long, so ordinary texts do not wrap and a
    // shorter spelling cannot change the picture through a moved line break.
    list.setBracketText(text, 1440 * 90, nullptr);
    const MIntRect ink = list.inkRect();
    const int left = qMin(ink.left, ink.right);
    const int top = qMax(ink.top, ink.bottom);
    const int w = qAbs(ink.right - ink.left) + 300;
    const int h = qAbs(ink.top - ink.bottom) + 300;
    // Twips to pixels of a 96-dpi picture.
    QImage image(qMax(1, w * 96 / 1440), qMax(1, h * 96 / 1440), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint origin(150 - left, -150 - top);
    list.draw(&painter, origin, 0);
    return image;
}

// Each step rewrites one way the expression writer spells what prints plainly.  Applied at the
// first place it matches: "+ (-1 (x))" to "- (x)", a leading "(-1 (x))" to "-(x)", and a group
// that starts a maths part, "[ (a + b) + c", without its parentheses.
bool tidyOnce(const QString& text, int step, QString& out)
{
    auto closing = [&text](int open) {
        int depth = 0;
        for (int i = open; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')') && --depth == 0)
                return i;
        }
        return -1;
    };
    static const QString negated = QStringLiteral("(-1 (");
    for (int at = 0; (at = text.indexOf(step == 2 ? QStringLiteral("[ (") : negated, at)) >= 0; ++at) {
        if (step == 0) {
            if (at < 2 || text.mid(at - 2, 2) != QLatin1String("+ "))
                continue;
            const int end = closing(at);
            if (end < 0 || text[end - 1] != QLatin1Char(')'))
                continue;
            // In "6 + (-1 (3 + 6))" the match is at 4 and end is 15: left(2) keeps "6 ", and seven
            // characters from 8 give "(3 + 6)", so the result is "6 - (3 + 6)".
            out = text.left(at - 2) + QStringLiteral("- ") + text.mid(at + 4, end - at - 4)
                + text.mid(end + 1);
            return true;
        }
        if (step == 1) {
            if (at < 2 || text.mid(at - 2, 2) != QLatin1String("[ "))
                continue;
            const int end = closing(at);
            if (end < 0 || text[end - 1] != QLatin1Char(')'))
                continue;
            out = text.left(at) + QStringLiteral("-") + text.mid(at + 4, end - at - 4) + text.mid(end + 1);
            return true;
        }
        const int open = at + 2;
        const int end = closing(open);
        // The group must be followed by a plus or a minus. Before another sign, such as a product,
        // its parentheses could matter, so the search moves on.
        if (end < 0 || end + 2 >= text.size() || text[end + 1] != QLatin1Char(' ')
            || (text[end + 2] != QLatin1Char('+') && text[end + 2] != QLatin1Char('-')))
            continue;
        out = text.left(open) + text.mid(open + 1, end - open - 1) + text.mid(end + 1);
        return true;
    }
    return false;
}

} // namespace

// Tries the three rewrites in turn and keeps each result while its picture equals that of the
// original text. Comparing with the original rather than with the previous step means that small
// differences cannot add up.
CString MCustomQuestionGenerator::readableBracketText(const CString& text)
{
    const QImage printed = pictureOf(text);
    QString current = text.toQString();
    // Bounded: every accepted step makes the text shorter.
    for (int step = 0; step < 3; ++step) {
        QString next;
        for (int guard = 0; guard < 64 && tidyOnce(current, step, next); ++guard) {
            if (pictureOf(CString(next)) != printed)
                break;
            current = next;
        }
    }
    return CString(current);
}

MCustomQuestionGenerator::MCustomQuestionGenerator()
{
    setStandardDirections(CString());
    setDescription("Custom Question");
}

MCustomQuestionGenerator::~MCustomQuestionGenerator() = default;

MCustomQuestionOptions* MCustomQuestionGenerator::dialog() const
{
    return static_cast<MCustomQuestionOptions*>(existingOptionsDialog());
}

MQueryOptions* MCustomQuestionGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MCustomQuestionOptions(parent);
}

// Copies the settings part alone, members to members; the editor's controls get the values through
// its own exchangeData.
void MCustomQuestionGenerator::settingsToDialog()
{
    if (MCustomQuestionOptions* d = dialog())
        static_cast<MCustomQuestionSettings&>(*d) = settings();
}

void MCustomQuestionGenerator::dialogToSettings()
{
    if (MCustomQuestionOptions* d = dialog())
        settings() = static_cast<const MCustomQuestionSettings&>(*d);
}

// Reading and storing must keep the same field order, with all five graph flags ahead of the five
// graphs. A newer version number is refused before any setting of this class is read.
void MCustomQuestionGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << qint32(multipleChoice) << qint32(0) << questionText;
        for (int slot = 0; slot < kSlots; ++slot)
            ar << slotText(slot);
        ar << qint32(wrapWholePage) << qint32(questionHasGraph);
        questionGraph.Serialize(ar);
        for (int slot = 0; slot < kSlots; ++slot)
            ar << qint32(slotHasGraph(slot));
        for (int slot = 0; slot < kSlots; ++slot)
            slotGraph(slot).Serialize(ar);
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    qint32 format = 0, correct = 0;
    ar >> format >> correct >> questionText;
    multipleChoice = format ? 1 : 0;
    CString texts[kSlots];
    qint32 flags[kSlots] = {0, 0, 0, 0, 0};
    MUserChoiceGraph graphs[kSlots];
    for (int slot = 0; slot < kSlots; ++slot) {
        ar >> texts[slot];
        graphs[slot] = slotGraph(slot);
    }
    qint32 wrap = 1;
    if (version >= 2)
        ar >> wrap;
    wrapWholePage = wrap ? 1 : 0;
    qint32 questionFlag = 0;
    if (version >= 3) {
        ar >> questionFlag;
        questionGraph.Serialize(ar);
        for (qint32& f : flags)
            ar >> f;
        for (MUserChoiceGraph& g : graphs)
            g.Serialize(ar);
    }
    questionHasGraph = questionFlag ? 1 : 0;
    // The stored slots go back into place: the correct one becomes the answer and the others the
    // choices A to D in stored order.  An index outside the slots keeps the answer and drops the last.
    const bool known = correct >= 0 && correct < kSlots;
    // With correct at 2, stored slots 0, 1, 2, 3, 4 go to 1, 2, 0, 3, 4. With correct at 7, stored
    // slots 0 to 3 go to 1 to 4 and the fifth is passed over.
    int choice = 1;
    for (int stored = 0; stored < kSlots; ++stored) {
        int slot;
        if (known && stored == correct)
            slot = 0;
        else if (choice < kSlots)
            slot = choice++;
        else
            continue;
        slotText(slot) = texts[stored];
        slotHasGraph(slot) = flags[stored] ? 1 : 0;
        slotGraph(slot) = graphs[stored];
    }
    settingsToDialog();
}

// Multiple choice needs at least one wrong choice; without one, or for an unknown format, nothing
// changes. The format is kept both in the base class and in multipleChoice, so the two are set
// together.
void MCustomQuestionGenerator::setAnswerFormat(int format)
{
    if (format == MQuestion::FreeResponse) {
        MGenerator::setAnswerFormat(format);
        multipleChoice = 0;
    } else if (format == MQuestion::MultipleChoice && anyWrongChoice()) {
        MGenerator::setAnswerFormat(format);
        multipleChoice = 1;
    } else {
        return;
    }
    // An existing editor has its own copy, and dialogToSettings would bring the old value back if
    // that copy were left alone.
    if (MCustomQuestionOptions* d = dialog())
        d->multipleChoice = multipleChoice;
}

QByteArray MCustomQuestionGenerator::settingsBytes()
{
    return QCryptographicHash::hash(MGenerator::settingsBytes(), QCryptographicHash::Sha256);
}

// Samples six characters, at 5, 10, 15, 20, 25 and 30, wrapped round at length - 1. A text of 11
// characters gives positions 5, 0, 5, 0, 5, 0; one of 2 characters gives position 0 six times.
std::array<qint32, 6> MCustomQuestionGenerator::duplicateKeyOf(const CString& text)
{
    std::array<qint32, 6> key {0, 0, 0, 0, 0, 0};
    const int length = text.length();
    if (length <= 1) {
        key[0] = qint8(text.charAt(0));
        return key;
    }
    const int m = length - 1;
    for (int i = 0; i < 6; ++i)
        key[size_t(i)] = qint8(text.charAt((5 * (i + 1)) % m));
    return key;
}

// Widths are in twips. A printable width of 10800 gives 10800 - 1152 = 9648 for the whole page and
// 5400 - 1152 = 4248 for half. The floor of 4320 keeps the result from falling below 3168.
int MCustomQuestionGenerator::questionWidth(bool wholePage)
{
    const int printable = currentPageContext().printableSize().x;
    return (wholePage ? qMax(printable, 4320) : qMax(printable / 2, 4320)) - 1152;
}

MQuestion* MCustomQuestionGenerator::generateQuestion()
{
    MMathList problem;
    problem.setBracketText(questionText, questionWidth(wrapWholePage != 0), nullptr);

    // The lists of the slots that have content; a wrong choice equal to an earlier one is left out
    // before the choices are counted, so no empty position is ever shown in its place.
    MMathList lists[kSlots];
    bool placed[kSlots] = {true, false, false, false, false};
    int contentCount = 0;
    // A blank answer still takes the first position, but it is no choice the teacher wrote: the
    // count of choices is that of the slots with content.
    int placedCount = slotHasContent(0) ? 1 : 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!slotHasContent(slot)) {
            if (slot == 0)
                lists[0] = MMathList(MMathObject(CString(" ")));
            continue;
        }
        ++contentCount;
        lists[slot].setBracketText(slotText(slot), kChoiceWidth, nullptr);
        // The graph joins the text before the comparison, so what is compared below is text and
        // graph together.
        if (slotHasGraph(slot))
            lists[slot] = slotGraph(slot).placeWithText(lists[slot]);
        if (slot == 0)
            continue;
        bool repeated = false;
        // With answer 4 and choices 3, 4, blank and 5, the second choice repeats the answer: four
        // slots have content and three are placed.
        for (int earlier = 0; earlier < slot && !repeated; ++earlier)
            repeated = placed[earlier] && lists[earlier] == lists[slot];
        if (!repeated) {
            placed[slot] = true;
            ++placedCount;
        }
    }

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(multipleChoice == 1 ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
    q->setAnswersRevealed(answersRevealed());
    int shown = placedCount;
    if (contentCount < 2 || placedCount < 2) {
        q->setAnswerFormat(MQuestion::FreeResponse);
    } else {
        q->setAvailableChoices(placedCount);
        shown = qMin(placedCount, MPreferences::instance().numChoices());
    }
    const std::array<qint32, 6> key = duplicateKeyOf(questionText);
    q->setDuplicateKey(kDuplicateKind, key[0], key[1], key[2], key[3], key[4], key[5]);
    q->setInstruction("");
    q->setProblem(problem);
    if (questionHasGraph)
        questionGraph.attachTo(q.get());
    q->setChoiceCount(shown);
    q->setChoice(0, lists[0], true);
    int position = 1;
    // Positions close up over slots left out: if slots 1 and 4 are placed, they take positions 1
    // and 2.
    for (int slot = 1; slot < kSlots; ++slot)
        if (placed[slot] && q->setChoice(position, lists[slot], false))
            ++position;
    // The open editor's preview shows the answer first; the questions of the page are shuffled.
    const MQueryOptions* open = existingOptionsDialog();
    if (!open || !open->isVisible())
        q->scrambleChoices(true);
    return q.release();
}

bool MCustomQuestionGenerator::canEditQuestion(MQuestion* question)
{
    auto* q = dynamic_cast<MExpQuestion*>(question);
    // A null pointer or another kind of question fails the cast and gives false, which is what
    // lets editQuestion use a static_cast.
    return q && !q->graph() && !q->numberLine() && q->canEditAsText();
}

bool MCustomQuestionGenerator::editQuestion(MQuestion* question)
{
    if (!canEditQuestion(question))
        return false;
    auto* target = static_cast<MExpQuestion*>(question);
    MCustomQuestionGenerator temporary;
    // As the question prints it, when the writer's own spelling says the same less plainly.
    temporary.questionText = readableBracketText(target->problemRef().toBracketText());
    const int correct = target->correctIndex();
    temporary.answerText = readableBracketText(target->choiceText(correct));
    int slot = 1;
    // With the correct choice at 2, positions 0, 1, 3 and 4 fill choices A to D in that order;
    // positions beyond the available ones become blank.
    for (int i = 0; i < kSlots; ++i)
        if (i != correct)
            temporary.choiceText[slot++ - 1]
                = i < target->choicesAvailable() ? readableBracketText(target->choiceText(i)) : CString();
    temporary.wrapWholePage = 1;
    temporary.lastModified = target->lastModified();
    MCustomQuestionOptions* options = static_cast<MCustomQuestionOptions*>(temporary.optionsDialog());
    if (!options)
        return false;
    // The texts must be in place before setAnswerFormat, which refuses multiple choice without a
    // wrong choice, and the editor must exist for either call to reach it.
    temporary.settingsToDialog();
    temporary.setAnswerFormat(target->answerFormat());
    options->setEditMode(true);
    // Up to this point the target is unchanged, so cancelling or generating nothing leaves the
    // question as it was.
    if (runSetOptionsDialog(temporary, true, false, -1, CString()) == setediting::Cancelled
        || temporary.questionCount() == 0)
        return false;
    auto* made = dynamic_cast<MExpQuestion*>(temporary.questionAt(0));
    if (!made)
        return false;
    target->setAnswerFormat(made->answerFormat());
    target->setProblem(made->problemRef());
    target->setAvailableChoices(made->choicesAvailable());
    target->setChoiceCount(made->choicesShown());
    target->resetChoices();
    // The generated question may have its choices in another order, so the correct one is marked
    // by its index and not taken to be at position 0.
    for (int i = 0; i < kSlots; ++i)
        target->setChoice(i, made->choiceRef(i), i == made->correctIndex());
    target->invalidateLayout();
    return true;
}
