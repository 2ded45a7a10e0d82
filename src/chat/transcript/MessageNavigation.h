#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vantor::MessageNavigation {

// Three application-wide notifications (platform::AppNotifications) that let
// the views of one conversation coordinate without knowing each other: a
// jump to a message, the message now in view, and a message row being
// edited. Each carries the message id under "messageID"; observers ignore
// any other shape (no user info, no "messageID", or one that is not text,
// including the page's own "messageId").

inline constexpr QLatin1StringView vdScrollToMessage {"vdScrollToMessage"};
inline constexpr QLatin1StringView vdVisibleMessageChanged {"vdVisibleMessageChanged"};
inline constexpr QLatin1StringView vdMessageEditingChanged {"vdMessageEditingChanged"};

inline constexpr QLatin1StringView messageIDKey {"messageID"};
inline constexpr QLatin1StringView editingKey {"editing"};
inline constexpr QLatin1StringView contentKey {"content"};

QVariantMap scrollToMessageInfo(const QString &messageID);
QVariantMap visibleMessageInfo(const QString &messageID);
// "content" is written only while editing.
QVariantMap editingInfo(const QString &messageID, bool editing, const QString &content = {});

// The id of a notification's user info: a text under "messageID", else none.
std::optional<QString> messageID(const QVariantMap &userInfo);

struct EditingChange
{
    QString messageID;
    bool editing = false;
    // Only with editing true and a text "content"; otherwise none, and the
    // observer forgets any text it kept for the message.
    std::optional<QString> content;
    bool operator==(const EditingChange &) const = default;
};
// None without a text "messageID"; "editing" other than a boolean reads false.
std::optional<EditingChange> editingChange(const QVariantMap &userInfo);

// Post on the application's notifications (GUI thread).
void postScrollToMessage(const QString &messageID);
void postVisibleMessageChanged(const QString &messageID);
void postMessageEditingChanged(const QString &messageID, bool editing, const QString &content = {});

} // namespace vantor::MessageNavigation
