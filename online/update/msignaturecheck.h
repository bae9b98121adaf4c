#pragma once
// Checks a downloaded installer against the detached Ed25519 signature published beside it, so
// that nothing fetched over the network is started unless the release key signed exactly its bytes.
#include <QByteArray>
#include <QString>

class MTestReleaseKey;

class MSignatureCheck
{
public:
    // The raw 32-byte public key releases are signed with.  It is built into the program and no
    // setting replaces it: whoever can write the settings file must not pick what gets installed.
    static QByteArray releasePublicKey();
    // Where the signature of an installer is looked for: the installer's path plus ".sig".
    static QString signaturePath(const QString& installerPath);

    explicit MSignatureCheck(const QByteArray& publicKey = releasePublicKey());

    // A signature is either the 64 raw bytes or their base64 text (surrounding white space allowed).
    bool verifyBytes(const QByteArray& data, const QByteArray& signature, QString* why) const;
    // Reads the installer and its signature file; a missing or unreadable signature is a refusal.
    bool verifyFile(const QString& installerPath, QString* why) const;

private:
    // Only test builds define MTestReleaseKey, which puts a key of the run in place of the release
    // key; the program itself has no code that writes it.
    friend class MTestReleaseKey;
    static QByteArray& testKey();

    QByteArray m_publicKey;
};
