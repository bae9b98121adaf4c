// Prints the MIME type Qt's database gives each file named on the command line, one a line: by
// name, and by content where the name says nothing, as a file manager or a file dialog decides.
// The package check points the database at the one the package's MIME type was built into.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    const QStringList paths = QCoreApplication::arguments().mid(1);
    for (const QString& path : paths)
        std::printf("%s\n", qPrintable(database.mimeTypeForFile(path).name()));
    return paths.isEmpty() ? 2 : 0;
}
