/*
 * Gives each test a client wired to a local server, with its store, network manager and clock
 * supplied by the fixture. SetUp prepares settings and preferences first, then the server, and
 * last the client, which needs the server's port and SSL configuration. Tests steer time through
 * nowValue and wait for the client's signals with waitFor.
 */
#pragma once
// The service client tests: settings in a private folder with test signing pieces, the fake
// service on 127.0.0.1, a clock the test sets, and the token kept in memory.
#include "fakedividoservice.h"

#include "online/service/mdividoencoding.h"
#include "online/service/mdividointerface.h"

#include "foundation/text/mscrambler.h"
#include "framework/mpreferences.h"
#include "framework/network/mcredentialstore.h"

#include <QCoreApplication>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace dividotest {

// Public test pieces: never the service's own.
const char kTestPiece1[] = "test-piece-one-0123456789-abcdefghijk";
const char kTestPiece2[] = "TEST-PIECE-TWO-9876543210-ZYXWVUTSRQP";

// The signature the service checks, computed without the client's own HMAC code.
inline QByteArray serviceDigest(const QByteArray& data)
{
    MDividoSigningMaterial material = dividoSigningMaterial();
    const QByteArray digest = QMessageAuthenticationCode::hash(
        data + material.suffixLong + material.suffixShort, material.key, QCryptographicHash::Sha256);
    // The key material is scrubbed only after the hash has used it; the digest is a separate value
    // and survives.
    material.scrub();
    return digest;
}

class DividoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // Names, format and path must be set before the default-constructed QSettings below, which
        // takes its location from them; otherwise clear() would empty a different store.
        QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Service"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
        QSettings program(QStringLiteral("Reva Vovivova"), QStringLiteral("Duveri Raz-Iduzedo"));
        program.setValue(
            QStringLiteral("Security/SigningKeyPart1"), scrambleText(CString(kTestPiece1)).toQString());
        program.setValue(
            QStringLiteral("Security/SigningKeyPart2"), scrambleText(CString(kTestPiece2)).toQString());
        program.sync();
        preferences().setDefaults();
        // Skipping leaves SetUp at once, so the test body does not run and client stays null.
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        nowValue = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        client = std::make_unique<MDividoInterface>(&store);
        client->setNetworkAccessManager(&network);
        client->setServiceHost(QStringLiteral("127.0.0.1"), server.serverPort());
        client->setSslConfiguration(server.trusting());
        // The lambda reads nowValue at each call, so a test that moves nowValue an hour ahead
        // moves the client's time without waiting.
        client->setClock([this] { return nowValue; });
        MDividoClientInfo info;
        info.platform = QStringLiteral("Win");
        info.productCode = QStringLiteral("VKx");
        info.version = MVersion(2, 55);
        client->setClientInfo(info);
    }
    void TearDown() override
    {
        // Ends the client while the objects it was given still exist; reset() on a null client,
        // after a skipped SetUp, does nothing.
        client.reset();
        preferences().setDefaults();
    }

    // Waits, bounded, for the signal to have come count times in all.
    static bool waitFor(QSignalSpy& spy, int count = 1)
    {
        // Signals already recorded count. The limit applies to each wait, not the total: with
        // count 3 and one recorded, it can take nearly 30 seconds, and one silent wait of 15
        // seconds returns false.
        while (spy.size() < count)
            if (!spy.wait(15000))
                return false;
        return true;
    }

    qint64 nowSeconds() const { return nowValue.toSecsSinceEpoch(); }

    QTemporaryDir settingsDir;
    FakeDividoService server;
    QNetworkAccessManager network;
    MMemoryCredentialStore store;
    QDateTime nowValue;
    // Declared last, so it is destroyed before the store and network manager it was given pointers
    // to.
    std::unique_ptr<MDividoInterface> client;
};

} // namespace dividotest
