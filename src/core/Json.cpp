#include "core/Json.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vantor::json {

namespace {

QString kindText(DecodeError::Kind kind)
{
    switch (kind) {
    case DecodeError::Kind::KeyNotFound:
        return QStringLiteral("key not found");
    case DecodeError::Kind::ValueNotFound:
        return QStringLiteral("value not found");
    case DecodeError::Kind::TypeMismatch:
        return QStringLiteral("type mismatch");
    case DecodeError::Kind::DataCorrupted:
        return QStringLiteral("data corrupted");
    }
    return {};
}

QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        return QStringLiteral("nothing");
    }
    return {};
}

[[noreturn]] void mismatch(const QJsonValue &value, const QString &path, const char *expected)
{
    throw DecodeError(DecodeError::Kind::TypeMismatch, path,
                      QStringLiteral("expected %1, found %2")
                              .arg(QLatin1StringView(expected), typeName(value)));
}

// One pattern for both forms; the fraction group is optional so that the
// "with fractional seconds, else without" rule is a single match.
const QRegularExpression &internetDatePattern()
{
    static const QRegularExpression re(QStringLiteral(
            R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    return re;
}

std::optional<QDateTime> parseInternetDate(const QString &text, bool allowFraction)
{
    const QRegularExpressionMatch m = internetDatePattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    if (!allowFraction && m.hasCaptured(7))
        return std::nullopt;
    const auto num = [&](int i) { return m.capturedView(i).toInt(); };
    const QDate date(num(1), num(2), num(3));
    int msecs = 0;
    if (m.hasCaptured(7)) {
        QString fraction = m.captured(7).left(3);
        while (fraction.size() < 3)
            fraction += u'0';
        msecs = fraction.toInt();
    }
    const int hour = num(4), minute = num(5), second = num(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QTime time(hour, minute, second, msecs);
    int offsetSeconds = 0;
    if (!m.hasCaptured(8)) {
        const int oh = num(10), om = num(11);
        if (oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    QDateTime result(date, time, Qt::OffsetFromUTC, offsetSeconds);
    if (!result.isValid())
        return std::nullopt;
    return result.toUTC();
}

} // namespace

DecodeError::DecodeError(Kind kind, QString path, QString detail)
    : Error(path.isEmpty() ? QString(kindText(kind) + QStringLiteral(": ") + detail)
                           : QString(kindText(kind) + QStringLiteral(" at ") + path
                                     + QStringLiteral(": ") + detail))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_detail(std::move(detail))
{
}

QJsonObject parseObject(const QByteArray &bytes)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(DecodeError::Kind::DataCorrupted, {},
                          QStringLiteral("invalid JSON at offset %1: %2")
                                  .arg(error.offset)
                                  .arg(error.errorString()));
    if (!doc.isObject())
        throw DecodeError(DecodeError::Kind::TypeMismatch, {}, QStringLiteral("expected object"));
    return doc.object();
}

QJsonArray parseArray(const QByteArray &bytes)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(DecodeError::Kind::DataCorrupted, {},
                          QStringLiteral("invalid JSON at offset %1: %2")
                                  .arg(error.offset)
                                  .arg(error.errorString()));
    if (!doc.isArray())
        throw DecodeError(DecodeError::Kind::TypeMismatch, {}, QStringLiteral("expected array"));
    return doc.array();
}

QDateTime parseEngineDate(const QString &text, const QString &path)
{
    if (auto parsed = parseInternetDate(text, true))
        return *parsed;
    throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                      QStringLiteral("Cannot parse date: ") + text);
}

std::optional<QDateTime> tryParseEngineDate(const QString &text)
{
    return parseInternetDate(text, true);
}

std::optional<QDateTime> tryParseInternetDate(const QString &text)
{
    return parseInternetDate(text, false);
}

void appendJsonString(QString &out, QStringView text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'/':
            out += u"\\/";
            break;
        case u'\b':
            out += u"\\b";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
}

QString formatInternetDate(const QDateTime &time, bool withFraction)
{
    return time.toUTC().toString(withFraction ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                              : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
static constexpr qint64 referenceDateMSecs = Q_INT64_C(978307200000);

QDateTime toDate(const QJsonValue &value, const QString &path, DateForm form)
{
    if (form == DateForm::InternetDate)
        return parseEngineDate(toString(value, path), path);
    const double seconds = toDouble(value, path);
    // Bounded well inside what QDateTime holds, so a hostile number cannot
    // overflow the conversion.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e12)
        throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                          QStringLiteral("number %1 is not a point in time").arg(seconds));
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)) + referenceDateMSecs,
                                          Qt::UTC);
}

