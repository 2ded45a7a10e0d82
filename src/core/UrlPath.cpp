/*
 * Builds the path and query text of a request. Segments are kept raw and encoded only when
 * encoded() joins them, so isSendable() judges the text as it was given.
 */
#include "core/UrlPath.h"

#include <QUrl>

#include <algorithm>

namespace vantor {

namespace {

QString encodeSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

UrlPath::UrlPath(QStringView route)
{
    // Skipping empty parts makes "/sessions/search" two segments, without an empty one for the
    // leading slash.
    for (const auto part : route.split(u'/', Qt::SkipEmptyParts))
        m_segments.append(part.toString());
}

UrlPath &UrlPath::segment(const QString &value)
{
    // An empty value is kept rather than dropped, so that isSendable() can refuse the path.
    m_segments.append(value);
    return *this;
}

QString UrlPath::encoded() const
{
    if (m_segments.isEmpty())
        return QStringLiteral("/");
    QString out;
    for (const auto &segment : m_segments)
        out += u'/' + encodeSegment(segment);
    return out;
}

bool UrlPath::isSendable() const
{
    // Dots are unreserved, so no encoding hides them: "." and ".." would be
    // read as "this" and "parent" folder.
    return std::none_of(m_segments.cbegin(), m_segments.cend(), [](const QString &segment) {
        return segment.isEmpty() || segment == u"." || segment == u"..";
    });
}

void addQueryItem(QueryItems &items, const QString &name, const std::optional<QString> &value)
{
    // An absent value leaves the item out altogether, while an empty one goes out as "name=".
    if (value)
        items.append({name, *value});
}

QString encodeQuery(const QueryItems &items)
{
    QString out;
    for (const auto &[name, value] : items) {
        if (!out.isEmpty())
            out += u'&';
        out += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'='
                + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return out;
}

} // namespace vantor
