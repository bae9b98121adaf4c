/*
 * Keeps each secret under its own entry in the desktop's keychain when the build has one, and in
 * memory otherwise. The blocking calls run a keychain job inside a local event loop, while
 * readLater and storeLater start a job, return, and let a settle closure finish it; both ways
 * share one time limit. Two flags steer every call: m_failed for one object and storeAbsent() for
 * the whole process. Once either is set, reads and writes go to m_memory, which starts empty and
 * receives a secret only when a write falls back to it.
 */
#include "framework/network/mcredentialstore.h"

#include "foundation/program/mlogfile.h"
#include "foundation/text/cstring.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#ifdef KELBOR_HAVE_KEYCHAIN
#include <qt5keychain/keychain.h>
#endif

namespace {

// Entries are filed under this name and their key together, so changing either text leaves secrets
// saved earlier unfound.
const char* const kService = "Duveri Raz-Iduzedo";
const char* const kProxyKey = "proxy-password";

void logLine(const QString& text)
{
    // Outside text goes in as text, never as a format.
    if (MLogFile* log = programLog())
        log->add(MLogFile::Information, CString(text), false);
}

#ifdef KELBOR_HAVE_KEYCHAIN
// The store's answer, or its silence, in this many milliseconds.
constexpr int kAnswerMs = 5000;

class MKeychainStore : public MCredentialStore
{
public:
    MKeychainStore(const QString& entry, const QString& what)
        : m_entry(entry)
        , m_what(what)
        , m_pending(std::make_unique<QObject>())
    {
    }

    QString read() override
    {
        if (m_failed || storeAbsent())
            return m_memory.read();
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        // The job lives on the stack, so it must not delete itself when it finishes.
        job.setAutoDelete(false);
        job.setKey(m_entry);
        if (!run(job)) {
            // No entry is an empty password, not a broken store.
            if (job.error() == QKeychain::EntryNotFound)
                return QString();
            // An error answer switches only this object to memory; a timeout has also set
            // storeAbsent() in run(), which switches the others too.
            fail();
            return m_memory.read();
        }
        return job.textData();
    }
    void readLater(QObject* context, std::function<void(const QString&)> answer) override
    {
        if (m_failed || storeAbsent()) {
            // Here the answer runs before readLater returns, so callers must cope with both an
            // immediate and a later call.
            if (context)
                answer(m_memory.read());
            return;
        }
        // Owned by the store, so a store that goes first takes its jobs and their answers along.
        auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService), m_pending.get());
        // The job frees itself after finishing, and the timer, being its child, goes with it.
        job->setAutoDelete(true);
        job->setKey(m_entry);
        auto* limit = new QTimer(job);
        limit->setSingleShot(true);
        QPointer<QObject> guard(context);
        // Shared because settle is copied into two connections; a plain bool would give each copy
        // a flag of its own.
        auto answered = std::make_shared<bool>(false);
        // Whichever comes first, the job's end or the time limit, answers; the other is ignored.
        auto settle = [this, guard, answer, answered, job, limit](bool finished) {
            if (*answered)
                return;
            *answered = true;
            limit->stop();
            QString secret;
            if (!finished) {
                storeAbsent() = true;
                fail();
                secret = m_memory.read();
            } else if (job->error() == QKeychain::NoError) {
                secret = job->textData();
            } else if (job->error() != QKeychain::EntryNotFound) {
                fail();
                secret = m_memory.read();
            }
            // Checked last, so a failure is recorded even when the context is gone and nobody
            // takes the answer.
            if (guard)
                answer(secret);
        };
        // With m_pending as the receiver the connection ends when the store is destroyed, so
        // settle never runs with a dangling this.
        QObject::connect(job, &QKeychain::Job::finished, m_pending.get(), [settle] { settle(true); });
        QObject::connect(limit, &QTimer::timeout, m_pending.get(), [settle] { settle(false); });
        limit->start(kAnswerMs);
        job->start();
    }
    void storeLater(QObject* context, const QString& secret, std::function<void()> done) override
    {
        if (m_failed || storeAbsent()) {
            m_memory.store(secret);
            if (context)
                done();
            return;
        }
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService), m_pending.get());
        job->setAutoDelete(true);
        job->setKey(m_entry);
        job->setTextData(secret);
        auto* limit = new QTimer(job);
        limit->setSingleShot(true);
        QPointer<QObject> guard(context);
        auto answered = std::make_shared<bool>(false);
        // As readLater: the job's end or the time limit settles it, whichever comes first.
        auto settle = [this, guard, done, answered, job, limit, secret](bool finished) {
            if (*answered)
                return;
            *answered = true;
            limit->stop();
            if (!finished)
                storeAbsent() = true;
            // The job's error is asked for only when the job has finished; a timeout counts as a
            // failure by itself.
            if (!finished || job->error() != QKeychain::NoError) {
                fail();
                m_memory.store(secret);
            }
            if (guard)
                done();
        };
        QObject::connect(job, &QKeychain::Job::finished, m_pending.get(), [settle] { settle(true); });
        QObject::connect(limit, &QTimer::timeout, m_pending.get(), [settle] { settle(false); });
        limit->start(kAnswerMs);
        job->start();
    }
    void store(const QString& secret) override
    {
        // A successful write leaves m_memory alone; the secret is kept there only when the
        // keychain is skipped or fails.
        if (!m_failed && !storeAbsent()) {
            QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
            job.setAutoDelete(false);
            job.setKey(m_entry);
            job.setTextData(secret);
            if (run(job))
                return;
            fail();
        }
        m_memory.store(secret);
    }
    void remove() override
    {
        if (!m_failed && !storeAbsent()) {
            QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
            job.setAutoDelete(false);
            job.setKey(m_entry);
            // The result is not used: an error answer, such as no entry to delete, does not set
            // m_failed.
            run(job);
        }
        m_memory.remove();
    }