QJsonValue fromDate(const QDateTime &time, DateForm form)
{
    if (form == DateForm::InternetDate)
        return formatInternetDate(time);
    return double(time.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
}

QString toSnakeCase(QStringView key)
{
    if (key.isEmpty())
        return key.toString();
    // Word boundaries: before an upper-case letter that follows a lower-case
    // run, and before the last capital of a run of capitals that is followed by
    // a lower-case letter ("URLString" -> "url_string").
    QList<QStringView> words;
    const qsizetype n = key.size();
    qsizetype wordStart = 0;
    qsizetype searchFrom = 1;
    const auto findUpper = [&](qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < n; ++i)
            if (key[i].isUpper())
                return i;
        return -1;
    };
    const auto findLower = [&](qsizetype from) -> qsizetype {
        for (qsizetype i = from; i < n; ++i)
            if (key[i].isLower())
                return i;
        return -1;
    };
    qsizetype upper;
    while (searchFrom < n && (upper = findUpper(searchFrom)) >= 0) {
        words.append(key.mid(wordStart, upper - wordStart));
        const qsizetype lower = findLower(upper);
        if (lower < 0) {
            wordStart = upper;
            searchFrom = n;
            break;
        }
        if (lower == upper + 1) {
            wordStart = upper;
        } else {
            words.append(key.mid(upper, lower - 1 - upper));
            wordStart = lower - 1;
        }
        searchFrom = lower + 1;
    }
    words.append(key.mid(wordStart));
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += u'_';
        out += words[i].toString().toLower();
    }
    return out;
}

QString fromSnakeCase(QStringView key)
{
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_')
        ++first;
    if (first == key.size())
        return key.toString();
    qsizetype last = key.size() - 1;
    while (last > first && key[last] == u'_')
        --last;
    const QStringView core = key.mid(first, last - first + 1);
    const QList<QStringView> parts = core.split(u'_', Qt::SkipEmptyParts);
    QString joined;
    if (parts.size() == 1) {
        joined = core.toString();
    } else {
        joined = parts.first().toString().toLower();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString part = parts[i].toString().toLower();
            joined += part.left(1).toUpper() + part.mid(1);
        }
    }
    return key.left(first).toString() + joined + key.mid(last + 1).toString();
}

QString uuidString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString newUuidString()
{
    return uuidString(QUuid::createUuid());
}

QString toString(const QJsonValue &value, const QString &path)
{
    if (!value.isString())
        mismatch(value, path, "string");
    return value.toString();
}

bool toBool(const QJsonValue &value, const QString &path)
{
    if (!value.isBool())
        mismatch(value, path, "boolean");
    return value.toBool();
}

qint64 toInt64(const QJsonValue &value, const QString &path)
{
    if (!value.isDouble())
        mismatch(value, path, "integer");
    // The parser keeps integers that fit in 64 bits exact; going through CBOR
    // tells such an integer apart from a number that only looks integral.
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger())
        return cbor.toInteger();
    const double d = value.toDouble();
    if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0
        && d < 9223372036854775808.0)
        return qint64(d);
    throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                      QStringLiteral("number %1 is not a 64-bit integer").arg(d));
}

quint64 toUInt64(const QJsonValue &value, const QString &path)
{
    if (!value.isDouble())
        mismatch(value, path, "integer");
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
        const qint64 n = cbor.toInteger();
        if (n < 0)
            throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                              QStringLiteral("number %1 is negative").arg(n));
        return quint64(n);
    }
    const double d = value.toDouble();
    if (std::isfinite(d) && std::trunc(d) == d && d >= 0 && d < 18446744073709551616.0)
        return quint64(d);
    throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                      QStringLiteral("number %1 is not an unsigned 64-bit integer").arg(d));
}

int toInt(const QJsonValue &value, const QString &path)
{
    const qint64 n = toInt64(value, path);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                          QStringLiteral("number %1 does not fit").arg(n));
    return int(n);
}

double toDouble(const QJsonValue &value, const QString &path)
{
    if (!value.isDouble())
        mismatch(value, path, "number");
    return value.toDouble();
}

