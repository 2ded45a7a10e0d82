/*
 * Ties agent records and QML avatar views to one process-wide image pipeline. A view asks for a
 * look, which pairs an optional remote address with a generated face, and turns the address into
 * an image-provider URL. The provider installed in the view's engine then loads it through the
 * shared pipeline. The prefetcher works on that same pipeline, so both use one disk cache. A
 * separate pair of conversions carries an agent through QML as a plain map and back.
 */
#include "chat/avatars/AgentAvatarImages.h"

#include "chat/model/AgentAvatar.h"
#include "design/images/PipelineImageProvider.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>

namespace vantor::AgentAvatarImages {

using AgentItem = DaemonChatViewModelTypes::AgentItem;

design::ImagePipeline::Configuration configuration(const QString &cacheRoot)
{
    design::ImagePipeline::Configuration config;
    // An empty root stays an empty folder; joining it would give "/" plus the cache name, a path
    // at the root of the file system.
    config.diskCacheFolder =
            cacheRoot.isEmpty() ? QString() : cacheRoot + u'/' + cacheName.toString();
    config.diskCacheSizeLimit = cacheSizeLimit;
    config.prefetchWidth = prefetchWidth;
    return config;
}

design::ImagePipeline &pipeline()
{
    // Thread-safe on first use; the pipeline then lives on the
    // application's thread, where its network replies are delivered.
    static design::ImagePipeline *shared = [] {
        // Held by a plain pointer that nothing deletes, so no static destructor runs for it and
        // references to the pipeline stay valid until the process ends.
        auto *created = new design::ImagePipeline(configuration(
                QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
        // moveToThread must be called from the thread the object lives on, which holds here
        // because it was created on this thread a line earlier. Without an application object it
        // stays on the creating thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *shared;
}

AgentAvatarPrefetcher &sharedPrefetcher()
{
    static PipelineAvatarPrefetcher prefetcher(pipeline());
    return prefetcher;
}

QVariantMap agentToVariant(const AgentItem &agent)
{
    QVariantMap map {{u"id"_qs, agent.id},
                     {u"name"_qs, agent.name},
                     {u"displayName"_qs, agent.displayName},
                     {u"hasMemory"_qs, agent.hasMemory},
                     {u"isBuiltin"_qs, agent.isBuiltin},
                     {u"isOverride"_qs, agent.isOverride},
                     {u"commandCount"_qs, agent.commandCount},
                     {u"skillCount"_qs, agent.skillCount}};
    // The key is left out when there is no avatar, so agentFromVariant reads nullopt back. An
    // empty string keeps its key and stays distinct from none.
    if (agent.avatar)
        map.insert(u"avatar"_qs, *agent.avatar);
    return map;
}

namespace {
std::optional<QString> optionalText(const QVariant &value)
{
    // toString() would turn a number such as 5 into "5"; the type test makes it count as absent
    // instead.
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
} // namespace

std::optional<AgentItem> agentFromVariant(const QVariant &value)
{
    if (value.isNull() || !value.canConvert<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    // An empty map means no agent. A map with some keys is accepted, and the missing ones take the
    // defaults of the conversions: empty text, false, 0.
    if (map.isEmpty())
        return std::nullopt;
    AgentItem agent;
    agent.id = map.value(u"id"_qs).toString();
    agent.name = map.value(u"name"_qs).toString();
    agent.displayName = map.value(u"displayName"_qs).toString();
    agent.avatar = optionalText(map.value(u"avatar"_qs));
    agent.hasMemory = map.value(u"hasMemory"_qs).toBool();
    agent.isBuiltin = map.value(u"isBuiltin"_qs).toBool();
    agent.isOverride = map.value(u"isOverride"_qs).toBool();
    agent.commandCount = map.value(u"commandCount"_qs).toLongLong();
    agent.skillCount = map.value(u"skillCount"_qs).toLongLong();
    return agent;
}

AvatarLook avatarLook(const std::optional<AgentItem> &agent,
                      const std::optional<QString> &rawOverride, bool usesOverride)
{
    if (!agent)
        return AvatarLook {std::nullopt, QColor::fromRgbF(0.2f, 0.2f, 0.2f),
                           QColor::fromRgbF(0.945f, 0.945f, 0.945f), QString()};
    // The condition groups as (usesOverride || rawOverride). For an agent with avatar "a" and no
    // override, a false flag gives "a" and a true flag gives no reference at all.
    const std::optional<QString> reference =
            usesOverride || rawOverride ? rawOverride : agent->avatar;
    // Computed even when the reference yields a remote address, so the look carries colours and a
    // monogram next to the URL.
    const AgentGeneratedAvatarStyle style = agentGeneratedAvatarStyle(*agent, reference);
    return AvatarLook {agentAvatarRemoteURL(reference), style.iconColor, style.containerColor,
                       style.monogram};
}

} // namespace vantor::AgentAvatarImages

namespace vantor {

AgentAvatarsQml::AgentAvatarsQml(QQmlEngine *engine)
{
    installProvider(engine);
}

AgentAvatarsQml *AgentAvatarsQml::create(QQmlEngine *engine, QJSEngine *)
{
    return new AgentAvatarsQml(engine);
}

void AgentAvatarsQml::installProvider(QQmlEngine *engine)
{
    const QString name = AgentAvatarImages::providerName.toString();
    // The engine takes ownership of the provider, so each engine gets its own while they share the
    // pipeline. The lookup lets this be called again for the same engine without replacing the
    // provider in use.
    if (engine && !engine->imageProvider(name))
        engine->addImageProvider(name,
                                 new design::PipelineImageProvider(&AgentAvatarImages::pipeline()));
}

QUrl AgentAvatarsQml::source(const QUrl &url, int priority, double cornerRadius) const
{
    design::PipelineImageRequest request;
    request.url = url;
    // QML can pass any int, so it is clamped before the cast: 9 becomes VeryHigh (4) and -1
    // becomes VeryLow (0). The cast carries the bare number over, so both enums must agree on
    // their values.
    request.priority =
            design::ImagePipeline::Priority(std::clamp(priority, int(VeryLow), int(VeryHigh)));
    // Zero is set as a radius of its own; a negative value leaves the field unset.
    if (cornerRadius >= 0)
        request.cornerRadius = cornerRadius;
    return QUrl(u"image://"_qs + AgentAvatarImages::providerName.toString() + u'/' + request.id());
}

AvatarAgent AgentAvatarsQml::sampleAgent(const QString &id, const QString &displayName,
                                         const QVariant &avatar) const
{
    AvatarAgent::AgentItem agent;
    agent.id = agent.name = id;
    agent.displayName = displayName;
    if (avatar.typeId() == QMetaType::QString)
        agent.avatar = avatar.toString();
    return AvatarAgent::of(agent);
}

AgentAvatarLook AgentAvatarsQml::look(const AvatarAgent &agent, const QVariant &rawOverride,
                                      bool usesOverride) const
{
    const auto view = AgentAvatarImages::avatarLook(agent.agent(),
                                                    rawOverride.typeId() == QMetaType::QString
                                                            ? std::optional(rawOverride.toString())
                                                            : std::nullopt,
                                                    usesOverride);
    return {view.url.value_or(QUrl()), view.iconColor, view.containerColor, view.monogram};
}

} // namespace vantor
