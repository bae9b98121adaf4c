#pragma once
// What the targets' seed writers share: --write-seeds=<folder> on the command line, and one file a
// seed in that folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzseeds {

// Says on stderr what could not be written.
inline bool writeSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// With --write-seeds=<folder> among the arguments, writes the seeds there and ends the program.
template <typename Writer> void writeSeedsIfAsked(int argc, char** argv, Writer writeSeeds)
{
    const char prefix[] = "--write-seeds=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
            std::exit(writeSeeds(QString::fromLocal8Bit(argv[i] + sizeof prefix - 1)) ? 0 : 1);
    }
}

} // namespace fuzzseeds
