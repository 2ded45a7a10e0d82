#pragma once

#include <QList>
#include <QRegularExpressionMatch>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// One entry of a reply's trailing sources section.
struct ParsedCitation
{
    qint64 id = 0; // the number in the entry's square brackets; unique per parse
    QString title; // never empty
    QUrl url;      // http or https only

    bool operator==(const ParsedCitation &) const = default;
};

size_t qHash(const ParsedCitation &citation, size_t seed = 0);

// Cuts a trailing "Sources" / "References" / "Citations" / "Resources"
// section off an agent reply and reads its entries "[n] Title (link)".
// Stateless apart from the compiled patterns; callable from any thread.
class SourcesParser
{
public:
    struct Result
    {
        QString body;
        QList<ParsedCitation> citations;
    };

    static Result parse(const QString &reply);
    static QList<ParsedCitation> parseEntries(const QString &section);

private:
    static std::optional<ParsedCitation> parseEntry(const QRegularExpressionMatch &match,
                                                    QSet<qint64> &seen);
};

} // namespace vantor
