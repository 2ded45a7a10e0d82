#include "design/accessibility/DimmedAccessibility.h"

#include "design/accessibility/AccessibleChanges.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAccessible>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTransform>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

namespace vantor::design {

namespace {

// The table of virtual functions an object points to: what C++ changes as
// each destructor of its classes begins.
const void *functionTable(const void *object)
{
    return *static_cast<const void *const *>(object);
}

// Whether the item's destructor has run down to Qt Quick's own: the parts of
// its class are gone, only the item is left. Qt Quick tells assistive
// technology that the item hides on its way out, and a listener then asks
// it for its role; a control answers that through a virtual function of its
// own class, which an object in this state no longer has (the call lands in
// whatever follows the item's table of functions). A live item of Qt
// Quick's own class is made with the plain private part, so that class's
// table with another private part's means a class that is gone. Told by the
// tables, not by type information: the web engine's items are built
// without it.
bool isHalfDestroyed(const QQuickItem *item)
{
    // One plain item, made once and kept, to read the two tables from.
    static const QQuickItem *const plain = new QQuickItem;
    static const void *const itemTable = functionTable(plain);
    static const void *const privateTable = functionTable(QQuickItemPrivate::get(plain));
    return functionTable(item) == itemTable
            && functionTable(QQuickItemPrivate::get(item)) != privateTable;
}

// Whether nothing of the item is drawn for the clipping of what holds it: a
// row of a list scrolled out of the list's view (which a list may keep made,
// as its current row), or anything outside its window. Its place is taken up
// through its parents, each step once, and cut to each one that clips on
// the way: asked of every item a screen reader reads, so no item is mapped
// to the scene on its own. An item of no size (a holder of items) is gone
// only when its place lies outside, not on the edge.
bool isClippedAway(const QQuickItem *item)
{
    QRectF place(0, 0, item->width(), item->height());
    const bool sized = place.width() > 0 && place.height() > 0;
    const auto away = [&] {
        return sized ? place.width() <= 0 || place.height() <= 0
                     : place.width() < 0 || place.height() < 0;
    };
    // Cut to a clipping rectangle: an empty overlap keeps where it fell
    // (a negative size says nothing overlaps).
    const auto cut = [&](const QRectF &clip) {
        const qreal left = std::max(place.left(), clip.left());
        const qreal top = std::max(place.top(), clip.top());
        const qreal right = std::min(place.right(), clip.right());
        const qreal bottom = std::min(place.bottom(), clip.bottom());
        place = QRectF(QPointF(left, top), QPointF(right, bottom));
    };
    const QQuickItem *at = item;
    for (;;) {
        if (at != item && at->clip()) {
            cut(at->clipRect());
            if (away())
                return true;
        }
        const QQuickItem *parent = at->parentItem();
        if (!parent)
            break;
        QTransform toParent;
        QQuickItemPrivate::get(at)->itemToParentTransform(toParent);
        place = toParent.mapRect(place);
        at = parent;
    }
    // At the top, its place is where it is in the window.
    if (const QQuickWindow *window = item->window(); window && at == window->contentItem()) {
        cut(QRectF(0, 0, window->width(), window->height()));
        return away();
    }
    return false;
}

// A text item that takes typing: a line or a text edit not read-only.
bool isEditable(const QQuickItem *item)
{
    if (const auto *input = qobject_cast<const QQuickTextInput *>(item))
        return !input->isReadOnly();
    const auto *edit = qobject_cast<const QQuickTextEdit *>(item);
    return edit && !edit->isReadOnly();
}

// Text a person reads: a Text item, or a TextEdit that takes no typing.
bool isReadText(const QQuickItem *item)
{
    if (qobject_cast<const QQuickText *>(item))
        return true;
    const auto *edit = qobject_cast<const QQuickTextEdit *>(item);
    return edit && edit->isReadOnly();
}

// What a person reads of a text item: its words without the markup.
QString readText(const QQuickItem *item)
{
    if (const auto *text = qobject_cast<const QQuickText *>(item)) {
        return text->textFormat() == QQuickText::PlainText
                ? text->text()
                : QQuickAccessibleAttached::stripHtml(text->text());
    }
    if (const auto *edit = qobject_cast<const QQuickTextEdit *>(item)) {
        return edit->textFormat() == QQuickTextEdit::PlainText
                ? edit->text()
                : QQuickAccessibleAttached::stripHtml(edit->text());
    }
    return {};
}

// The roles whose name already says what their texts say (a button's
// label, a row's title, a field's placeholder, a tooltip's words): the
// texts drawn inside them are not told a second time.
bool namesItsTexts(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::ToolTip:
    case QAccessible::Graphic:
    case QAccessible::Notification:
    case QAccessible::AlertMessage:
        return true;
    default:
        return false;
    }
}

// A control laid over texts it says (a row's part for the keyboard and
// assistive technology, over the row's drawing): where it is, and its name
// and description.
struct Cover
{
    QRectF place;
    QString says;
};

// Whether a control over the text says its words already.
bool saidByCover(const QList<Cover> &covers, const QQuickItem *text)
{
    const QString words = readText(text).simplified();
    if (words.isEmpty())
        return false;
    const QPointF centre = text->mapToScene(QPointF(text->width() / 2, text->height() / 2));
    return std::any_of(covers.begin(), covers.end(), [&](const Cover &cover) {
        return cover.place.contains(centre) && cover.says.contains(words);
    });
}

// The Qt Quick of this Qt lists an item in the tree only once one of its
// `Accessible` properties was set, and a Text item has none of its own
// (Qt Quick Controls' Label sets them itself): without this, no plain text
// of any page (a welcome, a description, a price, an empty state's line, a
// toast) reaches a screen reader. Below `item`, down to the next items the
// tree lists, every text a person reads is listed too; not inside an item
// its author took out of the tree (`Accessible.ignored`: a decoration, or
// an element read as one), nor a text taken out itself, nor one that a
// control laid over it says already. Done as a client asks for an item's
// children, so that texts made later are found then.
void listTexts(QQuickItem *item, bool listed = true, QList<Cover> covers = {})
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!QQuickItemPrivate::get(child)->isAccessible || !child->isVisible()
            || isReadText(child))
            continue;
        // What the item's own properties say, else what Qt's interface says.
        QAccessible::Role role = QAccessible::NoRole;
        QString says;
        if (const auto *own = QQuickAccessibleAttached::attachedProperties(child)) {
            role = own->role();
            says = own->name() + u'\n' + own->description();
        }
        if (role == QAccessible::NoRole) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child);
            if (!face || !face->isValid())
                continue;
            role = face->role();
            says = face->text(QAccessible::Name) + u'\n' + face->text(QAccessible::Description);
        }
        if (namesItsTexts(role)) {
            covers.append({child->mapRectToScene(QRectF(0, 0, child->width(), child->height())),
                           says.simplified()});
        }
    }
    for (QQuickItem *child : children) {
        QQuickItemPrivate *d = QQuickItemPrivate::get(child);
        // A text with `Accessible` properties is in the tree or not as
        // they say.
        const bool ownProperties = QQuickAccessibleAttached::attachedProperties(child);
        if (isReadText(child) && !ownProperties) {
            d->isAccessible = listed && !saidByCover(covers, child);
        } else if (!d->isAccessible) {
            // Out of the tree with properties set: taken out on purpose. A
            // text listed before the item was taken out (a client asked for
            // its children while it was being made) leaves with it.
            listTexts(child, listed && !ownProperties, covers);
        }
    }
}