private:
    // A store that did not answer once is the desktop's: the program's other entries do not wait
    // for it again in this run.
    static bool& storeAbsent()
    {
        // One flag for all objects of this class, set by a timeout and never cleared, so a silent
        // keychain costs the full wait about once rather than once per entry.
        static bool absent = false;
        return absent;
    }
    // Bounded: a store that does not answer within the time counts as absent.
    static bool run(QKeychain::Job& job)
    {
        // Other events of this thread are delivered while the loop waits, so other code can run
        // before read, store or remove returns.
        QEventLoop loop;
        bool done = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        // The loop is the timer's context, so a timeout that comes after run() has returned
        // reaches nothing.
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        job.start();
        // A job that finishes inside start() has already called quit, which does nothing for a
        // loop not yet running; entering it then would wait out the whole limit.
        if (!done)
            loop.exec();
        if (!done)
            storeAbsent() = true;
        return done && job.error() == QKeychain::NoError;
    }
    void fail()
    {
        // Nothing resets this, so the object stays on memory for the rest of its life.
        m_failed = true;
        logLine(QStringLiteral("No credential store answered: %1 is kept for this run only.").arg(m_what));
    }

    QString m_entry;
    QString m_what;
    bool m_failed = false;
    MMemoryCredentialStore m_memory;
    // Parent of the reads still out.
    std::unique_ptr<QObject> m_pending;
};
#endif

} // namespace

void MCredentialStore::readLater(QObject* context, std::function<void(const QString&)> answer)
{
    if (context)
        answer(read());
}

void MCredentialStore::storeLater(QObject* context, const QString& secret, std::function<void()> done)
{
    // The secret is kept even without a context; only the call to done depends on one.
    store(secret);
    if (context)
        done();
}

std::unique_ptr<MCredentialStore> makeDesktopCredentialStore()
{
    return makeDesktopCredentialStore(QString::fromLatin1(kProxyKey), QStringLiteral("the proxy password"));
}

std::unique_ptr<MCredentialStore> makeDesktopCredentialStore(const QString& entry, const QString& what)
{
#ifdef KELBOR_HAVE_KEYCHAIN
    return std::make_unique<MKeychainStore>(entry, what);
#else
    Q_UNUSED(entry);
    Q_UNUSED(what);
    return std::make_unique<MMemoryCredentialStore>();
#endif
}
