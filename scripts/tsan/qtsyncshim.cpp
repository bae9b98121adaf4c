// Loaded ahead of QtCore when the generation tests run under ThreadSanitizer.  Qt is not built with
// the sanitizer, so the hand-offs inside its mutexes, semaphores and thread pool are invisible to
// it; these wrappers call the real functions and tell the sanitizer which acquire pairs with which
// release.  Developer tool only.
#include <QMutex>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>
#include <QWaitCondition>

#include <dlfcn.h>

// Weak, and Qt linked in: the tests start helper programs (openssl) that inherit the preload but
// have neither the sanitizer nor Qt, and must still start.
extern "C" void __tsan_acquire(void* address) __attribute__((weak));
extern "C" void __tsan_release(void* address) __attribute__((weak));

namespace {
template <class F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void tsanAcquire(void* address)
{
    if (__tsan_acquire)
        __tsan_acquire(address);
}

void tsanRelease(void* address)
{
    if (__tsan_release)
        __tsan_release(address);
}
} // namespace

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto f = real<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    f(this);
    tsanAcquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto f = real<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = f(this, timeout);
    if (locked)
        tsanAcquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const auto f = real<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    tsanRelease(this);
    f(this);
}

void QSemaphore::acquire(int n)
{
    static const auto f = real<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7acquireEi");
    f(this, n);
    tsanAcquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    static const auto f = real<bool (*)(QSemaphore*, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool got = f(this, n);
    if (got)
        tsanAcquire(this);
    return got;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    static const auto f = real<bool (*)(QSemaphore*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool got = f(this, n, timeout);
    if (got)
        tsanAcquire(this);
    return got;
}

void QSemaphore::release(int n)
{
    static const auto f = real<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7releaseEi");
    tsanRelease(this);
    f(this, n);
}

void QThreadPool::start(QRunnable* runnable, int priority)
{
    static const auto f
        = real<void (*)(QThreadPool*, QRunnable*, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    tsanRelease(runnable);
    f(this, runnable, priority);
}

// A wait gives the mutex up and takes it back inside Qt: without these the sanitizer sees the
// waiter's reads before the wait and the waker's writes under the same mutex as unordered.
bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    static const auto f = real<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    tsanRelease(lockedMutex);
    const bool woken = f(this, lockedMutex, deadline);
    tsanAcquire(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    static const auto f
        = real<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    tsanRelease(lockedMutex);
    const bool woken = f(this, lockedMutex, time);
    tsanAcquire(lockedMutex);
    return woken;
}
