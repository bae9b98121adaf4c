// A long question of prose pasted into the custom editor, at half the editor's byte limit and at
// the limit: the box takes the paste, highlights and checks it, the example is made again, and OK
// checks the text.  The time at the limit should be about twice that at half of it.  The words are
// drawn at random each run.
#include "custom/mcustomquestiongenerator.h"
#include "custom/mcustomquestionoptions.h"
#include "custom/mcustomquestionsettings.h"
#include "custom/mmathtextwidgets.h"

#include <QCoreApplication>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace bench_custom_prose {

namespace {

// Sentences of common words in paragraphs of a few hundred characters, as a teacher pastes them.
QString prose(int bytes, bool paragraphs, std::mt19937& random)
{
    static const char* const words[] = {"the", "train", "leaves", "station", "at", "noon", "and", "travels",
        "north", "for", "three", "hours", "while", "a", "second", "one", "goes", "south", "how", "far",
        "apart", "are", "they", "when", "both", "stop", "each", "of", "students", "measured", "their",
        "shadows", "in", "afternoon", "explain", "your", "answer", "carefully"};
    QString text;
    text.reserve(bytes);
    int paragraph = 0;
    bool sentenceStart = true;
    while (text.size() < bytes - 12) {
        QString word = QLatin1String(words[random() % (sizeof(words) / sizeof(words[0]))]);
        if (sentenceStart)
            word[0] = word[0].toUpper();
        sentenceStart = random() % 12 == 0;
        text += word;
        paragraph += word.size() + 1;
        if (sentenceStart)
            text += QLatin1Char('.');
        if (paragraphs && sentenceStart && paragraph > 300 + int(random() % 1200)) {
            text += QLatin1Char('\n');
            paragraph = 0;
        } else
            text += QLatin1Char(' ');
    }
    return text;
}

void BM_ProsePastedIntoTheCustomEditor(benchmark::State& state)
{
    std::mt19937 random(std::random_device {}());
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = prose(int(state.range(0)), state.range(1) != 0, random);
        auto owned = std::make_unique<MCustomQuestionGenerator>();
        MCustomQuestionGenerator& set = *owned;
        set.answerText = CString("4");
        auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
        set.settingsToDialog();
        dialog->setAttribute(Qt::WA_DontShowOnScreen);
        dialog->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dialog->editor(0)->textCursor().insertText(text);
        QCoreApplication::processEvents();
        for (int i = 0; i < 1000 && dialog->exampleRefreshPending(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(set.firstOverlongText(nullptr));
        state.PauseTiming();
        dialog->hide();
        owned.reset();
        // The set lets its dialog go later; it goes before the next paste is timed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProsePastedIntoTheCustomEditor)
    ->ArgNames({"bytes", "paragraphs"})
    ->Args({MCustomQuestionSettings::kMaxTextBytes / 2, 1})
    ->Args({MCustomQuestionSettings::kMaxTextBytes, 1})
    ->Args({MCustomQuestionSettings::kMaxTextBytes / 2, 0})
    ->Args({MCustomQuestionSettings::kMaxTextBytes, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

} // namespace bench_custom_prose
