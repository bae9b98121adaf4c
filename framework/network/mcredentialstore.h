#pragma once
// Secrets the program keeps outside its settings file: the proxy password and the service token.
// The desktop's credential store holds them when one answers, else memory for the run; never the
// settings file or the log.
#include <QString>

#include <functional>
#include <memory>

class QObject;

// One password text kept outside the settings.
class MCredentialStore
{
public:
    virtual ~MCredentialStore() = default;
    virtual QString read() = 0;
    // What read() gives, handed to answer without waiting here for a store that is slow to reply;
    // never once context is gone.  This base answers at once, before it returns.
    virtual void readLater(QObject* context, std::function<void(const QString&)> answer);
    virtual void store(const QString& secret) = 0;
    // store(secret) without waiting on the store; done runs once it is kept (in memory when the
    // store fails), never once context is gone.  This base keeps it at once, before it returns.
    virtual void storeLater(QObject* context, const QString& secret, std::function<void()> done);
    virtual void remove() = 0;
};

// For the run only: what a desktop without a credential service gets.
class MMemoryCredentialStore : public MCredentialStore
{
public:
    QString read() override { return m_secret; }
    void store(const QString& secret) override { m_secret = secret; }
    void remove() override { m_secret.clear(); }

private:
    QString m_secret;
};

// The desktop's store when one runs, else memory; the first failure switches to memory for good.
std::unique_ptr<MCredentialStore> makeDesktopCredentialStore();
// The same for another entry of the program's; what names the secret in the log line of a failure.
std::unique_ptr<MCredentialStore> makeDesktopCredentialStore(const QString& entry, const QString& what);
