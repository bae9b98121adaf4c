// Throughput of the object archive and of the string operations that writers lean on.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

// Every object keeps the default value and label, so building a list involves no formatting and
// all items store the same field values.
class BenchItem : public CObject
{
    KELBOR_DECLARE_SERIAL(BenchItem)
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeDouble(value);
            ar.writeString(label);
        } else {
            // Read only to move on to the double; the version itself is not used.
            ar.readInt32();
            value = ar.readDouble();
            ar.readString(label);
        }
    }
    double value = 0.5;
    CString label = "item";
};

KELBOR_IMPLEMENT_SERIAL(BenchItem, CObject, 1)

QByteArray storeList(const CObList& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    ar.writeObject(&list);
    ar.detachDevice();
    return bytes;
}

// The list does its own bookkeeping on the stack, but its elements come from new, hence the
// deleteAllElements call after the loop, where it is not timed.
void BM_StoreList(benchmark::State& state)
{
    CObList list;
    for (int i = 0; i < state.range(0); ++i)
        list.append(new BenchItem);
    for (auto _ : state)
        benchmark::DoNotOptimize(storeList(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    list.deleteAllElements();
}
BENCHMARK(BM_StoreList)->Arg(100)->Arg(10000);

void BM_LoadList(benchmark::State& state)
{
    CObList list;
    for (int i = 0; i < state.range(0); ++i)
        list.append(new BenchItem);
    // The bytes are complete before the source objects are deleted, so the loop below depends on
    // this array alone.
    QByteArray bytes = storeList(list);
    list.deleteAllElements();
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        CObList::OwningLoad owning(ar);
        // The unchecked cast relies on storeList having written a CObList as the outermost object.
        auto* loaded = static_cast<CObList*>(ar.readOwnedObject());
        // Elements first, then the list, since the list is the only way to reach them. Both
        // deletions are inside the timed loop, so the result is loading plus cleaning up.
        loaded->deleteAllElements();
        delete loaded;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadList)->Arg(100)->Arg(10000);

void BM_StringAppendReserved(benchmark::State& state)
{
    for (auto _ : state) {
        CString s;
        // Sized for all appends at once: 1000 of them at three bytes, and one byte more, make
        // 3001.
        s.reserve(int(state.range(0)) * 3 + 1);
        for (int i = 0; i < state.range(0); ++i)
            s.append("ab+");
        benchmark::DoNotOptimize(s.constData());
    }
}
BENCHMARK(BM_StringAppendReserved)->Arg(1000);

void BM_StringFormat(benchmark::State& state)
{
    CString s;
    for (auto _ : state) {
        s.format("%d/%d = %.12g", 22, 7, 22.0 / 7.0);
        benchmark::DoNotOptimize(s.constData());
    }
}
BENCHMARK(BM_StringFormat);

void BM_StringReplace(benchmark::State& state)
{
    const CString source(QByteArray(10000, 'a'));
    for (auto _ : state) {
        // Copied again in each iteration, so that replace always starts from the unchanged text;
        // the copy is part of the time.
        CString s = source;
        benchmark::DoNotOptimize(s.replace("aa", "bcd"));
    }
}
BENCHMARK(BM_StringReplace);

} // namespace
