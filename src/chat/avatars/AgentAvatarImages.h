#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "chat/model/ChatModelCollaborators.h"
#include "chat/model/ChatModelTypes.h"
#include "design/images/ImagePipeline.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace vantor {

// The agents' faces: one image pipeline per process with its disk cache in
// the user's caches folder, kept across launches, and its prefetcher.
namespace AgentAvatarImages {

inline constexpr QStringView cacheName = u"run.morvane.quillmar.agent-avatar-cache";
inline constexpr qint64 cacheSizeLimit = 314'572'800; // 300 MiB
inline constexpr int prefetchWidth = 3;
// The name of the image provider the avatar views load through.
inline constexpr QStringView providerName = u"vantor-agent-avatar";

// The pipeline's settings over `cacheRoot` (the user's caches folder).
design::ImagePipeline::Configuration configuration(const QString &cacheRoot);
// The shared pipeline, created on first use (from any thread; it belongs to
// the application's thread).
design::ImagePipeline &pipeline();
// The chat session model's prefetcher over the shared pipeline (the model
// hands it the first image addresses of each agent list it loads).
AgentAvatarPrefetcher &sharedPrefetcher();

// An agent as the pickers hand it through QML: a map of id, name,
// displayName and avatar (a string, or absent), plus the flags and counts.
QVariantMap agentToVariant(const DaemonChatViewModelTypes::AgentItem &agent);
std::optional<DaemonChatViewModelTypes::AgentItem> agentFromVariant(const QVariant &value);

// What an avatar view draws: the image address, or nothing for the
// generated face, and that face.
struct AvatarLook
{
    std::optional<QUrl> url;
    QColor iconColor;
    QColor containerColor;
    QString monogram;
    bool operator==(const AvatarLook &) const = default;
};
// Without an agent: the grey face. Otherwise the reference in force is the
// override when `usesOverride` (even when absent), else the override when
// present, else the agent's own.
AvatarLook avatarLook(const std::optional<DaemonChatViewModelTypes::AgentItem> &agent,
                      const std::optional<QString> &rawOverride, bool usesOverride);

} // namespace AgentAvatarImages

// What an avatar view draws, as the views read it: the image address (empty
// for the generated face) and that face.
struct AgentAvatarLook
{
    Q_GADGET
    QML_VALUE_TYPE(agentAvatarLook)
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(QColor iconColor MEMBER iconColor)
    Q_PROPERTY(QColor containerColor MEMBER containerColor)
    Q_PROPERTY(QString monogram MEMBER monogram)

public:
    QUrl url;
    QColor iconColor;
    QColor containerColor;
    QString monogram;
    bool operator==(const AgentAvatarLook &) const = default;
};

// A prefetcher that warms an image pipeline's disk cache.
class PipelineAvatarPrefetcher : public AgentAvatarPrefetcher
{
public:
    explicit PipelineAvatarPrefetcher(design::ImagePipeline &pipeline)
        : m_pipeline(pipeline)
    {
    }
    void prefetch(const QList<QUrl> &addresses) override { m_pipeline.prefetch(addresses); }

private:
    design::ImagePipeline &m_pipeline;
};

// The views' access to the shared pipeline (QML singleton "AgentAvatars").
// Creating it installs the avatar image provider in its engine.
class AgentAvatarsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentAvatars)
    QML_SINGLETON
    // No agent: an avatar view shows the grey face.
    Q_PROPERTY(vantor::AvatarAgent noAgent READ noAgent CONSTANT)

public:
    enum Priority { VeryLow, Low, Normal, High, VeryHigh };
    Q_ENUM(Priority)

    // Not default-constructible, so that the engine creates it through
    // create() and the provider is installed.
    explicit AgentAvatarsQml(QQmlEngine *engine);
    static AgentAvatarsQml *create(QQmlEngine *engine, QJSEngine *);
    // Installs the provider in `engine` unless it has one.
    static void installProvider(QQmlEngine *engine);

    static AvatarAgent noAgent() { return {}; }

    // The provider address of `url` clipped to a circle (cornerRadius < 0)
    // or a rounded square; sizes in pixels.
    Q_INVOKABLE QUrl source(const QUrl &url, int priority, double cornerRadius) const;
    // An agent made of these fields (its name is its id; `avatar` a string
    // or undefined), for the galleries, which have no agent list behind them.
    Q_INVOKABLE vantor::AvatarAgent sampleAgent(const QString &id, const QString &displayName,
                                                const QVariant &avatar) const;
    // The look of `agent` under `rawOverride` (a string, or anything else
    // for none), as AgentAvatarImages::avatarLook.
    Q_INVOKABLE vantor::AgentAvatarLook look(const vantor::AvatarAgent &agent,
                                             const QVariant &rawOverride, bool usesOverride) const;
};

} // namespace vantor
