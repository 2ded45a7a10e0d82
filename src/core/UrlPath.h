#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vantor {

// A route path built from segments, each percent-encoded on its own, so an
// identifier holding "/", "?", "#" or "%" stays one segment and can never
// point a request at another route. An empty, "." or ".." segment cannot be
// sent at all (URL handling turns it into another route); the clients refuse
// such a path before anything is sent.
class UrlPath
{
public:
    UrlPath() = default;
    // A fixed route such as "/sessions/search": "/" separates its segments.
    UrlPath(const char16_t *route)
        : UrlPath(QStringView(route))
    {
    }
    UrlPath(QStringView route);

    // Appends one segment taken as it is (an identifier, a name).
    UrlPath &segment(const QString &value);
    UrlPath operator/(const QString &value) const
    {
        UrlPath copy = *this;
        copy.segment(value);
        return copy;
    }

    // "/a/b%2Fc"; "/" for no segments.
    QString encoded() const;
    // False when a segment is empty, "." or "..".
    bool isSendable() const;
    const QStringList &segments() const { return m_segments; }

private:
    QStringList m_segments;
};

// Query items in order. A value goes out percent-encoded, "+" and "&" included.
using QueryItems = QList<std::pair<QString, QString>>;

// Adds `name` = `value` only when the value is present (an empty text still counts).
void addQueryItem(QueryItems &items, const QString &name, const std::optional<QString> &value);

// "a=1&b=x%2By"; the empty text for no items.
QString encodeQuery(const QueryItems &items);

} // namespace vantor
