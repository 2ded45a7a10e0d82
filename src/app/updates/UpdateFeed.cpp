/*
 * Turns the feed's JSON into a checked entry and later holds a downloaded archive against it.
 * parse throws at the first field that fails, so a caller gets either a complete entry or an
 * UpdateError. verifyArchive then uses the entry's digest and signature with a public key from the
 * caller, and returns normally only when both match.
 */
#include "app/updates/UpdateFeed.h"

#include "platform/OnDemandLibrary.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

#include <memory>

namespace vantor::app {

namespace {

[[noreturn]] void feedFailure(int code, const QString &text)
{
    throw UpdateError(QLatin1String(UpdateError::ownDomain), code, text);
}

#define VANTOR_LIBCRYPTO_FUNCTIONS(F) \
    F(EVP_PKEY_new_raw_public_key)    \
    F(EVP_PKEY_free)                  \
    F(EVP_MD_CTX_new)                 \
    F(EVP_MD_CTX_free)                \
    F(EVP_DigestVerifyInit)           \
    F(EVP_DigestVerify)

// Only an update's signature needs it.
VANTOR_ON_DEMAND_LIBRARY(LibcryptoFunctions, libcrypto, VANTOR_LIBCRYPTO_SONAME,
                         VANTOR_LIBCRYPTO_FUNCTIONS)

QString feedText(const QJsonObject &object, const char *key)
{
    // A missing key reads as an undefined value, so absent, non-string and empty fields all end in
    // the same error.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        feedFailure(UpdateFeedEntry::malformedFeed,
                    QStringLiteral("The update feed has no valid \"%1\".").arg(QLatin1String(key)));
    return value.toString();
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool UpdateFeedEntry::isAcceptableAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("https")
                || (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
}

UpdateFeedEntry UpdateFeedEntry::parse(const QByteArray &json)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        feedFailure(malformedFeed, QStringLiteral("The update feed could not be read."));
    const QJsonObject object = document.object();

    UpdateFeedEntry entry;
    entry.version = feedText(object, "version");
    const QJsonValue build = object.value(QLatin1String("build"));
    // A JSON string such as "12" is refused by isDouble, and 12.5 by the cast back, which gives
    // 12. The range tests come first because converting a double outside qint64's range is
    // undefined.
    const double number = build.toDouble(-1);
    // Whole numbers only, well inside the exact range of a double.
    if (!build.isDouble() || number < 1 || number > 9007199254740991.0
        || number != double(qint64(number)))
        feedFailure(malformedFeed, QStringLiteral("The update feed has no valid \"build\"."));
    entry.build = qint64(number);

    entry.url = QUrl(feedText(object, "url"), QUrl::StrictMode);
    if (!isAcceptableAddress(entry.url))
        feedFailure(malformedFeed, QStringLiteral("The update feed has no valid \"url\"."));

    const QString digest = feedText(object, "sha256");
    // fromHex skips characters that are not hexadecimal, so the text is checked beforehand; 64
    // digits then give exactly 32 bytes.
    bool hex = digest.size() == 64;
    for (const QChar c : digest)
        hex = hex
                && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')
                    || (c >= u'A' && c <= u'F'));
    if (!hex)
        feedFailure(malformedFeed, QStringLiteral("The update feed has no valid \"sha256\"."));
    entry.sha256 = QByteArray::fromHex(digest.toLatin1());

    // Without the abort option illegal characters would be skipped. A 64-byte signature takes 88
    // base64 characters with padding, and any other decoded length is refused.
    const auto signature = QByteArray::fromBase64Encoding(feedText(object, "signature").toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != 64)
        feedFailure(malformedFeed, QStringLiteral("The update feed has no valid \"signature\"."));
    entry.signature = signature.decoded;
    return entry;
}

void UpdateFeedEntry::verifyArchive(const QByteArray &archive, const QByteArray &publicKey) const
{
    // The digest comes from the same feed as the address, so it shows only that the download is
    // intact; the signature ties the bytes to the holder of the key.
    if (QCryptographicHash::hash(archive, QCryptographicHash::Sha256) != sha256)
        feedFailure(digestMismatch, QStringLiteral("The downloaded update is damaged."));

    // Without the library no signature can be checked: the update is
    // refused, never installed unchecked.
    const LibcryptoFunctions *f = libcrypto().functions();
    if (!f)
        feedFailure(badSignature,
                    QStringLiteral("The update's signature could not be checked: %1")
                            .arg(libcrypto().error()));
    // A key of another length leaves a null pointer, for which unique_ptr calls no deleter. The
    // deleters come from the loaded table, like the calls.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            publicKey.size() == 32 ? f->EVP_PKEY_new_raw_public_key(
                    EVP_PKEY_ED25519, nullptr,
                    reinterpret_cast<const unsigned char *>(publicKey.constData()), 32)
                                   : nullptr,
            f->EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(f->EVP_MD_CTX_new(),
                                                                          f->EVP_MD_CTX_free);
    // Ed25519 takes the whole message in one call and no separate digest, hence the null digest
    // argument. OpenSSL reports failure as 0 or a negative value, so only 1 counts; the && chain
    // keeps a null key or context out of the calls.
    const bool verified = key && context
            && f->EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
            && f->EVP_DigestVerify(context.get(),
                                   reinterpret_cast<const unsigned char *>(signature.constData()),
                                   size_t(signature.size()),
                                   reinterpret_cast<const unsigned char *>(archive.constData()),
                                   size_t(archive.size()))
                    == 1;
    if (!verified)
        feedFailure(badSignature, QStringLiteral("The downloaded update is not signed by Vantor."));
}

} // namespace vantor::app