// Tells a screen reader when what an item declares of its state changes
// (`accessibleChecked`, `accessibleExpanded`): a choice made or a
// disclosure opened is heard as it happens, and a client that keeps the
// states it was told reads them anew. Lives as long as the item.
class DeclaredStateNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit DeclaredStateNotifier(QQuickItem *item)
        : QObject(item)
        , m_item(item)
    {
        const QMetaObject *meta = item->metaObject();
        const QMetaObject *own = metaObject();
        for (const auto &[property, slot] :
             {std::pair {"accessibleChecked", "checkedChanged()"},
              std::pair {"accessibleExpanded", "expandedChanged()"}}) {
            const int index = meta->indexOfProperty(property);
            if (index >= 0 && meta->property(index).hasNotifySignal()) {
                QObject::connect(item, meta->property(index).notifySignal(), this,
                                 own->method(own->indexOfSlot(slot)));
            }
        }
    }

public Q_SLOTS:
    void checkedChanged()
    {
        QAccessible::State changed;
        changed.checked = true;
        tell(changed);
    }

    void expandedChanged()
    {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        tell(changed);
    }

private:
    void tell(const QAccessible::State &changed)
    {
        if (!QAccessible::isActive() || isHalfDestroyed(m_item))
            return;
        QAccessibleStateChangeEvent event(m_item, changed);
        QAccessible::updateAccessibility(&event);
    }

    QQuickItem *m_item;
};

