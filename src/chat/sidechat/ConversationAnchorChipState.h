#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The passage chip's popover: open while the pointer is over the chip or
// the popover, closing 180 ms after it left both, so that moving between
// them keeps it open. Every open or close intent raises `closeGeneration`;
// a delayed close acts only while its own value is still current. The wait
// runs on the platform clock.
class ConversationAnchorChipState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsDetails READ showsDetails WRITE setShowsDetails NOTIFY showsDetailsChanged)
    Q_PROPERTY(bool detailsHovered READ detailsHovered NOTIFY detailsHoveredChanged)

public:
    static constexpr qint64 closeGraceMs = 180;
    static constexpr int maxReplyCharacters = 2000;

    explicit ConversationAnchorChipState(QObject *parent = nullptr);

    void setClock(platform::Clock *clock) { m_clock = clock; }

    bool showsDetails() const { return m_showsDetails; }
    void setShowsDetails(bool shows);
    bool detailsHovered() const { return m_detailsHovered; }
    qint64 closeGeneration() const { return m_closeGeneration; }

    Q_INVOKABLE void chipEntered();
    Q_INVOKABLE void chipExited();
    Q_INVOKABLE void popoverEntered();
    Q_INVOKABLE void popoverExited();
    // A click on the chip.
    Q_INVOKABLE void toggle() { setShowsDetails(!m_showsDetails); }

    // The first 2,000 user-perceived characters of a reply draft.
    Q_INVOKABLE static QString cappedReply(const QString &text);
    // The draft as it is confirmed: trimmed; empty means nothing to confirm.
    Q_INVOKABLE static QString confirmedReply(const QString &text) { return text.trimmed(); }
    // The excerpt form's text: the passage in typographic double quotes.
    Q_INVOKABLE static QString quotedExcerpt(const QString &text);

Q_SIGNALS:
    void showsDetailsChanged();
    void detailsHoveredChanged();

private:
    void scheduleClose();
    platform::Clock &clock() const { return m_clock ? *m_clock : platform::Clock::system(); }

    platform::Clock *m_clock = nullptr;
    bool m_showsDetails = false;
    bool m_detailsHovered = false;
    qint64 m_closeGeneration = 0;
};

} // namespace vantor
