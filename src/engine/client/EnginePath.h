#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

namespace vantor {

// A route path built from segments, each percent-encoded on its own, so an
// identifier holding "/", "?", "#" or "%" stays one segment and can never
// point a request at another route. An empty, "." or ".." segment cannot be
// sent at all (URL handling turns it into another route); building a URL
// from such a path throws.
class EnginePath
{
public:
    EnginePath() = default;
    // A fixed route such as "/sessions/search": "/" separates its segments.
    EnginePath(const char16_t *route)
        : EnginePath(QStringView(route))
    {
    }
    EnginePath(QStringView route);

    // Appends one segment taken as it is (an identifier, a name).
    EnginePath &segment(const QString &value);
    EnginePath operator/(const QString &value) const
    {
        EnginePath copy = *this;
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

// `base` with the path replaced by `path` and the query by `items` (none when
// empty). Throws DaemonClientError (serverError, status 0) for a path that is
// not sendable.
QUrl buildEngineUrl(const QUrl &base, const EnginePath &path, const QueryItems &items = {});

} // namespace vantor
