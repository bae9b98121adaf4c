// Storing, loading and deep-copying an archive of many small objects, about the size of a
// large assignment: a list of 10,000 objects, each with a version, a text and two numbers.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mobjectcopy.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class BenchItem : public CObject
{
    KELBOR_DECLARE_SERIAL(BenchItem)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar << qint32(1) << name << value << ratio;
        } else {
            qint32 version = 0;
            ar >> version >> name >> value >> ratio;
        }
    }
    CString name;
    qint32 value = 0;
    double ratio = 0;
};

KELBOR_IMPLEMENT_SERIAL(BenchItem, CObject, 1)

constexpr int itemCount = 10000;

struct OwnedList
{
    OwnedList() = default;
    explicit OwnedList(CObList* taken)
        : list(taken)
    {
    }
    ~OwnedList()
    {
        if (list)
            list->deleteAllElements();
    }
    std::unique_ptr<CObList> list;
};

std::unique_ptr<CObList> makeList()
{
    auto list = std::make_unique<CObList>();
    for (int i = 0; i < itemCount; ++i) {
        auto* item = new BenchItem;
        item->name.format("Question %d of the assignment", i);
        item->value = i;
        item->ratio = i * 0.25;
        list->append(item);
    }
    return list;
}

QByteArray storeList(const CObList& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    ar.writeObject(&list);
    ar.detachDevice();
    return buffer.data();
}

void BM_ArchiveStore(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = storeList(*source.list);
        bytes += data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ArchiveStore)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList();
    QByteArray data = storeList(*source.list);
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        OwnedList loaded(ar.readObjectOf<CObList>());
        ar.detachDevice();
        benchmark::DoNotOptimize(loaded.list.get());
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);

void BM_CloneObject(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList();
    for (auto _ : state) {
        OwnedList copy(cloneObjectOf(source.list.get()));
        benchmark::DoNotOptimize(copy.list.get());
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_CloneObject)->Unit(benchmark::kMillisecond);

} // namespace
