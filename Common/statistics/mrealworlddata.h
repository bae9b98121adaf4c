#pragma once
// The built-in data sets of the statistics questions: labelled sets of published figures (ids 2 to
// 23), generated samples of everyday measurements (101 to 116) and time series in label order (201
// to 218).  A record holds one set at a time, cut down to the number of rows a question asks for.
//
// The published sets are resource files (data/<id>.json, each naming its source) read once, on first
// use; a set whose file is missing simply builds nothing, and the random choices skip it.  Every title
// and label goes through the translation context "MAbsValueEquationsGenerator", except the labels a
// set marks as untranslated.
//
// A record belongs to one thread.  randomInt and percentChance draw from the calling thread's sequence,
// the window start and the weighted samples from the statistics engine.
#include "Common/statistics/mdataset.h"
#include "foundation/text/cstring.h"

#include <QList>
#include <QString>
#include <QStringList>

struct MRealWorldData
{
    // Attempts a choice makes before it gives up with an empty record: no request of a question comes
    // near it, so an empty record after a choice means the request itself could not be met.
    static constexpr int kMaxChoiceAttempts = 200;

    MDataSet values;
    CString title; // the name of the set
    CString categoryHeader; // header of the label column: what is counted
    CString valueHeader; // header of the value column: the unit
    QStringList labels; // empty, or one per value
    CString summaryTitle; // optional
    CString listTitle; // optional
    qint32 id = 0; // 0 while empty

    static QString tr(const char* source);

    // summaryTitle, else title: dot plots and frequency tables.
    CString summaryChartTitle() const;
    // listTitle, else summaryTitle, else title: stem-and-leaf plots and data lists.
    CString valueListTitle() const;

    void clear();
    void addRow(double value, const QString& label);
    int rowCount() const { return values.size(); }

    // Exactly count rows of one labelled set (with labelledPercent % chance, ids 2 to 23) or one
    // generated sample (101 to 116), in the set's stored order with random rows left out; id > 0 asks
    // for that set.  Empty when count < 0, when id names no set or its set is too short for count.
    void chooseSample(int count, int labelledPercent, int id);
    // Exactly count consecutive rows of one time series (id >= 1 asks for that one), possibly thinned
    // to every 2nd, 5th, 10th or 20th row first; later windows are likelier.  Empty when count < 2 or
    // the series asked for is too short.
    void chooseTimeSeries(int count, int id);
    // The held set built again with the same number of rows (new rows, values, or window).
    void reload();
    void shuffleRows();
    // Ascending by value; rows of equal value keep their order.
    void sortByValue();

    // Fills the record with set id (appending rows after what it holds); false when id names no set
    // that can be built.  Generated samples draw count values; the others ignore count.
    bool build(int id, int count);

    // The ids that build something, ascending: the published sets whose files are present and every
    // generated sample.
    static QList<int> availableIds();
    // Where the figures of a published set come from; empty for the generated samples and unknown ids.
    static QString sourceOf(int id);
    static bool isLabelledId(int id) { return id >= 2 && id <= 23; }
    static bool isSampleId(int id) { return id >= 101 && id <= 116; }
    static bool isTimeSeriesId(int id) { return id >= 201 && id <= 218; }

private:
    void buildSample(int id, int count);
    bool buildPublished(int id);
    int randomAvailableId(int first, int last) const;
};
