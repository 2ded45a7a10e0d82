/*
 * Replaces the application's translations with the message keys for as long as one object lives.
 * The constructor and destructor install and remove it, so it has to be created after the
 * QCoreApplication.
 */
#pragma once

// Makes every id-based text read as its key, so that tests compare keys:
// a text that takes an argument reads "key(%1)".

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>

namespace vantor::test {

class MeetingKeyTranslator final : public QTranslator
{
public:
    MeetingKeyTranslator() { QCoreApplication::installTranslator(this); }
    ~MeetingKeyTranslator() override { QCoreApplication::removeTranslator(this); }

    // No translation file is loaded, so the base class would report itself as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(context)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        const QString key = QString::fromUtf8(sourceText);
        static const QSet<QString> formats {
                QStringLiteral("meeting.recording.route.switching"),
                QStringLiteral("meeting.recording.route.continued"),
                QStringLiteral("meeting.recording.warning.no_signal"),
                QStringLiteral("meeting.recording.warning.low_signal"),
                QStringLiteral("meeting.island.line.ending_countdown"),
        };
        // The added place marker gives a later arg() somewhere to put its value:
        // "meeting.island.line.ending_countdown" with 5 reads
        // "meeting.island.line.ending_countdown(5)".
        return formats.contains(key) ? key + QStringLiteral("(%1)") : key;
    }
};

} // namespace vantor::test
