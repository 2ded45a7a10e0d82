/*
 * Builds and reads the user info of three application-wide notifications about messages, and posts
 * them through platform::AppNotifications. Each post function emits the map made by the matching
 * info function, while messageID and editingChange turn such a map back into values. Both
 * directions use the same keys, and nothing is kept between calls.
 */
#include "chat/transcript/MessageNavigation.h"

#include "platform/AppNotifications.h"

namespace vantor::MessageNavigation {

namespace {

// A QVariant of exactly this type: a number or a byte array is not a text.
std::optional<QString> textValue(const QVariantMap &map, QLatin1StringView key)
{
    const auto it = map.constFind(key);
    // The type is compared because toString() would also convert: the number 42 would come back as
    // the text "42".
    if (it == map.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

} // namespace

QVariantMap scrollToMessageInfo(const QString &messageID)
{
    return {{QString(messageIDKey), messageID}};
}

QVariantMap visibleMessageInfo(const QString &messageID)
{
    return {{QString(messageIDKey), messageID}};
}

QVariantMap editingInfo(const QString &messageID, bool editing, const QString &content)
{
    QVariantMap info {{QString(messageIDKey), messageID}, {QString(editingKey), editing}};
    // An empty text is written too, so an emptied editor differs from the end of editing, where
    // the key is absent.
    if (editing)
        info.insert(QString(contentKey), content);
    return info;
}

std::optional<QString> messageID(const QVariantMap &userInfo)
{
    return textValue(userInfo, messageIDKey);
}

std::optional<EditingChange> editingChange(const QVariantMap &userInfo)
{
    std::optional<QString> id = messageID(userInfo);
    if (!id)
        return std::nullopt;
    EditingChange change;
    change.messageID = *id;
    const auto editing = userInfo.constFind(editingKey);
    // The text "true" reads false here, although toBool() alone would accept it.
    change.editing = editing != userInfo.constEnd() && editing->typeId() == QMetaType::Bool
            && editing->toBool();
    if (change.editing)
        change.content = textValue(userInfo, contentKey);
    return change;
}

void postScrollToMessage(const QString &messageID)
{
    Q_EMIT platform::AppNotifications::shared().vdScrollToMessage(scrollToMessageInfo(messageID));
}

void postVisibleMessageChanged(const QString &messageID)
{
    Q_EMIT platform::AppNotifications::shared().vdVisibleMessageChanged(
            visibleMessageInfo(messageID));
}

void postMessageEditingChanged(const QString &messageID, bool editing, const QString &content)
{
    Q_EMIT platform::AppNotifications::shared().vdMessageEditingChanged(
            editingInfo(messageID, editing, content));
}

} // namespace vantor::MessageNavigation
