// The object archive against plain QDataStream writes and reads of the same fields, about the size
// of a large assignment: a list of 10,000 objects, each an int32 version, a double and a short
// text.  The peer writes the same field bytes with no class tags and no object map, and reads them
// into a vector; the ratio benchmarks run both in every iteration and report archive / raw.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/objects/mserializabledata.h"

#include <QBuffer>
#include <QDataStream>

#include <benchmark/benchmark.h>

#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <memory>
#include <vector>

namespace bench_foundation_archive {

namespace {

// The element type of every list here. Its three fields, in this order, are what storeRaw and
// loadRaw repeat by hand, so a field added here has to be added to both of them and to RawItem, or
// the ratios compare unequal work.
class BenchItem : public CObject
{
    KELBOR_DECLARE_SERIAL(BenchItem)
public:
    void Serialize(CArchive& ar) override
    {
        // Both branches must go through the same fields in the same order, because values are read
        // back purely by position.
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeDouble(value);
            ar.writeString(label);
        } else {
            // The version is read only to step past it; every item is stored with 1 and the value
            // is dropped.
            ar.readInt32();
            value = ar.readDouble();
            ar.readString(label);
        }
    }
    double value = 0;
    CString label;
};

KELBOR_IMPLEMENT_SERIAL(BenchItem, CObject, 1)

constexpr int itemCount = 10000;

#ifdef __GLIBC__
// Freed memory stays with the process: otherwise each iteration hands the heap back and touches
// fresh pages again, which on a virtual machine costs more than the work measured and depends on
// which benchmark ran before.  Both sides of every ratio run under the same setting.
[[maybe_unused]] const bool keepFreedMemory = [] {
    // Runs during static initialisation, so the setting is in force before the first list is
    // built. Up to 256 MiB of free memory at the top of the heap is kept instead of being returned
    // to the system.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    return true;
}();
#endif

// Plain value without a CObject base, so a vector holds the items in one block, while the
// archive's list holds a pointer to each separately allocated object.
struct RawItem
{
    qint32 version = 0;
    double value = 0;
    CString label;
};

// Owns both the list and the objects its nodes point to. It can be moved but not copied, so the
// elements are deleted by one owner only.
struct OwnedList
{
    OwnedList() = default;
    explicit OwnedList(CObList* taken)
        : list(taken)
    {
    }
    // The moved unique_ptr leaves null behind, so the destructor of the source finds nothing to
    // release.
    OwnedList(OwnedList&& other) noexcept = default;
    OwnedList& operator=(OwnedList&& other) noexcept
    {
        // The present elements have to go first: moving straight into list would destroy the old
        // CObList without the deleteAllElements call.
        release();
        list = std::move(other.list);
        return *this;
    }
    ~OwnedList() { release(); }
    void release()
    {
        // Null after default construction, a move or an earlier release, so calling this
        // repeatedly does no harm.
        if (list)
            list->deleteAllElements();
        list.reset();
    }
    std::unique_ptr<CObList> list;
};

// Elements are allocated with plain new, so each caller puts the result into an OwnedList to have
// them deleted. Item 3 gets the label "Question 3" and the value 0.75.
std::unique_ptr<CObList> makeList(int count)
{
    auto list = std::make_unique<CObList>();
    for (int i = 0; i < count; ++i) {
        auto* item = new BenchItem;
        item->label.format("Question %d", i);
        item->value = i * 0.25;
        list->append(item);
    }
    return list;
}

// Pins version, byte order and precision, so the bytes depend neither on the Qt defaults nor on
// the host. storeRaw and loadRaw must both use it, or the values would be read in another layout
// than they were written.
void setUpStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_0);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

// Starts from an empty array on each call, so growing the output is part of the time measured, as
// it is in storeRaw. ar is declared after buffer and is therefore destroyed before it.
QByteArray storeArchive(const CObList& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    ar.writeObject(&list);
    ar.detachDevice();
    return bytes;
}

// The same field bytes as BenchItem::Serialize (the texts are all shorter than 255 bytes).
QByteArray storeRaw(const CObList& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    setUpStream(stream);
    // The cast below is unchecked: the list may hold nothing but BenchItem objects, as makeList
    // builds it.
    for (CPtrListNode* node = list.headPosition(); node; node = node->next) {
        const auto* item = static_cast<const BenchItem*>(node->element);
        // One item takes 4 + 8 + 1 bytes and its text: "Question 7" has 10 characters, which makes
        // 23 bytes.
        stream << qint32(1) << item->value << quint8(item->label.length());
        stream.writeRawData(item->label.constData(), item->label.length());
    }
    return bytes;
}

// The loaded objects are handed out, so their deletion stays outside the time measured.
OwnedList loadArchive(QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    // Declared after ar and before the read, so it is in place while the objects are loaded and is
    // gone before the archive is.
    CObList::OwningLoad owning(ar);
    OwnedList loaded(ar.readObjectOf<CObList>());
    ar.detachDevice();
    return loaded;
}

// The raw bytes carry no item count, so count must be the number of items that storeRaw wrote. The
// vector gets its full size at once and does not grow while reading.
std::vector<RawItem> loadRaw(QByteArray& bytes, int count)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    setUpStream(stream);
    std::vector<RawItem> items(static_cast<size_t>(count));
    // A quint8 length is at most 255, so any text fits; no terminator is needed because assign is
    // given the length.
    char text[256];
    for (RawItem& item : items) {
        quint8 length = 0;
        stream >> item.version >> item.value >> length;
        // The number of bytes really read is what goes into the label, so a short read does not
        // pick up leftovers of the previous text.
        const int got = stream.readRawData(text, length);
        item.label.assign(text, got);
    }
    return items;
}

