#include "foundation/numbers/mrandom.h"

#include <QMutex>
#include <QTime>

#include <cstdint>
#include <utility>

namespace {

// The classic 15-bit linear congruential sequence, one state per thread.
thread_local quint32 t_randState = 1;
thread_local quint64 t_randDraws = 0;

// Redraws of a zero in randomInt before giving up; the chance of reaching it is far below any
// practical concern, but a bound keeps a broken seed from hanging a worker.
constexpr int kMaxZeroRedraws = 1000;
// Rejection draws before an output is taken as it is: each draw is rejected with a chance below 1/2.
constexpr int kMaxRejections = 64;

enum class SeedKind { TimeOfDay, FirstNonZeroRand };

} // namespace

struct MEngineSlot
{
    explicit MEngineSlot(SeedKind k)
        : kind(k)
    {
    }
    QMutex mutex;
    std::mt19937 engine;
    bool seeded = false;
    SeedKind kind;
};

namespace {

// Function-local statics, so the engines are ready for any caller, even one running during static
// initialisation of another file.
MEngineSlot& shuffleSlot()
{
    static MEngineSlot slot(SeedKind::TimeOfDay);
    return slot;
}

MEngineSlot& statisticsSlot()
{
    static MEngineSlot slot(SeedKind::FirstNonZeroRand);
    return slot;
}

quint32 firstNonZeroRand()
{
    for (int i = 0; i < kMaxZeroRedraws; ++i) {
        const int r = programRand();
        if (r != 0)
            return static_cast<quint32>(r);
    }
    return 1;
}

quint32 timeOfDaySeed()
{
    const QTime now = QTime::currentTime();
    const quint32 ms = now.isValid() ? static_cast<quint32>(now.msecsSinceStartOfDay()) : 0u;
    // A stack address differs from run to run and keeps two runs started in the same millisecond apart.
    int marker = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&marker);
    return ms ^ static_cast<quint32>(address)
        ^ static_cast<quint32>(static_cast<std::uint64_t>(address) >> 32);
}

// 0 ... n - 1. A range the 15-bit sequence covers takes one draw reduced modulo n, as it always has
// (stored seeds and their questions rely on that sequence); a wider one joins 15-bit draws into
// enough bits and rejects the uneven top, so every value is equally likely.
std::int64_t drawBelow(std::int64_t n)
{
    constexpr std::int64_t kSpan = std::int64_t(kProgramRandMax) + 1;
    if (n <= kSpan)
        return programRand() % n;
    std::int64_t span = kSpan;
    int parts = 1;
    while (span < n) {
        span *= kSpan;
        ++parts;
    }
    const std::int64_t limit = span - span % n;
    std::int64_t x = 0;
    for (int attempt = 0; attempt <= kMaxRejections; ++attempt) {
        x = 0;
        for (int i = 0; i < parts; ++i)
            x = x * kSpan + programRand();
        if (x < limit)
            break;
    }
    return x % n;
}

} // namespace

int programRand()
{
    ++t_randDraws;
    t_randState = t_randState * 214013u + 2531011u;
    return static_cast<int>((t_randState >> 16) & 0x7FFFu);
}

void seedRandom(unsigned seed)
{
    t_randState = seed;
}

quint64 programRandDrawCount()
{
    return t_randDraws;
}

void seedRandom()
{
    const QTime t = QTime::currentTime();
    seedRandom(static_cast<unsigned>(t.msec() * t.second() + t.minute() * t.hour()));
}

int randomInt(int lo, int hi, bool excludeZero)
{
    if (lo >= hi)
        return lo;
    // 64 bits: hi - lo + 1 overflows an int for very wide ranges.
    const std::int64_t n = static_cast<std::int64_t>(hi) - lo + 1;
    for (int attempt = 0; attempt <= kMaxZeroRedraws; ++attempt) {
        const int r = static_cast<int>(lo + drawBelow(n));
        if (!excludeZero || r != 0)
            return r;
    }
    // Only reached when r = 0 was drawn every time, so lo <= 0 <= hi and one end is non-zero.
    return lo != 0 ? lo : hi;
}

bool percentChance(int p)
{
    return programRand() % 100 < p;
}

void shuffleInts(int* items, int count)
{
    for (int i = 0; i < count - 1; ++i) {
        quint32 j;
        {
            MLockedEngine lock = lockShuffleEngine();
            j = static_cast<quint32>(i) + lock.next() % static_cast<quint32>(count - i);
        }
        std::swap(items[i], items[j]);
    }
}

MLockedEngine::MLockedEngine(MEngineSlot* slot)
    : m_slot(slot)
    , m_engine(&slot->engine)
{
    m_slot->mutex.lock();
    if (!m_slot->seeded) {
        const quint32 seed = m_slot->kind == SeedKind::TimeOfDay ? timeOfDaySeed() : firstNonZeroRand();
        m_slot->engine.seed(seed);
        m_slot->seeded = true;
    }
}

MLockedEngine::~MLockedEngine()
{
    m_slot->mutex.unlock();
}

quint32 MLockedEngine::nextBelow(quint32 bound)
{
    if (bound == 0)
        return 0;
    const quint32 limit = (0xFFFFFFFFu / bound) * bound;
    quint32 x = next();
    for (int i = 0; i < kMaxRejections && x > limit; ++i)
        x = next();
    return x % bound;
}

MLockedEngine lockShuffleEngine()
{
    return MLockedEngine(&shuffleSlot());
}

MLockedEngine lockStatisticsEngine()
{
    return MLockedEngine(&statisticsSlot());
}

quint32 statisticsDrawBelow(quint32 bound)
{
    if (bound == 0)
        return 0;
    return lockStatisticsEngine().nextBelow(bound);
}

namespace {

void reseed(MEngineSlot& slot, quint32 seed)
{
    QMutexLocker locker(&slot.mutex);
    slot.engine.seed(seed);
    slot.seeded = true;
}

} // namespace

void seedShuffleEngine(quint32 seed)
{
    reseed(shuffleSlot(), seed);
}

void seedStatisticsEngine(quint32 seed)
{
    reseed(statisticsSlot(), seed);
}
