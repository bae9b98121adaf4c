// Appending to the log when the file is already at its line limit: the normal state of a log that
// has been in use for a while.
#include "foundation/program/mlogfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString fullLogFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.log"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray lines;
    for (int i = 0; i < MLogFile::kMaximumLines; ++i)
        lines += "01/02/26 10:11:12  (I) MGenerator::regenerate: question " + QByteArray::number(i)
            + " accepted\n";
    file.write(lines);
    return path;
}

void runAppends(benchmark::State& state, int slack)
{
    QTemporaryDir dir;
    const QString path = fullLogFile(dir);
    MLogFile log(CString(path), MLogFile::Information, true);
    log.setTrimSlack(slack);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MLogFile::addFormatted(&log, MLogFile::Information, "question %d accepted", ++i));
    state.SetItemsProcessed(state.iterations());
}

// The program's setting: the file is cut back once per kDefaultTrimSlack lines.
void BM_LogAppendAtLimit(benchmark::State& state)
{
    runAppends(state, MLogFile::kDefaultTrimSlack);
}
BENCHMARK(BM_LogAppendAtLimit)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// For comparison: cut back after every line, which rewrites the whole file each time.
void BM_LogAppendAtLimitCutEveryLine(benchmark::State& state)
{
    runAppends(state, 0);
}
BENCHMARK(BM_LogAppendAtLimitCutEveryLine)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// For comparison: append, then read the whole file back to count its lines, for every line.
void BM_LogAppendRecountingEveryLine(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = fullLogFile(dir);
    int i = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        file.write("01/02/26 10:11:12  (I) question " + QByteArray::number(++i) + " accepted\n");
        file.close();
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        benchmark::DoNotOptimize(file.readAll().count('\n'));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogAppendRecountingEveryLine)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