// Uses the steady clock, which adjustments of the system time do not move. The std::function call
// is paid once per run, not per item, and by both sides alike.
double secondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The list is built before the loop and so is not timed; freeing the returned byte array is, here
// and in BM_StoreArchive.
void BM_StoreRaw(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(storeRaw(*source.list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreRaw)->Arg(100)->Arg(itemCount)->Unit(benchmark::kMicrosecond);

void BM_StoreArchive(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(storeArchive(*source.list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreArchive)->Arg(100)->Arg(itemCount)->Unit(benchmark::kMicrosecond);

void BM_LoadRaw(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(int(state.range(0)));
    QByteArray bytes = storeRaw(*source.list);
    for (auto _ : state) {
        std::vector<RawItem> items = loadRaw(bytes, int(state.range(0)));
        state.PauseTiming();
        // Assigning an empty vector frees the items and their labels while the clock is stopped.
        // Left to the end of the loop body, that would count as loading time.
        items = std::vector<RawItem>();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadRaw)->Arg(100)->Arg(itemCount)->Unit(benchmark::kMicrosecond);

void BM_LoadArchive(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(int(state.range(0)));
    QByteArray bytes = storeArchive(*source.list);
    for (auto _ : state) {
        OwnedList loaded = loadArchive(bytes);
        state.PauseTiming();
        // The move assignment calls release, so the loaded objects are deleted while the clock is
        // stopped; the destructor then finds a null list.
        loaded = OwnedList();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadArchive)->Arg(100)->Arg(itemCount)->Unit(benchmark::kMicrosecond);

// Both sides in every iteration, so a busy machine slows them alike; "ratio" is archive / raw.
void BM_StoreRatio(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(itemCount);
    double raw = 0;
    double archive = 0;
    for (auto _ : state) {
        raw += secondsOf([&] { benchmark::DoNotOptimize(storeRaw(*source.list)); });
        archive += secondsOf([&] { benchmark::DoNotOptimize(storeArchive(*source.list)); });
    }
    state.counters["raw_us"] = raw * 1e6 / double(state.iterations());
    state.counters["archive_us"] = archive * 1e6 / double(state.iterations());
    // Ratio of the sums, not the mean of the ratios: raw times of 2 and 4 ms with archive times of
    // 6 and 6 ms give 12 / 6 = 2, where the mean would be 2.25.
    state.counters["ratio"] = archive / raw;
}
BENCHMARK(BM_StoreRatio)->Unit(benchmark::kMillisecond);

void BM_LoadRatio(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(itemCount);
    QByteArray rawBytes = storeRaw(*source.list);
    QByteArray archiveBytes = storeArchive(*source.list);
    double raw = 0;
    double archive = 0;
    for (auto _ : state) {
        // Declared outside the two lambdas, so the loaded data is destroyed at the end of the
        // iteration, after both measurements.
        std::vector<RawItem> items;
        OwnedList loaded;
        raw += secondsOf([&] { items = loadRaw(rawBytes, itemCount); });
        archive += secondsOf([&] { loaded = loadArchive(archiveBytes); });
    }
    state.counters["raw_us"] = raw * 1e6 / double(state.iterations());
    state.counters["archive_us"] = archive * 1e6 / double(state.iterations());
    state.counters["ratio"] = archive / raw;
}
BENCHMARK(BM_LoadRatio)->Unit(benchmark::kMillisecond);

// The copy is deleted inside the timed loop, so the result covers cloning and deletion together,
// unlike the load benchmarks. Source and copy each delete their elements, so the clone must have
// elements of its own.
void BM_CloneObject(benchmark::State& state)
{
    OwnedList source;
    source.list = makeList(itemCount);
    for (auto _ : state) {
        OwnedList copy(cloneObjectOf(source.list.get()));
        benchmark::DoNotOptimize(copy.list.get());
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_CloneObject)->Unit(benchmark::kMillisecond);

// Keyed DATETIME values, as a long generation history stores them.
void BM_LoadDateTimeValues(benchmark::State& state)
{
    MSerializeHelper source;
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1700000000);
    // A step of 3671 s is 1 h 1 min 11 s, so hours, minutes and seconds all change from value to
    // value. The qint64 cast keeps the product from overflowing an int at counts above about
    // 585,000.
    for (int i = 0; i < state.range(0); ++i)
        source.putDateTime("When", first.addSecs(qint64(i) * 3671));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        source.store(ar);
        ar.detachDevice();
    }
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        // Built anew for each pass, so every load starts from an empty helper; destroying its
        // values is timed too.
        MSerializeHelper loaded;
        loaded.load(ar);
        ar.detachDevice();
        benchmark::DoNotOptimize(loaded.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDateTimeValues)->Arg(100000)->Unit(benchmark::kMillisecond);

// String operations that writers lean on.
void BM_StringAppendReserved(benchmark::State& state)
{
    for (auto _ : state) {
        CString s;
        // Three bytes for each append and one more: 3001 for 1000 appends. The string is new in
        // every iteration, so this reservation is timed as well.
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
        // Twelve significant digits make the text "22/7 = 3.14285714286".
        s.format("%d/%d = %.12g", 22, 7, 22.0 / 7.0);
        benchmark::DoNotOptimize(s.constData());
    }
}
BENCHMARK(BM_StringFormat);

void BM_StringReplace(benchmark::State& state)
{
    const CString source(QByteArray(10000, 'a'));
    for (auto _ : state) {
        // A fresh copy for each pass, because replace changes the string and the next pass needs
        // the "aa" pairs again. The replacement is one byte longer than the match, so the text
        // cannot keep its length.
        CString s = source;
        benchmark::DoNotOptimize(s.replace("aa", "bcd"));
    }
}
BENCHMARK(BM_StringReplace);

} // namespace

} // namespace bench_foundation_archive
