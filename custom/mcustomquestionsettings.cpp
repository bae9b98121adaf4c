#include "mcustomquestionsettings.h"

#include "custom/mcustomquestiongenerator.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "framework/mquestion.h"
#include "notation/mbracketparts.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool hasUnreadItem(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (item->hasUnreadBracketLook())
            return true;
        if (const MVerticalList* lines = item->verticalList())
            for (int l = 0; l < lines->lineCount(); ++l)
                if (hasUnreadItem(*lines->lineAt(l)))
                    return true;
    }
    return false;
}

} // namespace

bool MCustomQuestionSettings::anyWrongChoice() const
{
    for (int slot = 1; slot < kSlots; ++slot)
        if (slotHasContent(slot))
            return true;
    return false;
}

namespace {

const char* const kFields[MCustomQuestionSettings::kSlots + 1]
    = {QT_TRANSLATE_NOOP("MCustomQuestionOptions", "The question"),
        QT_TRANSLATE_NOOP("MCustomQuestionOptions", "The answer"),
        // Named as the boxes are, not by a letter: the preview letters the answer first and the
        // page shuffles, so no letter would stay true.
        QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Wrong choice 1"),
        QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Wrong choice 2"),
        QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Wrong choice 3"),
        QT_TRANSLATE_NOOP("MCustomQuestionOptions", "Wrong choice 4")};

// The deepest nesting of unescaped square brackets, as the highlighter and the splitter count them.
int squareBracketDepth(const CString& text)
{
    int depth = 0;
    int deepest = 0;
    const char* p = text.constData();
    for (int i = 0; i < text.length(); ++i) {
        if (p[i] == '[' && (i == 0 || p[i - 1] != '\\'))
            deepest = std::max(deepest, ++depth);
        else if (p[i] == ']' && depth > 0)
            --depth;
    }
    return deepest;
}

// Whether the laid-out list keeps within what the list and stack readers take back.
bool fitsStoredShape(const MMathList& list)
{
    if (list.count() > MMathList::maxStoredItems)
        return false;
    for (int i = 0; i < list.count(); ++i) {
        const MVerticalList* lines = list.itemAt(i)->verticalList();
        if (!lines)
            continue;
        if (lines->lineCount() > MVerticalList::maxStoredLines)
            return false;
        for (int l = 0; l < lines->lineCount(); ++l)
            if (!fitsStoredShape(*lines->lineAt(l)))
                return false;
    }
    return true;
}

// Levels of objects the items of a list take when the list is stored in place (as a question
// holds its texts): the list itself takes none.
int storedItemDepth(const MMathList& list)
{
    return CArchive::storedDepth(&list) - 1;
}

// The list's record, as the file keeps it.
QByteArray storedRecord(const MMathList& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    ar.writeOwnedObject(&list);
    ar.detachDevice();
    return bytes;
}

// Whether the list comes back from its record as it went in.  What the file keeps is compared,
// the record read back and written again: the maths' own equality compares values, which for
// some the file keeps whole (a power of a number past the int range, a piecewise function in
// another) says false.
bool readsBackEqual(const MMathList& list)
{
    try {
        QByteArray bytes = storedRecord(list);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        const std::unique_ptr<MMathList> read(ar.readObjectOf<MMathList>());
        ar.detachDevice();
        return read && storedRecord(*read) == bytes;
    } catch (const MArchiveException&) {
        return false;
    }
}

// Levels an assignment opens above the items of a question's text (choice false) or of its
// answer and choices, measured on a small question whose deepest items are in that text: two
// lines make a stack, one line none.
int measureLevelsAbove(bool choice)
{
    const CString deep("1\n2");
    MCustomQuestionGenerator set;
    set.questionText = choice ? CString("x") : deep;
    set.answerText = choice ? deep : CString("4");
    set.choiceText[0] = CString("5");
    set.multipleChoice = 1;
    std::unique_ptr<MQuestion> question(set.generateQuestion());
    if (!question || !set.acceptQuestion(question.get()))
        return CArchive::maxThreadObjectDepth;
    question.release();
    MMathList list;
    list.setBracketText(deep, MCustomQuestionGenerator::kChoiceWidth, nullptr);
    return set.depthInAssignment() - storedItemDepth(list);
}

int levelsAboveText(bool choice)
{
    static const int levels[2] = {measureLevelsAbove(false), measureLevelsAbove(true)};
    return levels[choice ? 1 : 0];
}

} // namespace

