// Appending to the log when the file is already at its line limit: the normal state of a log that
// has been in use for a while.  The last benchmark is the way without memory, for comparison.
#include "foundation/program/mlogfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench_foundation_logfile {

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

// A full log is cut back to its newest lines after every line, so each line rewrites the file from
// what the log keeps in memory.
void BM_LogAppendAtLimit(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = fullLogFile(dir);
    MLogFile log(CString(path), MLogFile::Information, true);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MLogFile::addFormatted(&log, MLogFile::Information, "question %d accepted", ++i));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogAppendAtLimit)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// As above with another writer appending to the same file every 100 lines: the log reads the
// file again after each of those.
void BM_LogAppendAtLimitSharedFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = fullLogFile(dir);
    MLogFile log(CString(path), MLogFile::Information, true);
    int i = 0;
    for (auto _ : state) {
        if (++i % 100 == 0) {
            QFile other(path);
            other.open(QIODevice::WriteOnly | QIODevice::Append);
            other.write("(I) from another writer\n");
        }
        benchmark::DoNotOptimize(
            MLogFile::addFormatted(&log, MLogFile::Information, "question %d accepted", i));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogAppendAtLimitSharedFile)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A log that has not reached the limit: append only.
void BM_LogAppendBelowLimit(benchmark::State& state)
{
    QTemporaryDir dir;
    MLogFile log(CString(dir.filePath(QStringLiteral("short.log"))), MLogFile::Information, true);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MLogFile::addFormatted(&log, MLogFile::Information, "question %d accepted", ++i));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogAppendBelowLimit)->Iterations(5000)->Unit(benchmark::kMicrosecond);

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

} // namespace bench_foundation_logfile
