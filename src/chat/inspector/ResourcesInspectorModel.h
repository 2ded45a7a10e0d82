#pragma once

#include "chat/inspector/DeliverablePreviewModel.h"
#include "chat/inspector/InspectorListModels.h"
#include "chat/inspector/InspectorOverview.h"
#include "chat/inspector/ResourceImageCaches.h"
#include "chat/inspector/ResourceOpening.h"
#include "chat/inspector/ResourcePreviewPlanner.h"
#include "chat/inspector/TaskBriefing.h"
#include "core/SessionResources.h"
#include "engine/records/DaemonWorkPlan.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

enum class InspectorSection { overview, artifacts, sources };
QString inspectorSectionRawValue(InspectorSection section);
std::optional<InspectorSection> inspectorSectionFromRawValue(QStringView raw);

// The Artifacts tab's grids as rows of a list: a section title, or up to
// `columns` cards. Only the rows in view get delegates, so a task with a
// thousand resources costs only the cards on screen.
class InspectorGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the inspector panel")
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    // Delegates take these as required properties of the same names; `cards`
    // is the row's InspectorCardModel (null on a title row).
    enum Role { RowKindRole = Qt::UserRole + 1, TitleRole, CardsRole };

    explicit InspectorGridModel(QObject *parent = nullptr);

    int columns() const { return m_columns; }
    void setColumns(int columns);
    // The two lists; a title only above the deliverables, and above the
    // referenced resources when deliverables precede them.
    void setLists(const QList<SessionResource> &deliverables,
                  const QList<SessionResource> &referenced);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // For tests: cards made into QML values so far (a row's cards are made
    // when its delegate first asks for them).
    int cardValuesMade() const { return m_cardValuesMade; }
    // The ids of a row's cards, and a row's title ("" for card rows).
    QStringList rowIDs(int row) const;
    QString rowTitle(int row) const;

    // Adaptive columns of 120 to 140 points, 8 apart, in `width`.
    static int columnsFor(double width);

Q_SIGNALS:
    void columnsChanged();

private:
    struct Row
    {
        QString title;
        // Indexes into m_resources.
        qsizetype first = 0;
        qsizetype count = 0;
    };
    void rebuild();

    int m_columns = 2;
    QList<SessionResource> m_deliverables;
    QList<SessionResource> m_referenced;
    QList<SessionResource> m_resources;
    QList<Row> m_rows;
    // Each card row's cards, made on the first ask; null until then and for
    // title rows.
    mutable QList<QPointer<InspectorCardModel>> m_cardModels;
    mutable int m_cardValuesMade = 0;
};

// The task inspector panel of one chat screen: its inputs, its own state
// (tab, the selected image and deliverable, the deliverable preview's
// model), the lists derived from them and what its controls do. The
// creator sets the inputs and the actions; the panel only switches tabs,
// selects and previews resources, opens them outside through the safe
// opener, and calls its actions. GUI thread only.
class ResourcesInspectorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedSection READ selectedSectionText WRITE setSelectedSectionText NOTIFY
                       selectedSectionChanged)
    Q_PROPERTY(QString selectedResourceID READ selectedResourceIDText WRITE
                       setSelectedResourceIDText NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedDeliverableID READ selectedDeliverableIDText WRITE
                       setSelectedDeliverableIDText NOTIFY selectionChanged)
    Q_PROPERTY(QVariant selectedImage READ selectedImageValue NOTIFY selectionChanged)
    Q_PROPERTY(QVariant selectedDeliverable READ selectedDeliverableValue NOTIFY selectionChanged)
    Q_PROPERTY(int selectedImageIndex READ selectedImageIndex NOTIFY selectionChanged)
    Q_PROPERTY(int imageCount READ imageCount NOTIFY resourcesChanged)
    Q_PROPERTY(bool hasResources READ hasResources NOTIFY resourcesChanged)
    Q_PROPERTY(vantor::InspectorGridModel *grid READ grid CONSTANT)
    // The Sources tab's rows and the Overview tab's open approvals, changed
    // row by row.
    Q_PROPERTY(vantor::InspectorSourceModel *sources READ sourceRows CONSTANT)
    Q_PROPERTY(vantor::InspectorDecisionModel *decisions READ decisionRows CONSTANT)
    // The overview's work plan steps; none without a plan.
    Q_PROPERTY(vantor::InspectorPlanStepModel *planSteps READ planStepRows CONSTANT)
    Q_PROPERTY(vantor::InspectorOverviewState overview READ overviewState NOTIFY overviewChanged)
    Q_PROPERTY(bool canOpenSideChat READ canOpenSideChat NOTIFY canOpenSideChatChanged)
    Q_PROPERTY(vantor::DeliverablePreviewModel *deliverablePreviewModel READ deliverablePreviewModel
                       CONSTANT)
    Q_PROPERTY(QString previewTargetID READ previewTargetIDText WRITE setPreviewTargetIDText NOTIFY
                       previewTargetIDChanged)

