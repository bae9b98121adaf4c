#pragma once
// Ed25519 signing for the online tests, with a key pair made for the run.
#include "online/update/msignaturecheck.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

// A key pair made for the run; its raw public key and a signer over it.
class TestKey
{
public:
    TestKey()
        : m_key(nullptr, EVP_PKEY_free)
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (context && EVP_PKEY_keygen_init(context.get()) == 1)
            EVP_PKEY_keygen(context.get(), &key);
        m_key.reset(key);
    }

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }

    QByteArray sign(const QByteArray& data) const
    {
        QByteArray signature(64, '\0');
        size_t size = size_t(signature.size());
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// Puts the key of the run in place of the release key for as long as it lives; only test builds
// have this class.
class MTestReleaseKey
{
public:
    explicit MTestReleaseKey(const QByteArray& publicKey) { MSignatureCheck::testKey() = publicKey; }
    ~MTestReleaseKey() { MSignatureCheck::testKey().clear(); }
    MTestReleaseKey(const MTestReleaseKey&) = delete;
    MTestReleaseKey& operator=(const MTestReleaseKey&) = delete;
};
