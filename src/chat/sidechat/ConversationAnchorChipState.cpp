/*
 * Opens the passage popover when the pointer enters the chip and closes it after a delay once the
 * pointer has left. Leaving the chip or the popover takes a new generation number for a delayed
 * close, and entering either one raises the number again, so closes still waiting do nothing when
 * they fire. The text helpers at the end share none of this state.
 */
#include "chat/sidechat/ConversationAnchorChipState.h"

#include <QTextBoundaryFinder>

namespace vantor {

ConversationAnchorChipState::ConversationAnchorChipState(QObject *parent)
    : QObject(parent)
{
}

void ConversationAnchorChipState::setShowsDetails(bool shows)
{
    if (m_showsDetails == shows)
        return;
    m_showsDetails = shows;
    Q_EMIT showsDetailsChanged();
}

void ConversationAnchorChipState::chipEntered()
{
    ++m_closeGeneration;
    setShowsDetails(true);
}

void ConversationAnchorChipState::chipExited()
{
    scheduleClose();
}

void ConversationAnchorChipState::popoverEntered()
{
    if (!m_detailsHovered) {
        m_detailsHovered = true;
        Q_EMIT detailsHoveredChanged();
    }
    ++m_closeGeneration;
}

void ConversationAnchorChipState::popoverExited()
{
    if (m_detailsHovered) {
        m_detailsHovered = false;
        Q_EMIT detailsHoveredChanged();
    }
    scheduleClose();
}

void ConversationAnchorChipState::scheduleClose()
{
    // Leaving the chip at generation 4 waits with 5; entering the popover within 180 ms raises it
    // to 6, so the callback finds 5 outdated and leaves the popover open.
    const qint64 generation = ++m_closeGeneration;
    clock().callAfter(closeGraceMs, this, [this, generation] {
        if (m_closeGeneration == generation && !m_detailsHovered)
            setShowsDetails(false);
    });
}

QString ConversationAnchorChipState::cappedReply(const QString &text)
{
    // Every character is at least one UTF-16 unit.
    if (text.size() <= maxReplyCharacters)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype position = 0;
    while (count < maxReplyCharacters) {
        const qsizetype next = graphemes.toNextBoundary();
        // No boundary is left: the text has more than 2,000 UTF-16 units but fewer graphemes, as
        // with many emoji.
        if (next < 0)
            return text;
        position = next;
        ++count;
    }
    return position >= text.size() ? text : text.left(position);
}

QString ConversationAnchorChipState::quotedExcerpt(const QString &text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}

} // namespace vantor
