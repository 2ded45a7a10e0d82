#pragma once

#include "design/markdown/ParsedMarkdown.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The styled cells of one markdown table as the table view reads them.
struct MarkdownTableCells
{
    Q_GADGET
    QML_VALUE_TYPE(markdownTableCells)
    Q_PROPERTY(int columnCount READ columnCount)
    Q_PROPERTY(int rowCount READ rowCount)

public:
    QList<StyledText> header;
    QList<QList<StyledText>> rows;

    int columnCount() const { return int(header.size()); }
    int rowCount() const { return int(rows.size()); }
    // A cell's text as a StyledText value; an empty text outside the table.
    Q_INVOKABLE QVariant headerCell(int column) const;
    Q_INVOKABLE int cellCount(int row) const;
    Q_INVOKABLE QVariant cell(int row, int column) const;

    bool operator==(const MarkdownTableCells &) const = default;
};

// The blocks of a short markdown text, one row per block, for the block
// renderer. Parses on the calling thread when the text is set: for small
// texts only (message lists go through MarkdownCache).
class MarkdownBlockListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A MarkdownBlockSource holds the blocks")
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TextRole,
        LevelRole,
        LanguageRole,
        CodeRole,
        ItemsRole,
        ItemNumbersRole,
        TableRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    QString markdown() const { return m_markdown; }
    void setMarkdown(const QString &markdown);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void markdownChanged();

private:
    QString m_markdown;
    QList<ParsedMarkdownBlock> m_blocks;
};

// Owns the block model a renderer reads: QML sets the text here and hands
// the model to its Repeater.
class MarkdownBlockSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(vantor::MarkdownBlockListModel *blocks READ blocks CONSTANT)

public:
    explicit MarkdownBlockSource(QObject *parent = nullptr);

    QString markdown() const { return m_blocks.markdown(); }
    void setMarkdown(const QString &markdown) { m_blocks.setMarkdown(markdown); }
    MarkdownBlockListModel *blocks() { return &m_blocks; }

signals:
    void markdownChanged();

private:
    MarkdownBlockListModel m_blocks;
};

} // namespace vantor