QString overlongTextMessage(const QString& field, const CString& text, int width,
    const MUserChoiceGraph* graph, int levelsAbove, bool readBack)
{
    using S = MCustomQuestionSettings;
    auto tr = [](const char* s) { return QCoreApplication::translate("MCustomQuestionOptions", s); };
    if (text.length() > S::kMaxTextBytes)
        return tr("%1 is %2 characters long, but it can be at most %3.  Shorten it.")
            .arg(field)
            .arg(text.length())
            .arg(S::kMaxTextBytes);
    const int lines = int(std::count(text.constData(), text.constData() + text.length(), '\n')) + 1;
    if (lines > S::kMaxTextLines)
        return tr("%1 has %2 lines, but it can have at most %3.  Take out some lines.")
            .arg(field)
            .arg(lines)
            .arg(S::kMaxTextLines);
    const int depth = squareBracketDepth(text);
    if (depth > S::kMaxBracketDepth)
        return tr("%1 has square brackets nested %2 deep, but they can nest at most %3 deep.  Take "
                  "out some of the inner brackets.")
            .arg(field)
            .arg(depth)
            .arg(S::kMaxBracketDepth);
    MMathList laidOut;
    laidOut.setBracketText(text, width, nullptr);
    if (!fitsStoredShape(laidOut))
        return tr("%1 makes more than %2 lines or items on the page.  Shorten it.")
            .arg(field)
            .arg(MVerticalList::maxStoredLines);
    if (levelsAbove < 0)
        return QString();
    // Subscripts, exponents, fractions and brackets each open records inside one another in the
    // file; the reader takes back only so many at once, and the writer cuts a tree it would not.
    if (graph)
        laidOut = MUserChoiceGraph(*graph).placeWithText(laidOut);
    if (levelsAbove + storedItemDepth(laidOut) > CArchive::maxThreadObjectDepth
        || (readBack && !readsBackEqual(laidOut)))
        return tr("%1 has maths nested too deeply inside other maths for the file to keep.  Take out "
                  "some of the subscripts, exponents, fractions or brackets inside one another.")
            .arg(field);
    return QString();
}

int MCustomQuestionSettings::firstOverlongText(QString* message, bool readBack) const
{
    for (int field = 0; field <= kSlots; ++field) {
        const CString& text = field == 0 ? questionText : slotText(field - 1);
        // The question's narrower layout makes the more lines.
        const int width = field == 0 ? MCustomQuestionGenerator::questionWidth(false)
                                     : MCustomQuestionGenerator::kChoiceWidth;
        const MUserChoiceGraph* graph = nullptr;
        if (field > 0 && slotHasGraph(field - 1))
            graph = field == 1 ? &answerGraph : &choiceGraph[field - 2];
        const QString why
            = overlongTextMessage(QCoreApplication::translate("MCustomQuestionOptions", kFields[field]), text,
                width, graph, levelsAboveText(field > 0), readBack);
        if (!why.isEmpty()) {
            if (message)
                *message = why;
            return field;
        }
    }
    return -1;
}

int MCustomQuestionSettings::firstUnreadText(QString* message) const
{
    for (int field = 0; field <= kSlots; ++field) {
        const CString& text = field == 0 ? questionText : slotText(field - 1);
        int line = 0, column = 0;
        QString part;
        if (findUnreadBracketPart(text, &line, &column, &part)) {
            if (message)
                *message = unreadBracketMessage(
                    QCoreApplication::translate("MCustomQuestionOptions", kFields[field]), line, column,
                    part);
            return field;
        }
    }
    return -1;
}

namespace {

// Where each maths part of the text starts, in bytes of the text with "\r\n" read as "\n", by
// the splitter's own rule: an unescaped "[" at depth 0 opens a part and its "]" closes it.
std::vector<int> mathPartStarts(const QByteArray& text)
{
    std::vector<int> starts;
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '[' && (i == 0 || text.at(i - 1) != '\\')) {
            if (depth++ == 0)
                starts.push_back(i);
        } else if (c == ']' && depth > 0) {
            --depth;
        }
    }
    return starts;
}

} // namespace

bool findUnreadBracketPart(const CString& text, int* line, int* column, QString* part)
{
    QByteArray bytes(text.constData(), text.length());
    bytes.replace("\r\n", "\n");
    const std::vector<int> starts = mathPartStarts(bytes);
    size_t index = 0;
    for (const MBracketPiece& piece : splitBracketText(text)) {
        if (!piece.isMath)
            continue;
        const int start = index < starts.size() ? starts[index] : 0;
        ++index;
        MMathList read;
        read.appendBracketPart(piece.text);
        if (!hasUnreadItem(read))
            continue;
        // A search from -1 would start at the end.
        const int lineStart = start > 0 ? bytes.lastIndexOf('\n', start - 1) + 1 : 0;
        if (line)
            *line = int(bytes.left(start).count('\n')) + 1;
        // Characters, not bytes, as the editor counts them.
        if (column)
            *column = QString::fromUtf8(bytes.mid(lineStart, start - lineStart)).size() + 1;
        if (part)
            *part = piece.text.toQString();
        return true;
    }
    return false;
}

QString unreadBracketMessage(const QString& field, int line, int column, const QString& part)
{
    QString shown = part;
    if (shown.size() > 40)
        shown = shown.left(37) + QStringLiteral("...");
    return QCoreApplication::translate("MCustomQuestionOptions",
        "%1, line %2, character %3: the maths %4 cannot be read.  Check its brackets and symbols.")
        .arg(field)
        .arg(line)
        .arg(column)
        .arg(shown);
}
