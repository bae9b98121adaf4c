// Entry point of every benchmark: a headless Qt application (fonts need one), then the runner.
#include <QApplication>

#include <benchmark/benchmark.h>

// A sanitized build also builds the benchmarks; what Qt's platform plugin keeps until
// exit is not what they measure.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
