#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

namespace platform {
class Defaults;
}

// The one release of the qzt memory-engine helper this build installs: its
// version and the SHA-256 of its archive. It comes only from the pin compiled
// into the application, never from a setting, so that nothing outside the
// build can make the installer accept other bytes.
struct QZTPin
{
    // Always begins with a lower-case "v".
    QString version;
    // 64 lower-case hexadecimal characters.
    QString sha256;

    bool operator==(const QZTPin &) const = default;

    class ParseError : public Error
    {
    public:
        enum class Kind { missingField, invalidSHA256 };

        static ParseError missingField(QString field);
        static ParseError invalidSHA256();

        Kind kind() const { return m_kind; }
        // For missingField: "VERSION", "SHA256" or "QZT_VERSION resource".
        const QString &field() const { return m_field; }

        bool operator==(const ParseError &other) const
        {
            return m_kind == other.m_kind && m_field == other.m_field;
        }

    private:
        ParseError(Kind kind, QString field, QString message);
        Kind m_kind;
        QString m_field;
    };

    // Where the build's own pin lives among the compiled-in resources.
    static const QString kResourcePath;

    // Reads and parses the pin at `resourcePath`. Throws ParseError (a
    // missing resource is missingField("QZT_VERSION resource")) or Error
    // when the resource is not UTF-8 text.
    static QZTPin load(const QString &resourcePath = kResourcePath);
    // "VERSION=" and "SHA256=" lines; "#" lines are comments, other lines are
    // ignored. Throws ParseError.
    static QZTPin parse(const QString &text);

    // The setting that points downloads at another release server.
    static const QString kReleaseBaseURLKey;
    static QUrl defaultReleaseBaseURL();
    // The setting, or the built-in default when it is unset or not an
    // absolute http(s) address. Always ends with "/".
    static QUrl releaseBaseURL(const platform::Defaults &defaults);
    // "linux-" and the processor family in the release naming ("amd64",
    // "arm64", ...).
    static QString platformName();
    // <base><version>/qzt-<version>-<platform>.tar.gz, the version as one
    // encoded path segment. Invalid when the base is not an absolute URL or
    // the version is empty.
    static QUrl downloadURL(const QString &version, const QUrl &base,
                            const QString &platform = platformName());
};

// What the installer leaves beside the helper after an install, so that
// later starts know whether the helper is there and which release it is.
struct InstallReceipt
{
    QString version;
    QString sha256;
    // Whole seconds, UTC.
    QDateTime installedAt;

    bool operator==(const InstallReceipt &) const = default;

    // Indented JSON with the keys "installedAt", "sha256", "version".
    QByteArray toJson() const;
    // None for anything but an object with the three keys as strings and a
    // date of the form YYYY-MM-DDTHH:MM:SSZ.
    static std::optional<InstallReceipt> fromJson(const QByteArray &data);
};

} // namespace vantor