// Qt's own interface of an item, with the item's enabled property in its
// state (as later versions of Qt do themselves), and gone from the tree as
// soon as the item is being destroyed.
class DimmableQuickItem final : public QAccessibleQuickItem
{
public:
    explicit DimmableQuickItem(QQuickItem *item)
        : QAccessibleQuickItem(item)
    {
        // A change of `enabled` (the item's own or an ancestor's) is told to
        // assistive technology, so that a screen reader hears of it; not of
        // an item on its way out, which its new parentlessness re-enables.
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            if (!QAccessible::isActive() || isHalfDestroyed(item))
                return;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
        // What the item declares of its state is told as it changes; one
        // notifier an item, however often its interface is made anew.
        const QMetaObject *meta = item->metaObject();
        if ((meta->indexOfProperty("accessibleChecked") >= 0
             || meta->indexOfProperty("accessibleExpanded") >= 0)
            && !item->findChild<DeclaredStateNotifier *>(QString(), Qt::FindDirectChildrenOnly))
            new DeclaredStateNotifier(item);
        // An editable text tells what each edit inserted and removed.
        tellEditsOf(item, this);
        // A text named by its words tells a screen reader when they change.
        if (readsItsText()) {
            const auto nameChanged = [item] {
                if (!QAccessible::isActive() || isHalfDestroyed(item))
                    return;
                QAccessibleEvent event(item, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            };
            if (auto *text = qobject_cast<QQuickText *>(item))
                QObject::connect(text, &QQuickText::textChanged, item, nameChanged);
            else if (auto *edit = qobject_cast<QQuickTextEdit *>(item))
                QObject::connect(edit, &QQuickTextEdit::textChanged, item, nameChanged);
        }
    }

    // Asked first by a client that reads an item's children (the texts
    // listed then are the children it asks for next).
    int childCount() const override
    {
        listOwnTexts();
        return QAccessibleQuickItem::childCount();
    }

    // An event's source that is not valid is dropped before the bridge asks
    // it anything, and a path to it answers nothing.
    bool isValid() const override
    {
        return QAccessibleQuickItem::isValid() && !isHalfDestroyed(item());
    }

    // Never empty: the bridge offers an item's place (its component) only
    // when the item has a size as it is first asked about, and a screen
    // reader keeps what it was told. A control first met while its list
    // still lays it out (no size yet) would have no place for good.
    QRect rect() const override
    {
        QRect place = QAccessibleQuickItem::rect();
        if (place.isEmpty())
            place.setSize(place.size().expandedTo(QSize(1, 1)));
        return place;
    }

    // The item's own word on its role, where the controls of this Qt put
    // their class's role over what the attached properties say as the tree
    // starts to be read: a control made a combo box, a radio button or a
    // menu item declares `accessibleRole`. A popup (read as a dialog) is
    // told by the content it shows, which declares `accessiblePopupRole`.
    QAccessible::Role role() const override
    {
        if (readsItsText())
            return QAccessible::StaticText;
        const QVariant declared = item()->property("accessibleRole");
        if (declared.isValid() && declared.toInt() != QAccessible::NoRole)
            return static_cast<QAccessible::Role>(declared.toInt());
        const QVariant popupRole = popupContentSays("accessiblePopupRole");
        if (popupRole.isValid() && popupRole.toInt() != QAccessible::NoRole)
            return static_cast<QAccessible::Role>(popupRole.toInt());
        const QAccessible::Role own = QAccessibleQuickItem::role();
        // A plain text edit that takes typing reads as a client area in
        // this Qt, whatever its `Accessible` properties say: it is an
        // editable text, with the text interface of one.
        if ((own == QAccessible::Client || own == QAccessible::NoRole) && isEditable(item()))
            return QAccessible::EditableText;
        return own;
    }

    // A popup is named by its content too (`accessiblePopupName`): the
    // attached properties of this Qt do not attach to a popup.
    QString text(QAccessible::Text kind) const override
    {
        // A text's words are its name, and what its text interface reads
        // (from the value: Qt's reads nothing of a Text item).
        if (kind == QAccessible::Name && readsItsText())
            return readText(item()).simplified();
        if (kind == QAccessible::Value && readsItsText())
            return readText(item());
        if (kind == QAccessible::Name) {
            const QString name = popupContentSays("accessiblePopupName").toString();
            if (!name.isEmpty())
                return name;
            // A secret's field is named by what it declares
            // (`accessibleName`): the attached properties of this Qt keep
            // a password field's name back together with its text, though
            // the name is no part of the secret.
            const QString own = QAccessibleQuickItem::text(QAccessible::Name);
            const QString declared = item()->property("accessibleName").toString();
            if (own.isEmpty() && !declared.isEmpty())
                return declared;
            if (own.isEmpty())
                return unnamedQtControlName();
            return own;
        }
        // A masked field's value is its mask.
        if (kind == QAccessible::Value && role() == QAccessible::EditableText) {
            if (const std::optional<QString> mask = maskedText())
                return *mask;
        }
        return QAccessibleQuickItem::text(kind);
    }

    // What the text interface reads of a masked field (a password's) is
    // what it draws, its mask: Qt's reads the secret itself, which a
    // screen reader would then say, and every client could read.
    QString text(int startOffset, int endOffset) const override
    {
        if (const std::optional<QString> mask = maskedText())
            return mask->mid(startOffset, endOffset - startOffset);
        return QAccessibleQuickItem::text(startOffset, endOffset);
    }

    int characterCount() const override
    {
        if (const std::optional<QString> mask = maskedText())
            return int(mask->size());
        return QAccessibleQuickItem::characterCount();
    }

    // What the content of the popup this item is the frame of declares;
    // nothing for an item that is no popup's.
    QVariant popupContentSays(const char *property) const
    {
        if (!item()->inherits("QQuickPopupItem"))
            return {};
        for (const QQuickItem *shown : item()->childItems()) {
            const QVariant value = shown->property(property);
            if (value.isValid())
                return value;
        }
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        const QQuickItem *it = item();
        // A text that takes typing says so (this Qt tells it of a field's
        // line alone).
        if (isEditable(it) && role() == QAccessible::EditableText) {
            state.editable = true;
            state.readOnly = false;
        }
        // A choice drawn by hand (an option of a question, a filter chip)
        // says whether it is checked by `accessibleChecked`: a button of
        // this Qt puts its own, never checked, over the attached one.
        const QVariant checked = it->property("accessibleChecked");
        if (checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        // Hidden, or faded out with what holds it (a screen that has made
        // way for the next, a banner gone): not showing, as for a sighted
        // person. Qt reads only the item's own opacity, and tells nothing
        // of an item without `Accessible` properties (a text).
        state.invisible = !it->window() || !it->window()->isVisible() || !it->isVisible();
        for (const QQuickItem *at = it; at && !state.invisible; at = at->parentItem())
            state.invisible = qFuzzyIsNull(at->opacity());
        // Scrolled out of its list, or otherwise cut away by what holds it:
        // not showing either, though it would show once scrolled to.
        if (!state.invisible && isClippedAway(it))
            state.offscreen = true;
        // Dimmed, or shown but doing nothing (a control's `actionable`).
        const QVariant actionable = it->property("actionable");
        if (!it->isEnabled() || (actionable.isValid() && !actionable.toBool())) {
            state.disabled = true;
            // Tab passes a dimmed control by.
            state.focusable = false;
        }
        // A control that opens a list or a menu says so.
        if (opensPopup())
            state.hasPopup = true;
        // A disclosure says whether it is open: the attached properties of
        // this Qt have no such state.
        if (it->property("accessibleExpandable").toBool()) {
            state.expandable = true;
            state.expanded = it->property("accessibleExpanded").toBool();
            state.collapsed = !state.expanded;
        }
        return state;
    }

    // A control that opens a list or a menu is pressed to open it, and
    // offers to show its menu, as the desktop's own menu buttons and combo
    // boxes do: Qt's interface offers no action at all for these roles,
    // and this Qt's bridge tells assistive technology of the menu only by
    // that action (it drops the state that says so).
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        // A menu row is pressed to run its command, its first action, as a
        // screen reader finds the key bound to it there.
        if (isMenuRow()) {
            names.removeAll(QAccessibleActionInterface::pressAction());
            names.prepend(QAccessibleActionInterface::pressAction());
        }
        if (opensPopup()) {
            if (!names.contains(QAccessibleActionInterface::pressAction()))
                names.prepend(QAccessibleActionInterface::pressAction());
            if (!names.contains(QAccessibleActionInterface::showMenuAction()))
                names.prepend(QAccessibleActionInterface::showMenuAction());
        }
        return names;
    }

    // The key that runs a menu row's command (`accessibleShortcut`, as the
    // row writes it beside its title) is the key binding of its press:
    // Qt's interface binds no key to any action.
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == QAccessibleActionInterface::pressAction()) {
            const QString key = item()->property("accessibleShortcut").toString();
            if (!key.isEmpty())
                return {key};
        }
        return QAccessibleQuickItem::keyBindingsForAction(actionName);
    }

    void doAction(const QString &actionName) override
    {
        const bool press = actionName == QAccessibleActionInterface::pressAction();
        if ((press && isMenuRow())
            || (opensPopup()
                && (press || actionName == QAccessibleActionInterface::showMenuAction()))) {
            // Pressed as a screen reader presses a button: the control
            // hears it through its attached properties, whatever its role.
            if (auto *own = QQuickAccessibleAttached::attachedProperties(item())) {
                own->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
        QAccessibleQuickItem::doAction(actionName);
    }

private:
    // The name of a control of Qt's own dialogs (the built-in file and
    // folder dialogs, used where the desktop offers none) that Qt leaves
    // unnamed: a dialog by its title, the path bar's arrow up by where it
    // goes. Empty for any other item.
    QString unnamedQtControlName() const
    {
        const QQuickItem *it = item();
        if (it->inherits("QQuickPopupItem")) {
            for (const QObject *at = it->parent(); at; at = at->parent()) {
                if (!at->inherits("QQuickDialog"))
                    continue;
                // Untitled (the desktop's default title asked for), as
                // what it chooses.
                const QString title = at->property("title").toString();
                if (!title.isEmpty())
                    return title;
                if (at->inherits("QQuickFolderDialogImpl"))
                    //% "Choose Folder"
                    return qtTrId("A11y.Dialog.ChooseFolder");
                if (at->inherits("QQuickFileDialogImpl"))
                    //% "Choose File"
                    return qtTrId("A11y.Dialog.ChooseFile");
                return {};
            }
            return {};
        }
        const QQuickItem *bar = it->parentItem();
        for (int depth = 0; bar && depth < 4; ++depth, bar = bar->parentItem()) {
            if (bar->inherits("QQuickFolderBreadcrumbBar"))
                return bar->property("upButton").value<QQuickItem *>() == it
                        ? qtTrId("Enclosing Folder")
                        : QString();
        }
        return {};
    }

    // The mask a masked field (a password's) draws, when it is one.
    std::optional<QString> maskedText() const
    {
        const auto *input = qobject_cast<const QQuickTextInput *>(item());
        if (!input || input->echoMode() == QQuickTextInput::Normal)
            return std::nullopt;
        return input->displayText();
    }

    // A row of the application's menus (VdMenuItem), which says its key.
    bool isMenuRow() const
    {
        return role() == QAccessible::MenuItem && item()->property("accessibleShortcut").isValid();
    }

    // Whether the item opens a list or a menu: a combo box, or a button
    // that declares it opens a menu.
    bool opensPopup() const
    {
        switch (role()) {
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ComboBox:
            return true;
        default:
            return false;
        }
    }

    // A text item listed without `Accessible` properties of its own: read
    // as static text named by its words.
    bool readsItsText() const
    {
        return isReadText(item()) && !QQuickAccessibleAttached::attachedProperties(item());
    }

    void listOwnTexts() const
    {
        if (isValid() && !namesItsTexts(role()))
            listTexts(item());
    }
};

// Qt's interface of a window, listing the texts at the top of its items.
class TextListingQuickWindow final : public QAccessibleQuickWindow
{
public:
    using QAccessibleQuickWindow::QAccessibleQuickWindow;

    int childCount() const override
    {
        listOwnTexts();
        return QAccessibleQuickWindow::childCount();
    }

private:
    void listOwnTexts() const
    {
        if (auto *window = qobject_cast<QQuickWindow *>(object()); window && window->contentItem())
            listTexts(window->contentItem());
    }
};

// Installed after Qt Quick's own factory, and so asked before it, for the
// same classes: every window, and every item that takes part in the
// accessibility tree. An item being destroyed gets this interface too (one that says it is not
// valid): declined here, it would get Qt's, which answers for it.
QAccessibleInterface *dimmableFactory(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("QQuickWindow")) {
        auto *window = qobject_cast<QQuickWindow *>(object);
        return window ? new TextListingQuickWindow(window) : nullptr;
    }
    // A popup's item (every sheet, menu and alert) is a page, which Qt
    // Quick Controls give an interface of their own, asked for at the
    // page's class (a popup's item is offered under its own class): this
    // one is given first, at the item's own class, so that the texts of a
    // sheet are listed too and its declared role holds.
    const bool page = object->inherits("QQuickPage");
    if (className != QLatin1StringView("QQuickItem")
        && className != QLatin1StringView("QQuickPopupItem") && !page)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new DimmableQuickItem(item);
}

} // namespace

void installDimmedAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&dimmableFactory);
        carryStatesTheBridgeDrops();
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vantor::design

#include "DimmedAccessibility.moc"
