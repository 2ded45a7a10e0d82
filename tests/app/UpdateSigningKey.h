/*
 * Makes a new key pair at construction, keeps the private half in an owning pointer and exposes
 * the public half as raw bytes, so a signature from sign() can be checked against publicKey.
 */
#pragma once

// A fresh Ed25519 key pair that signs update archives in tests.

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

namespace vantor::test {

struct UpdateSigningKey
{
    QByteArray publicKey; // 32 raw bytes
    // The deleter is a function pointer, so it must be given here; the struct can be moved but not
    // copied.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key {nullptr, &EVP_PKEY_free};

    UpdateSigningKey()
    {
        EVP_PKEY *made = nullptr;
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &made);
        EVP_PKEY_CTX_free(context);
        key.reset(made);
        size_t length = 32;
        publicKey.resize(32);
        EVP_PKEY_get_raw_public_key(made, reinterpret_cast<unsigned char *>(publicKey.data()),
                                    &length);
    }
    QByteArray sign(const QByteArray &message) const
    {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        // Ed25519 takes no separate digest, so none is named and the message is signed in one
        // call.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key.get());
        QByteArray signature(64, '\0');
        size_t length = 64;
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }
};

} // namespace vantor::test
