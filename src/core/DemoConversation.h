#pragma once

#include "core/Message.h"
#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <QCoroTask>

namespace vantor {

// A source of chat messages organised by channel. Both operations throw a
// vantor::Error subclass on failure.
class MessageProvider
{
public:
    virtual ~MessageProvider() = default;
    virtual QCoro::Task<QList<Message>> fetchMessages(QString channelId) = 0;
    virtual QCoro::Task<Message> sendMessage(QString content, QString channelId) = 0;
};

// The instant at which the wall clock of `zone` shows `time` on `date`. A
// reading skipped by a clock change gives the first moment after the gap; one
// that occurs twice gives the earlier.
QDateTime wallClockTime(QDate date, QTime time, const QTimeZone &zone);

// A fixed demonstration conversation of four channels between three people and
// two agents; needs no network and never fails. Sent messages are answered but
// not kept.
class MockMessageProvider final : public MessageProvider
{
public:
    // Timestamps count from 09:00 of the current day in the user's time zone.
    MockMessageProvider();
    // `clock` must outlive the provider; it also stamps sent messages.
    MockMessageProvider(platform::Clock &clock, const QTimeZone &zone);

    MockMessageProvider(const MockMessageProvider &) = delete;
    MockMessageProvider &operator=(const MockMessageProvider &) = delete;

    // Channel id -> that channel's messages, oldest first. Thread replies are
    // reached only through the message they answer.
    const QMap<QString, QList<Message>> &data() const { return m_data; }

    QCoro::Task<QList<Message>> fetchMessages(QString channelId) override;
    QCoro::Task<Message> sendMessage(QString content, QString channelId) override;

private:
    platform::Clock &m_clock;
    const QMap<QString, QList<Message>> m_data;
};

} // namespace vantor
