// The dashboard's activity lines over engine texts (reply bodies, titles,
// names). Input: the first byte picks a limit (0 to 255), the rest is the text.
//
// Checked: a preview is trimmed, holds no line break, tab, markdown mark or
// doubled blank, and is at most the limit plus "..." in user-perceived
// characters; the prefixed line starts with the trimmed prefix; values put
// into a format come back whole, never read as placeholders.
#include "FuzzInput.h"

#include "app/dashboard/DashboardActivityText.h"

#include <QTextBoundaryFinder>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

qsizetype graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using vantor::app::DashboardActivityText;
    if (size == 0)
        return 0;
    const qsizetype limit = data[0];
    const QString text = vantor::fuzz::text(data + 1, size - 1);

    if (const std::optional<QString> preview = DashboardActivityText::plainPreview(text, limit)) {
        check(!preview->isEmpty());
        check(*preview == preview->trimmed());
        for (const QChar c : *preview)
            check(c != u'\r' && c != u'\n' && c != u'\t' && c != u'*' && c != u'_' && c != u'`'
                  && c != u'>' && c != u'#');
        check(!preview->contains(u"  "));
        check(graphemes(*preview) <= limit + 3);
    }

    const QString prefix = text.left(text.size() / 2);
    const QString line =
            DashboardActivityText::prefixedActivityText(prefix, text.mid(prefix.size()));
    check(line.startsWith(prefix.trimmed()));

    const QString filled =
            DashboardActivityText::fillPlaceholders(u"%@ / %2 / %@"_qs, {text, prefix});
    check(filled == text + u" / " + prefix + u" / " + prefix);
    return 0;
}
