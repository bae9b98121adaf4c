// A long question text from the editor to the file and back, at half the editor's byte limit and
// at the limit: the box lays it out, OK checks it, the set makes its question, and the question is
// stored and read again.  The time at the limit should be twice that at half of it, for a text of
// many short lines (range(1) 1) and for one run without a space (0).
#include "custom/mcustomquestiongenerator.h"
#include "custom/mcustomquestionsettings.h"
#include "custom/mmathtextwidgets.h"
#include "foundation/objects/carchive.h"
#include "framework/mquestion.h"

#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_custom_longtexts {

namespace {

QString longText(int bytes, bool lines)
{
    if (!lines)
        return QString(bytes, QLatin1Char('a'));
    QString text;
    text.reserve(bytes);
    while (text.size() + 10 <= bytes)
        text += text.isEmpty() ? QStringLiteral("aaaaaaaaa") : QStringLiteral("\naaaaaaaaa");
    return text;
}

void BM_LongQuestionFromEditorToFileAndBack(benchmark::State& state)
{
    const QString text = longText(int(state.range(0)), state.range(1) != 0);
    MResizingPlainTextEdit editor;
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.resize(600, 120);
    editor.show();
    QCoreApplication::processEvents();
    MCustomQuestionGenerator set;
    set.questionText = CString(text);
    set.answerText = CString("4");
    for (auto _ : state) {
        editor.setPlainText(text);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(set.firstOverlongText(nullptr));
        std::unique_ptr<MQuestion> question(set.generateQuestion());
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            CArchive ar(&buffer, CArchive::Storing);
            ar.writeOwnedObject(question.get());
            ar.detachDevice();
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        std::unique_ptr<CObject> read(ar.readOwnedObject());
        ar.detachDevice();
        benchmark::DoNotOptimize(read.get());
        editor.clear();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongQuestionFromEditorToFileAndBack)
    ->ArgNames({"bytes", "lines"})
    ->Args({MCustomQuestionSettings::kMaxTextBytes / 2, 1})
    ->Args({MCustomQuestionSettings::kMaxTextBytes, 1})
    ->Args({MCustomQuestionSettings::kMaxTextBytes / 2, 0})
    ->Args({MCustomQuestionSettings::kMaxTextBytes, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_custom_longtexts
