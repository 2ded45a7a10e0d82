// A search hit's snippet as the engine sends it, with ">>>" and "<<<" around
// its matches. Input: the snippet's text.
//
// Checked: no run is empty; putting the markers back around the emphasised
// runs gives no more than the snippet (only empty marked stretches go); a
// snippet without a closing marker after its first opening one comes back as
// one unstyled run, whole; the markup holds no tag but the emphasis it
// writes itself.
#include "FuzzInput.h"

#include "app/sidebar/SearchSnippet.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString snippet = vantor::fuzz::text(data, size);
    const QList<vantor::SnippetRun> runs = vantor::highlightedSnippet(snippet);
    QString rebuilt;
    for (const vantor::SnippetRun &run : runs) {
        check(!run.text.isEmpty());
        rebuilt += run.emphasised ? QStringLiteral(">>>") + run.text + QStringLiteral("<<<")
                                  : run.text;
    }
    check(rebuilt.size() <= snippet.size());
    const qsizetype firstOpen = snippet.indexOf(u">>>");
    if (firstOpen < 0 || snippet.indexOf(u"<<<", firstOpen + 3) < 0) {
        check(runs.size() <= 1);
        check(runs.isEmpty() ? snippet.isEmpty() : runs.first().text == snippet);
    }

    QString markup = vantor::snippetMarkup(runs, QColor(0x11, 0x22, 0x33));
    for (const QString tag :
         {QStringLiteral("<b><font color=\"#112233\">"), QStringLiteral("</font></b>")})
        markup.remove(tag);
    check(!markup.contains(u'<') && !markup.contains(u'>'));
    return 0;
}
