#pragma once
// Random numbers. Two sources:
// - each thread's own small sequence (programRand, 0 ... 32767), which serves randomInt, percentChance
//   and every other question draw; a generation worker seeds its own thread, so a fixed seed reproduces
//   the same questions and one worker's seeding never disturbs another thread;
// - two process-wide 32-bit Mersenne Twisters, each behind its own mutex: the shuffle engine (shuffleInts,
//   seeded from the time of day on first use) and the statistics engine (weighted picks and rising-weight
//   draws, seeded on first use with the first non-zero programRand() of the calling thread).
// Never call the C library's rand()/srand(): its state is shared by all threads and its range differs.
#include <QtGlobal>

#include <random>

struct MEngineSlot;

constexpr int kProgramRandMax = 32767;

// Next value 0 ... 32767 of the calling thread's sequence; a thread that never seeded starts from seed 1.
int programRand();
// Seeds the calling thread's sequence; other threads are unaffected.
void seedRandom(unsigned seed);
// How many values programRand() has given on the calling thread, seeding aside: the draw order is part
// of every question routine's contract, and this makes the number of draws testable.
quint64 programRandDrawCount();
// Seeds the calling thread's sequence from the local time of day (msec * second + minute * hour); called
// once by the start-up code on the main thread.
void seedRandom();

// lo + programRand() % (hi - lo + 1) for a range of up to 32768 values; a wider range joins two or
// three draws and is uniform over the whole of it. lo itself, without drawing, when lo >= hi (even
// lo = 0 with excludeZero). With excludeZero a zero is drawn again, a bounded number of times.
int randomInt(int lo, int hi, bool excludeZero = false);
// programRand() % 100 < p: never for p <= 0, always for p >= 100.
bool percentChance(int p);
// Fisher-Yates shuffle from the front with the shuffle engine, one locked draw per swap; count < 2 does
// nothing.
void shuffleInts(int* items, int count);

// Exclusive use of one of the process-wide engines for as long as the object lives; the engine is seeded
// first when this is its first use. Hold it briefly: every thread that shuffles or picks waits for it.
class MLockedEngine
{
public:
    MLockedEngine(const MLockedEngine&) = delete;
    MLockedEngine& operator=(const MLockedEngine&) = delete;
    ~MLockedEngine();

    std::mt19937& engine() { return *m_engine; }
    quint32 next() { return static_cast<quint32>((*m_engine)()); }
    // An output x drawn until x <= bound * floor(0xFFFFFFFF / bound), reduced modulo bound; 0 for
    // bound 0 without drawing.
    quint32 nextBelow(quint32 bound);

private:
    friend MLockedEngine lockShuffleEngine();
    friend MLockedEngine lockStatisticsEngine();
    explicit MLockedEngine(MEngineSlot* slot);

    MEngineSlot* m_slot;
    std::mt19937* m_engine;
};

MLockedEngine lockShuffleEngine();
MLockedEngine lockStatisticsEngine();

// Locks the statistics engine for one draw of nextBelow(bound); 0 without locking for bound 0. The draw
// of weighted picks and rising-weight integers.
quint32 statisticsDrawBelow(quint32 bound);

// Reseed an engine and mark it as seeded, so tests and reproducible runs get a known sequence.
void seedShuffleEngine(quint32 seed);
void seedStatisticsEngine(quint32 seed);
