#pragma once

#include "design/models/KeyedListModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The selected installed skill as its detail pane reads it; a default value
// (empty name) without a selection.
struct InstalledSkillDetail
{
    Q_GADGET
    QML_VALUE_TYPE(installedSkillDetail)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    // SkillsPresentation::categoryName.
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(QColor tint MEMBER tint)
    // The translation key of where the skill comes from.
    Q_PROPERTY(QString sourceKey MEMBER sourceKey)
    Q_PROPERTY(bool enabled MEMBER enabled)
    // "ready", "configured" or "required".
    Q_PROPERTY(QString secretsStatus MEMBER secretsStatus)
    Q_PROPERTY(bool showsEdit MEMBER showsEdit)
    Q_PROPERTY(bool showsViewDetails MEMBER showsViewDetails)
    Q_PROPERTY(bool showsConfigureSecrets MEMBER showsConfigureSecrets)
    Q_PROPERTY(bool showsUninstall MEMBER showsUninstall)

public:
    QString name;
    QString description;
    QString category;
    QColor tint;
    QString sourceKey;
    bool enabled = false;
    QString secretsStatus;
    bool showsEdit = false;
    bool showsViewDetails = false;
    bool showsConfigureSecrets = false;
    bool showsUninstall = false;

    bool operator==(const InstalledSkillDetail &) const = default;
};

// One labelled fact of a marketplace listing: the label upper-cased in the
// locale, the value as shown.
struct SkillFact
{
    QString label;
    QString value;

    bool operator==(const SkillFact &) const = default;
};

// A marketplace listing's detail as the inline pane and the sheet read it; a
// default value (empty slug) without one. Its facts reach the views through
// the owner's SkillFactListModel.
struct StoreSkillDetail
{
    Q_GADGET
    QML_VALUE_TYPE(storeSkillDetail)
    Q_PROPERTY(QString slug MEMBER slug)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString authorLine MEMBER authorLine)
    Q_PROPERTY(bool installed MEMBER installed)
    // The registry page's address, empty without one.
    Q_PROPERTY(QString link MEMBER link)
    // Empty for an uninstalled listing.
    Q_PROPERTY(QString preview MEMBER preview)

public:
    QString slug;
    QString name;
    QString description;
    QString authorLine;
    bool installed = false;
    QString link;
    QString preview;
    QList<SkillFact> facts;

    bool operator==(const StoreSkillDetail &) const = default;
};

// The selected official skill as its pane reads it.
struct OfficialSkillDetail
{
    Q_GADGET
    QML_VALUE_TYPE(officialSkillDetail)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(bool installed MEMBER installed)

public:
    QString name;
    QString description;
    bool installed = false;

    bool operator==(const OfficialSkillDetail &) const = default;
};

// A listing's facts in their order, keyed by label (one of each).
class SkillFactListModel : public design::KeyedRowsModel<SkillFact>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The skills page fills a listing's facts")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        LabelRole = Qt::UserRole + 1,
        ValueRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const SkillFact &row) const override { return row.label; }
};

} // namespace vantor::app
