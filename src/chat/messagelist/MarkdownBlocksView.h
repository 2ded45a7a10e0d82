#pragma once

#include "design/markdown/ParsedMarkdown.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QUrl>

#include <memory>
#include <optional>

namespace vantor {

// Draws the parsed markdown blocks of one message in one item: paragraphs,
// headings, code blocks, block quotes, lists, tables and rules, with inline
// bold, italic, code spans, strikethrough and links. The texts and their
// laid-out layouts are cached by key (kind, block index, item or cell
// indexes) and reused by measuring, drawing and hit-testing; a change of the
// blocks, the appearance or the colour theme empties both caches. A width
// change only lays the cached layouts out again. Blocks stand 8 apart.
// Links open only for http and https, and only over those does the pointer
// turn into a pointing hand. GUI thread only.
class MarkdownBlocksView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // A QList<ParsedMarkdownBlock>.
    Q_PROPERTY(QVariant blocks READ blocksVariant WRITE setBlocksVariant NOTIFY blocksChanged)
    // What a screen reader reads of the drawing: every frame's text in
    // reading order, a line each. Laid out only while assistive technology
    // is active; empty otherwise.
    Q_PROPERTY(QString readableText READ readableText NOTIFY blocksChanged)

public:
    static constexpr double blockSpacing = 8;
    static constexpr double defaultFittingWidth = 400;
    static constexpr qsizetype maxListItems = 30;

    // One text frame as laid out: where it stands and what it shows.
    struct Frame
    {
        QString key;
        QString text;
        QRectF rect; // origin and width of the frame; height as measured
        bool linkable = false;
        std::optional<QRectF> clip; // table cells stay inside their cell
    };

    explicit MarkdownBlocksView(QQuickItem *parent = nullptr);
    ~MarkdownBlocksView() override;

    const QList<ParsedMarkdownBlock> &blocks() const { return m_blocks; }
    void setBlocks(const QList<ParsedMarkdownBlock> &blocks);

    // The height the blocks need at `width` (400 when none), at least 1.
    Q_INVOKABLE double fittingHeight(double width = -1);
    double measureBlock(qsizetype index, double width);
    // Each block's top at `width`.
    QList<double> blockTops(double width);
    // Every text frame at `width`, in drawing order.
    QList<Frame> frames(double width);
    // The text height of a frame (its layout at `width`, rounded up).
    double textHeight(const QString &key, double width);
    QString readableText();
    // The link under `point` (view coordinates) at the view's width.
    std::optional<QUrl> linkAt(QPointF point);

    // The table's fixed row height: ceil(ascent + descent + leading) + 10.
    static double tableRowHeight();
    static double tableHeight(qsizetype rows, double rowHeight);
    // Column widths from the natural widths for the layout width.
    static QList<double> tableColumnWidths(const QList<double> &natural, double width);

    // Counters for tests: layouts made, texts styled, redraws asked for.
    qsizetype layoutsCreated() const { return m_layoutsCreated; }
    qsizetype cachedTextCount() const { return m_texts.size(); }
    qsizetype repaintRequests() const { return m_repaintRequests; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void blocksChanged();
    // A click on a web link, just before it opens.
    void linkActivated(const QUrl &url);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Text
    {
        QString text;
        QFont font;
        QList<QTextLayout::FormatRange> formats;
        QList<std::pair<std::pair<int, int>, QString>> links; // [start, end) → target
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Layout
    {
        std::shared_ptr<QTextLayout> layout;
        double width = -1;
        double height = 0;
    };
    struct Shape
    {
        enum Kind { Fill, RoundedFill, Line, RoundedStroke, ClipStart, ClipEnd } kind;
        QRectF rect;
        QColor color;
        double radius = 0;
    };
    struct Ops
    {
        QList<Frame> frames;
        QList<std::pair<qsizetype, Shape>> shapes; // before frame n
    };

    QVariant blocksVariant() const;
    void setBlocksVariant(const QVariant &value);
    void clearCaches();
    void requestRepaint();
    void updateImplicitHeight();
    const Text &text(const QString &key, const std::function<Text()> &make);
    Layout &layoutFor(const QString &key, const Text &text, double width);
    double frameHeight(const QString &key, const std::function<Text()> &make, double width);
    double layoutBlock(qsizetype index, double top, double width, Ops *ops);
    double layoutList(qsizetype index, bool ordered, double top, double width, Ops *ops);
    double layoutTable(const ParsedMarkdownBlock::Table &table, qsizetype index, double top,
                       double width, Ops *ops);
    void addFrame(Ops *ops, const QString &key, double x, double y, double w, double h,
                  bool linkable, std::optional<QRectF> clip = std::nullopt);
    void addShape(Ops *ops, Shape shape);
    std::optional<QUrl> linkInFrame(const Frame &frame, QPointF point);

    QList<ParsedMarkdownBlock> m_blocks;
    QHash<QString, Text> m_texts;
    QHash<QString, Layout> m_layouts;
    qsizetype m_layoutsCreated = 0;
    qsizetype m_repaintRequests = 0;
    bool m_pressedOnLink = false;
};

} // namespace vantor

Q_DECLARE_METATYPE(QList<vantor::ParsedMarkdownBlock>)
