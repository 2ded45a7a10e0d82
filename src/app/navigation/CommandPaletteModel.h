#pragma once

#include "app/navigation/PaletteItemListModel.h"
#include "app/navigation/PaletteItems.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::app {

// The command palette's state while it is on screen: the typed text, the
// selection, the last search's results. Made when the palette opens and
// deleted when it closes, so a palette shown again starts afresh and a
// search still running when it closes finds nothing to write into. While it
// exists an application event filter sees every key press (Return and Enter
// choose, Escape closes, the arrows move the selection: those are consumed)
// and every mouse movement (which ends keyboard navigation). GUI thread only.
class CommandPaletteModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigation shell makes the palette when it opens")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(
            int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(
            bool isKeyboardNavigating READ isKeyboardNavigating NOTIFY isKeyboardNavigatingChanged)
    // The rows, changed in place as the query and the search's results
    // change.
    Q_PROPERTY(vantor::app::PaletteItemListModel *items READ rows CONSTANT)

public:
    struct Inputs
    {
        QList<PaletteCommand> commands;
        QList<PaletteAgent> agents;
        QList<SessionReference> sessions;
        std::function<void(const PaletteCommand &)> onSelectCommand;
        std::function<void(const PaletteAgent &)> onSelectAgent;
        std::function<void(const SessionReference &)> onSelectSession;
        // A press on a session's row, before the release selects it.
        std::function<void(const SessionReference &)> onPressSession;
        std::function<QCoro::Task<QList<SessionReference>>(QString)> onSearch;
        // Closes the palette (the owner deletes the model later).
        std::function<void()> dismiss;
        // Where the rows go; none: a list of the palette's own. The shell's
        // outlives the palette, so the panel fades out with the rows it
        // showed.
        PaletteItemListModel *rows = nullptr;
    };

    static constexpr int itemLimit = 10;
    // How long after choosing an agent or a session the composer is focused.
    static constexpr int composerFocusDelayMs = 200;

    explicit CommandPaletteModel(Inputs inputs, QObject *parent = nullptr);
    ~CommandPaletteModel() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool isSearching() const { return m_isSearching; }
    bool isKeyboardNavigating() const { return m_isKeyboardNavigating; }
    const std::optional<QList<SessionReference>> &searchResults() const { return m_results; }

    QList<PaletteItem> items() const;
    PaletteItemListModel *rows() const { return m_rows; }

    // Chooses the item at `index`; nothing outside the list.
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void press(int index);
    Q_INVOKABLE void dismiss();
    // A Qt key; true when the palette consumed it.
    Q_INVOKABLE bool handleKey(int key);
    Q_INVOKABLE void handleMouseMoved();
    Q_INVOKABLE void rowHoverChanged(int index, bool hovered);
    // Completes when the search has ended (or at once when none starts).
    QCoro::Task<> runTaskSearch();

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void queryChanged();
    void selectedIndexChanged();
    void isSearchingChanged();
    void isKeyboardNavigatingChanged();
    void itemsChanged();
    // The view scrolls this row to the middle.
    void scrollToIndex(int index);

private:
    void setSearching(bool searching);
    void setKeyboardNavigating(bool navigating);
    static QCoro::Task<> searchLater(CommandPaletteModel *self);

    Inputs m_inputs;
    QString m_query;
    int m_selectedIndex = 0;
    bool m_isSearching = false;
    bool m_isKeyboardNavigating = false;
    // The search was asked for with Return, which is to open something: a
    // first hit whose title holds the query is the conversation meant; with
    // no conversation found, the entry the list then leads with (the page
    // or agent the letters name, "sched" for Schedules) is. Either opens
    // without another Return.
    bool m_opensTitleMatch = false;
    std::optional<QList<SessionReference>> m_results;
    mutable std::optional<QList<PaletteItem>> m_items;
    PaletteItemListModel m_ownRows;
    QPointer<PaletteItemListModel> m_rows;
};

} // namespace vantor::app
