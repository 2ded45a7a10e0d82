#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vantor {

// Writes one compact JSON object with its members in the order they are
// added (QJsonObject sorts them and carries unsigned 64-bit numbers as
// doubles). Absent optionals are left out.
class WireJsonObject
{
public:
    WireJsonObject &string(QStringView key, QStringView value);
    WireJsonObject &int64(QStringView key, qint64 value);
    WireJsonObject &uint64(QStringView key, quint64 value);
    // Shortest round-trip form; a non-finite value, which JSON cannot carry,
    // is written as null.
    WireJsonObject &number(QStringView key, double value);
    WireJsonObject &boolean(QStringView key, bool value);
    // A value that is already JSON text (UTF-8).
    WireJsonObject &raw(QStringView key, QByteArrayView json);

    WireJsonObject &optString(QStringView key, const std::optional<QString> &value)
    {
        return value ? string(key, *value) : *this;
    }
    WireJsonObject &optBoolean(QStringView key, std::optional<bool> value)
    {
        return value ? boolean(key, *value) : *this;
    }

    QByteArray toJson() const;

private:
    void key(QStringView key);

    QString m_text;
};

} // namespace vantor
