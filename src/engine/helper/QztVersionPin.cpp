#include "engine/helper/QztVersionPin.h"

#include "core/Json.h"
#include "core/Text.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>

namespace vantor {

const QString QZTPin::kResourcePath = QStringLiteral(":/Vantor/Engine/QZT_VERSION");
const QString QZTPin::kReleaseBaseURLKey = QStringLiteral("qztReleaseBaseURL");

QZTPin::ParseError::ParseError(Kind kind, QString field, QString message)
    : Error(std::move(message))
    , m_kind(kind)
    , m_field(std::move(field))
{
}

QZTPin::ParseError QZTPin::ParseError::missingField(QString field)
{
    QString message = QStringLiteral("The helper version pin lacks %1").arg(field);
    return ParseError(Kind::missingField, std::move(field), std::move(message));
}

QZTPin::ParseError QZTPin::ParseError::invalidSHA256()
{
    return ParseError(Kind::invalidSHA256, QString(),
                      QStringLiteral("The helper version pin has an invalid SHA-256 digest"));
}

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028
            || u == 0x2029;
}

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimHorizontal(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QZTPin QZTPin::parse(const QString &text)
{
    std::optional<QString> version;
    std::optional<QString> digest;
    qsizetype start = 0;
    const auto scanLine = [&](QStringView raw) {
        const QStringView line = trimHorizontal(raw);
        if (line.isEmpty() || line.startsWith(u'#'))
            return;
        if (line.startsWith(u"VERSION="))
            version = trimHorizontal(line.sliced(8)).toString();
        else if (line.startsWith(u"SHA256="))
            digest = trimHorizontal(line.sliced(7)).toString();
    };
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text[i])) {
            scanLine(QStringView(text).sliced(start, i - start));
            start = i + 1;
        }
    }

    if (!version || version->isEmpty())
        throw ParseError::missingField(QStringLiteral("VERSION"));
    if (!digest || digest->isEmpty())
        throw ParseError::missingField(QStringLiteral("SHA256"));
    if (digest->size() != 64 || !std::all_of(digest->cbegin(), digest->cend(), isHexDigit))
        throw ParseError::invalidSHA256();
    QZTPin pin;
    pin.version = version->startsWith(u'v') ? *version : QString(u'v' + *version);
    pin.sha256 = digest->toLower();
    return pin;
}

QZTPin QZTPin::load(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.exists())
        throw ParseError::missingField(QStringLiteral("QZT_VERSION resource"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
                QStringLiteral("Cannot read the helper version pin: %1").arg(file.errorString()));
    const std::optional<QString> text = text::strictUtf8(file.readAll());
    if (!text)
        throw Error(QStringLiteral("The helper version pin is not UTF-8 text"));
    return parse(*text);
}

QUrl QZTPin::defaultReleaseBaseURL()
{
    return QUrl(QStringLiteral("https://releases.morvane.run/qzt/"));
}

QUrl QZTPin::releaseBaseURL(const platform::Defaults &defaults)
{
    const std::optional<QString> stored = defaults.string(kReleaseBaseURLKey);
    if (!stored)
        return defaultReleaseBaseURL();
    QUrl url(stored->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()
        || (url.scheme() != u"https" && url.scheme() != u"http"))
        return defaultReleaseBaseURL();
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

QString QZTPin::platformName()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == u"x86_64")
        return QStringLiteral("linux-amd64");
    if (arch == u"i386")
        return QStringLiteral("linux-386");
    return QStringLiteral("linux-") + arch;
}

QUrl QZTPin::downloadURL(const QString &version, const QUrl &base, const QString &platform)
{
    if (version.isEmpty() || !base.isValid() || base.isRelative())
        return {};
    // The version is one path segment wherever it appears, whatever it holds.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(version));
    const QString file = QString::fromLatin1(
            QUrl::toPercentEncoding(QStringLiteral("qzt-%1-%2.tar.gz").arg(version, platform)));
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    QUrl url = base;
    url.setPath(path + segment + u'/' + file, QUrl::TolerantMode);
    return url.isValid() ? url : QUrl();
}

QByteArray InstallReceipt::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("installedAt"),
                  installedAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    object.insert(QStringLiteral("sha256"), sha256);
    object.insert(QStringLiteral("version"), version);
    // QJsonObject keeps its keys sorted, so "installedAt" comes first.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<InstallReceipt> InstallReceipt::fromJson(const QByteArray &data)
{
    QString version;
    QString sha256;
    QString dateText;
    try {
        const json::Reader object = json::parseObject(data);
        version = object.string(u"version");
        sha256 = object.string(u"sha256");
        dateText = object.string(u"installedAt");
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
    static const QRegularExpression wholeSecondsUtc(
            QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z\\z"));
    if (!wholeSecondsUtc.match(dateText).hasMatch())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(dateText, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return InstallReceipt {version, sha256, date.toUTC()};
}

} // namespace vantor
