// A plain driver for the fuzz targets: feeds every file of the folders (or files) it is given to the
// target once, so the corpora run as ordinary tests without a fuzzing engine.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may judge a replay of whole folders (what its corpus reached); nonzero fails it.
extern "C" int kelborReplayFinished() __attribute__((weak));

extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=0";
}
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KELBOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

int main(int argc, char** argv)
{
    QStringList inputs;
    bool folders = false;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            folders = true;
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                inputs << it.next();
        } else {
            inputs << path;
        }
    }
    inputs.sort();
    LLVMFuzzerInitialize(&argc, &argv);
    for (const QString& path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%d inputs replayed\n", int(inputs.size()));
    if (inputs.isEmpty())
        return 1;
    return folders && kelborReplayFinished ? kelborReplayFinished() : 0;
}
