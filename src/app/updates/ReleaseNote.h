#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantor::app {

// One shipped build's release notes. Highlights are translatable texts of the
// "Prompts" table, keyed "WhatsNew.<version with _>.Highlight<n>"; the English
// text is kept beside the key for a language that lacks a translation.
struct ReleaseNote
{
    struct Highlight
    {
        const char *key = nullptr;
        const char *english = nullptr;
        // The translation under the key, or the English text.
        QString text() const;
    };

    qint64 build = 0;
    QString version;
    QDate date;
    QList<Highlight> highlights;

    QStringList highlightTexts() const;

    // The built-in notes, newest first; built once, then shared.
    static const QList<ReleaseNote> &catalog();
};

} // namespace vantor::app
