#pragma once
// Checks a downloaded installer against the detached Ed25519 signature published beside it, so
// that nothing fetched over the network is started unless the release key signed exactly its bytes.
#include <QByteArray>
#include <QString>

class MSignatureCheck
{
public:
    // The raw 32-byte public key releases are signed with: the setting
    // "WebServices/ReleasePublicKey" (base64), else the key built in.  The built-in value is a
    // placeholder whose private half does not exist, so until the maker's release key is set there
    // nothing verifies and no downloaded installer is ever started.
    static QByteArray builtInPublicKey();
    static QString publicKeySetting() { return QStringLiteral("WebServices/ReleasePublicKey"); }
    // Where the signature of an installer is looked for: the installer's path plus ".sig".
    static QString signaturePath(const QString& installerPath);

    explicit MSignatureCheck(const QByteArray& publicKey = builtInPublicKey());

    // A signature is either the 64 raw bytes or their base64 text (surrounding white space allowed).
    bool verifyBytes(const QByteArray& data, const QByteArray& signature, QString* why) const;
    // Reads the installer and its signature file; a missing or unreadable signature is a refusal.
    bool verifyFile(const QString& installerPath, QString* why) const;

private:
    QByteArray m_publicKey;
};