QJsonObject toObject(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        mismatch(value, path, "object");
    return value.toObject();
}

QJsonArray toArray(const QJsonValue &value, const QString &path)
{
    if (!value.isArray())
        mismatch(value, path, "array");
    return value.toArray();
}

Reader::Reader(QJsonObject object, QString path)
    : m_object(std::move(object))
    , m_path(std::move(path))
{
}

QString Reader::pathOf(QStringView key) const
{
    return m_path.isEmpty() ? key.toString() : m_path + u'.' + key;
}

bool Reader::has(QStringView key) const
{
    const auto it = m_object.constFind(key);
    return it != m_object.constEnd() && !it->isNull();
}

QJsonValue Reader::required(QStringView key) const
{
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        throw DecodeError(DecodeError::Kind::KeyNotFound, pathOf(key),
                          QStringLiteral("no value for key \"%1\"").arg(key));
    if (it->isNull())
        throw DecodeError(DecodeError::Kind::ValueNotFound, pathOf(key),
                          QStringLiteral("null for key \"%1\"").arg(key));
    return *it;
}

std::optional<QJsonValue> Reader::optional(QStringView key) const
{
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd() || it->isNull())
        return std::nullopt;
    return *it;
}

QString Reader::string(QStringView key) const
{
    return toString(required(key), pathOf(key));
}

std::optional<QString> Reader::optString(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toString(*v, pathOf(key))) : std::nullopt;
}

bool Reader::boolean(QStringView key) const
{
    return toBool(required(key), pathOf(key));
}

std::optional<bool> Reader::optBool(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toBool(*v, pathOf(key))) : std::nullopt;
}

qint64 Reader::int64(QStringView key) const
{
    return toInt64(required(key), pathOf(key));
}

std::optional<qint64> Reader::optInt64(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toInt64(*v, pathOf(key))) : std::nullopt;
}

quint64 Reader::uint64(QStringView key) const
{
    return toUInt64(required(key), pathOf(key));
}

std::optional<quint64> Reader::optUInt64(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toUInt64(*v, pathOf(key))) : std::nullopt;
}

int Reader::integer(QStringView key) const
{
    return toInt(required(key), pathOf(key));
}

std::optional<int> Reader::optInt(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toInt(*v, pathOf(key))) : std::nullopt;
}

double Reader::number(QStringView key) const
{
    return toDouble(required(key), pathOf(key));
}

std::optional<double> Reader::optNumber(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toDouble(*v, pathOf(key))) : std::nullopt;
}

QDateTime Reader::engineDate(QStringView key) const
{
    return parseEngineDate(string(key), pathOf(key));
}

std::optional<QDateTime> Reader::optEngineDate(QStringView key) const
{
    const auto text = optString(key);
    return text ? std::optional(parseEngineDate(*text, pathOf(key))) : std::nullopt;
}

QDateTime Reader::date(QStringView key, DateForm form) const
{
    return toDate(required(key), pathOf(key), form);
}

std::optional<QDateTime> Reader::optDate(QStringView key, DateForm form) const
{
    const auto v = optional(key);
    return v ? std::optional(toDate(*v, pathOf(key), form)) : std::nullopt;
}

Reader Reader::object(QStringView key) const
{
    return Reader(toObject(required(key), pathOf(key)), pathOf(key));
}

std::optional<Reader> Reader::optObject(QStringView key) const
{
    const auto v = optional(key);
    if (!v)
        return std::nullopt;
    return Reader(toObject(*v, pathOf(key)), pathOf(key));
}

QJsonArray Reader::array(QStringView key) const
{
    return toArray(required(key), pathOf(key));
}

std::optional<QJsonArray> Reader::optArray(QStringView key) const
{
    const auto v = optional(key);
    return v ? std::optional(toArray(*v, pathOf(key))) : std::nullopt;
}

static QStringList toStringList(const QJsonArray &array, const QString &path)
{
    QStringList out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        out.append(toString(array.at(i), path + u'[' + QString::number(i) + u']'));
    return out;
}

QStringList Reader::stringList(QStringView key) const
{
    return toStringList(array(key), pathOf(key));
}

std::optional<QStringList> Reader::optStringList(QStringView key) const
{
    const auto a = optArray(key);
    return a ? std::optional(toStringList(*a, pathOf(key))) : std::nullopt;
}

} // namespace vantor::json
