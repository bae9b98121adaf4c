// Start-up as the teacher sees it: from starting the program to the first paint of its mapped main
// window (goal: 100 ms in the worst of 10 on one core).  Runs the real program, built next to this
// benchmark, on the display it is given; under a virtual X server and pinned to one core:
//   xvfb-run -a taskset -c 3 build-rel/bench/bench_app_startup
// Each repetition is one start; "max" is the worst of them.  processor_ms is the processor time the
// program itself used by then (all its threads), steadier than the time on a busy machine.  KELBOR_PROGRAM
// names another binary.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench_app_startup {

namespace {

QString programPath()
{
    const QByteArray named = qgetenv("KELBOR_PROGRAM");
    if (!named.isEmpty())
        return QString::fromLocal8Bit(named);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/duveri-raz-iduzedo"));
}

struct Start
{
    double seconds = -1; // to the program's "first paint" line; negative when it never came
    double processorMs = 0; // what the program says it used by then, all threads
};

Start timeOneStart(const QString& program, const QTemporaryDir& home)
{
    Start start;
    int out[2];
    if (pipe(out) != 0)
        return start;
    const QByteArray path = program.toLocal8Bit();
    const QByteArray config = QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit();
    const QByteArray data = QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit();
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("XDG_CONFIG_HOME", config.constData(), 1);
        setenv("XDG_DATA_HOME", data.constData(), 1);
        setenv("KELBOR_QUIT_AFTER_FIRST_PAINT", "1", 1);
        unsetenv("QT_QPA_PLATFORM");
        execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return start;
    }
    std::string said;
    double seconds = -1;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, size_t(n));
        const size_t at = said.find("first paint, ");
        if (at != std::string::npos && said.find('\n', at) != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            start.processorMs = std::atof(said.c_str() + at + 13);
            break;
        }
    }
    // The rest of its output (the closing) is not timed, but must not block it.
    while (read(out[0], buffer, sizeof buffer) > 0) { }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        start.seconds = seconds;
    return start;
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display: run it under xvfb-run -a");
        return;
    }
    const QString program = programPath();
    static QTemporaryDir home;
    // The first start of a fresh profile shows maximised and writes the settings; the teacher's
    // every later start is what is timed.
    static const bool warmed = timeOneStart(program, home).seconds >= 0;
    if (!warmed) {
        state.SkipWithError("the program did not start to its first paint");
        return;
    }
    for (auto _ : state) {
        const Start start = timeOneStart(program, home);
        if (start.seconds < 0) {
            state.SkipWithError("the program did not start to its first paint");
            return;
        }
        state.SetIterationTime(start.seconds);
        state.counters["processor_ms"] = start.processorMs;
    }
}
BENCHMARK(BM_StartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

} // namespace

} // namespace bench_app_startup