public:
    // What the creator decides; each is optional.
    struct Actions
    {
        std::function<void(const QString &messageID)> jumpToMessage;
        std::function<void(const SessionResource &)> copyURL;
        std::function<void(const SessionResource &)> openOriginal;
        std::function<void(const SessionResource &)> showInFileManager;
        std::function<void(const SessionResource &)> pasteToComposer;
        std::function<void()> openSideChat;
        std::function<void()> close;
        // The preview target was handled: the creator's binding goes back to none.
        std::function<void()> previewTargetConsumed;
    };

    explicit ResourcesInspectorModel(QObject *parent = nullptr);
    ~ResourcesInspectorModel() override;

    void setActions(Actions actions) { m_actions = std::move(actions); }
    void setDesktop(InspectorDesktop desktop) { m_desktop = std::move(desktop); }
    // The application's picture caches; the image views show placeholders
    // without them.
    void setCaches(ResourceThumbnailCache *images, DeliverableThumbnailCache *files)
    {
        m_imageCache = images;
        m_fileCache = files;
    }
    ResourceThumbnailCache *imageCache() const { return m_imageCache; }
    DeliverableThumbnailCache *fileCache() const { return m_fileCache; }
    // The clock of the plan's update text; the system's when unset.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    // ---- Inputs.
    const QList<SessionResource> &resources() const { return m_resources; }
    void setResources(QList<SessionResource> resources);
    void setContext(TaskInspectorContext context);
    void setDecisions(QList<TaskInspectorDecision> decisions);
    void setSources(QList<TaskInspectorSource> sources);
    void setWorkPlan(std::optional<DaemonWorkPlan> plan);
    void setCanOpenSideChat(bool can);
    // Routed at once when the panel is shown, else when it is.
    const std::optional<QString> &previewTargetID() const { return m_previewTargetID; }
    void setPreviewTargetID(std::optional<QString> id);
    QString previewTargetIDText() const { return m_previewTargetID.value_or(QString()); }
    void setPreviewTargetIDText(const QString &id);
    // The panel came on screen: pending preview targets are routed from now on.
    Q_INVOKABLE void setShown(bool shown);

    // ---- State.
    InspectorSection selectedSection() const { return m_section; }
    void setSelectedSection(InspectorSection section);
    QString selectedSectionText() const { return inspectorSectionRawValue(m_section); }
    void setSelectedSectionText(const QString &raw);
    const std::optional<QString> &selectedResourceID() const { return m_selectedResourceID; }
    const std::optional<QString> &selectedDeliverableID() const { return m_selectedDeliverableID; }
    void setSelectedResourceID(std::optional<QString> id);
    void setSelectedDeliverableID(std::optional<QString> id);
    QString selectedResourceIDText() const { return m_selectedResourceID.value_or(QString()); }
    QString selectedDeliverableIDText() const
    {
        return m_selectedDeliverableID.value_or(QString());
    }
    void setSelectedResourceIDText(const QString &id);
    void setSelectedDeliverableIDText(const QString &id);
    DeliverablePreviewModel *deliverablePreviewModel() const { return m_preview.get(); }

    // ---- Derived lists, in the order of `resources`.
    QList<SessionResource> images() const;
    QList<SessionResource> deliverables() const;
    QList<SessionResource> referencedResources() const;
    std::optional<SessionResource> selectedImage() const;
    std::optional<SessionResource> selectedDeliverable() const;
    QVariant selectedImageValue() const;
    QVariant selectedDeliverableValue() const;
    // The position of the selected image among the images; -1 for none.
    int selectedImageIndex() const;
    int imageCount() const;
    bool hasResources() const { return !m_resources.isEmpty(); }
    InspectorGridModel *grid() const { return m_grid.get(); }
    InspectorSourceModel *sourceRows() { return &m_sourceRows; }
    InspectorDecisionModel *decisionRows() { return &m_decisionRows; }
    InspectorPlanStepModel *planStepRows() { return &m_planStepRows; }
    const QList<TaskInspectorDecision> &decisions() const { return m_decisionRows.rows(); }
    const InspectorOverview &overview() const { return m_overview; }
    InspectorOverviewState overviewState() const { return m_overviewState; }
    bool canOpenSideChat() const { return m_canOpenSideChat; }

    // ---- Operations.
    Q_INVOKABLE void openResource(const QString &id);
    Q_INVOKABLE void consumePreviewTarget();
    Q_INVOKABLE void handleCardTap(const QString &id);
    Q_INVOKABLE void stepImage(int delta);
    Q_INVOKABLE void openLocalFile(const QString &id);
    // The deliverable preview's open button.
    Q_INVOKABLE void openSelectedDeliverableExternally();
    // A source row: its address outside, when it is a web or mail address.
    Q_INVOKABLE void openSource(int index);
    Q_INVOKABLE void loadSelectedDeliverable();

    // The card and row actions, by resource id.
    Q_INVOKABLE void jumpToMessage(const QString &messageID);
    Q_INVOKABLE void jumpToResourceMessage(const QString &id);
    Q_INVOKABLE void copyURL(const QString &id);
    Q_INVOKABLE void openOriginal(const QString &id);
    Q_INVOKABLE void showInFileManager(const QString &id);
    Q_INVOKABLE void pasteToComposer(const QString &id);
    Q_INVOKABLE void openSideChat();
    Q_INVOKABLE void close();
    // A card's or the gallery's values of a resource; null for none.
    Q_INVOKABLE QVariant resourceValue(const QString &id) const;

    // The panel's resources as the image views load them, by id.
    std::optional<SessionResource> resource(const QString &id) const;

