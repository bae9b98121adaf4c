#pragma once
// Shared helpers of the chart tests: finding built parts by name, painting a chart offscreen or to
// PDF, and reading the PDF's text back.
#include "figures/mshape.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/mtextutil.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mshapelabels.h"

#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace charttest {

inline std::vector<std::string> childNames(const MShape& shape)
{
    std::vector<std::string> names;
    for (int i = 0; i < shape.childCount(); ++i)
        names.push_back(shape.childAt(i)->name().constData());
    return names;
}

template <class T> int countOf(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i) {
        if (auto* sub = dynamic_cast<const MShape*>(shape.childAt(i)); sub && !dynamic_cast<const T*>(sub))
            n += countOf<T>(*sub);
        else if (dynamic_cast<const T*>(shape.childAt(i)))
            ++n;
    }
    return n;
}

// The items of a label's line, their texts run together.
inline QString labelText(const MLabel& label)
{
    QString out;
    for (int i = 0; i < label.content().count(); ++i)
        out += label.content().itemAt(i)->text().toQString();
    return out;
}

inline QStringList labelTexts(const MShape& shape)
{
    QStringList texts;
    for (MLabel* l : collectLabels(shape)) {
        if (!labelText(*l).isEmpty()) // empty table cells are labels too
            texts << labelText(*l);
    }
    return texts;
}

inline MLabel* labelNamed(const MShape& shape, const char* name)
{
    for (MLabel* l : collectLabels(shape)) {
        if (l->name() == CString(name))
            return l;
    }
    return nullptr;
}

// The chart at 0.08 pixel per twip on white, y up.
inline QImage paint(const MShape& chart)
{
    constexpr double scale = 0.08;
    constexpr int margin = 200;
    const MIntRect box = chart.boundingRect();
    const int w = int(std::ceil((box.right - box.left + 2 * margin) * scale));
    const int h = int(std::ceil((box.top - box.bottom + 2 * margin) * scale));
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWindow(QRect(box.left - margin, box.top + margin, int(w / scale), -int(h / scale)));
    painter.setViewport(0, 0, w, h);
    chart.paint(&painter, nullptr, false);
    return image;
}

inline QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/Common/statistics/golden/" + name + ".png";
}

// The chart printed to a PDF page and its text read back by pdftotext; empty when poppler is missing.
inline QString pdfText(const MShape& chart, bool* available)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    *available = !pdftotext.isEmpty();
    if (!*available)
        return QString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        QPainter painter(&writer);
        const MIntRect box = chart.boundingRect();
        painter.setWindow(QRect(box.left - 720, box.top + 720, 1440 * 8, -1440 * 10));
        painter.setViewport(0, 0, 1440 * 8, 1440 * 10);
        chart.paint(&painter, nullptr, false);
    }
    QProcess text;
    text.start(pdftotext, {"-raw", pdf, "-"});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace charttest
