// Reads arbitrary bytes as a custom question's stored record (after a first byte "R") or else as
// the bracket text a teacher types.  A record that loads is stored again, which must read back to the same
// bytes, and generates its question with its teacher graphs; a text is checked for the part that
// does not read, highlighted as the editor does, and read as a question and as a choice.  The set a
// text makes is stored and read back with its typed texts unchanged, and every question generated is
// stored and read back as a question that stores to the same bytes and paints.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/custom_questions: records of a
// plain question, one with every graph switched on, and texts with nested, escaped and broken
// brackets.
#include "custom/mcustomquestiongenerator.h"
#include "custom/mmathtextwidgets.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/program/mlogfile.h"
#include "framework/mquestion.h"
#include "fuzzseeds.h"
#include "notation/mmathlist.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QByteArray store(MCustomQuestionGenerator& set)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        set.Serialize(ar);
    }
    return buffer.data();
}

bool load(MCustomQuestionGenerator& set, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        set.Serialize(ar);
        return true;
    } catch (const MException&) {
        return false;
    }
}

QByteArray storeObject(const CObject* object)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        ar.writeObject(object);
    }
    return buffer.data();
}

void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

std::unique_ptr<MQuestion> reload(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        std::unique_ptr<MQuestion> back(ar.readObjectOf<MQuestion>());
        if (back)
            return back;
    } catch (const MException&) {
    }
    fail("a generated question does not read back");
    return nullptr;
}

// What goes into a file with the set it came from, and what the file gives back: the same question,
// or, for texts that were not whole characters, one made whole that reads back alike from then on.
void storeAndReload(const MQuestion& question, bool whole)
{
    const QByteArray bytes = storeObject(&question);
    std::unique_ptr<MQuestion> back = reload(bytes);
    const QByteArray again = storeObject(back.get());
    if ((whole && again != bytes) || storeObject(reload(again).get()) != again)
        fail("a generated question reads back as another");
    back->paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
}

void readRecord(const QByteArray& bytes)
{
    MCustomQuestionGenerator set;
    if (!load(set, bytes))
        return;
    const QByteArray again = store(set);
    MCustomQuestionGenerator back;
    if (!load(back, again) || store(back) != again)
        fail("a stored set reads back as another");
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    if (q) {
        q->paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        storeAndReload(*q, true);
    }
}

void readText(const QByteArray& bytes)
{
    const CString text(bytes);
    int line = 0, column = 0;
    QString part;
    if (findUnreadBracketPart(text, &line, &column, &part) && (line < 1 || column < 1))
        std::abort();
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(bytes));
    MMathTextSyntaxHighlighter highlighter(&document);
    highlighter.rehighlight();
    MCustomQuestionGenerator set;
    set.questionText = text;
    set.answerText = text;
    set.choiceText[0] = CString("other");
    set.multipleChoice = 1;
    (void)set.firstUnreadText(nullptr);
    // What a teacher types is whole characters and reads back as it was; other bytes are made
    // whole by the first reading, and from then on read back alike.
    const bool typeable = QString::fromUtf8(bytes).toUtf8() == bytes;
    const QByteArray stored = store(set);
    MCustomQuestionGenerator back;
    if (!load(back, stored) || back.choiceText[0] != set.choiceText[0]
        || (typeable && (store(back) != stored || back.questionText != text || back.answerText != text)))
        fail("the set a text makes reads back as another");
    const QByteArray again = store(back);
    MCustomQuestionGenerator third;
    if (!load(third, again) || store(third) != again)
        fail("a stored set reads back as another");
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    if (q) {
        q->paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        storeAndReload(*q, typeable);
    }
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, QString::fromLatin1(name), bytes);
    };
    MCustomQuestionGenerator plain;
    plain.multipleChoice = 1;
    plain.questionText = CString("Solve [2x + 1 = 7] for [x].");
    plain.answerText = CString("[x = 3]");
    plain.choiceText[0] = CString("[x = 4]");
    plain.choiceText[1] = CString("[x = 4]");
    MCustomQuestionGenerator graphs;
    graphs.questionText = CString("Draw the image of the circle.");
    graphs.questionHasGraph = 1;
    graphs.questionGraph.reset();
    graphs.questionGraph.partOfQuestion = 0;
    graphs.questionGraph.questionElements.at(0)->setText(CString("circle(-1, 4, 3)"));
    graphs.questionGraph.answerElements.at(0)->setText(CString("circle(1, -4, 3)"));
    for (int slot = 0; slot < MCustomQuestionSettings::kSlots; ++slot) {
        graphs.slotHasGraph(slot) = 1;
        graphs.slotGraph(slot).reset();
        graphs.slotGraph(slot).elements.at(0)->setText(
            CString(QByteArray("x + ") + QByteArray::number(slot)));
    }
    const QByteArray plainRecord = QByteArray("R") + store(plain);
    const QByteArray graphRecord = QByteArray("R") + store(graphs);
    return write("record-plain", plainRecord) && write("record-graphs", graphRecord)
        && write("text-nested", "[piecewise function [x+1] if [x < 0], [xx] if [x >= 0]]")
        && write("text-escaped", "1 \\[not maths] and [sqrt(9)]\n[open\nstill]")
        && write("text-broken", "1 [2x +] then [3 $ 4] and [(]");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (data[0] == 'R')
        readRecord(bytes.mid(1));
    else
        readText(bytes);
    return 0;
}