Q_SIGNALS:
    void selectedSectionChanged();
    void selectionChanged();
    void resourcesChanged();
    void overviewChanged();
    void canOpenSideChatChanged();
    void previewTargetIDChanged();

private:
    void act(const ResourcePreviewPlanner::Action &action, const QString &id, bool clearOther);
    void refreshOverview();
    void followSelectedDeliverable();

    Actions m_actions;
    QPointer<ResourceThumbnailCache> m_imageCache;
    QPointer<DeliverableThumbnailCache> m_fileCache;
    InspectorDesktop m_desktop = InspectorDesktop::standard();
    std::function<QDateTime()> m_now;
    QList<SessionResource> m_resources;
    TaskInspectorContext m_context;
    InspectorDecisionModel m_decisionRows;
    InspectorPlanStepModel m_planStepRows;
    InspectorSourceModel m_sourceRows;
    std::optional<DaemonWorkPlan> m_workPlan;
    bool m_canOpenSideChat = false;
    std::optional<QString> m_previewTargetID;
    bool m_shown = false;

    InspectorSection m_section = InspectorSection::overview;
    std::optional<QString> m_selectedResourceID;
    std::optional<QString> m_selectedDeliverableID;
    // The deliverable on show, to end its preview once it leaves the list.
    std::optional<QString> m_shownDeliverableID;
    std::unique_ptr<DeliverablePreviewModel> m_preview;
    std::unique_ptr<InspectorGridModel> m_grid;
    InspectorOverview m_overview;
    InspectorOverviewState m_overviewState;
};

} // namespace vantor
