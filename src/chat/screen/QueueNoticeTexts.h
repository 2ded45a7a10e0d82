#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

class ComposerKeyState;

// The texts of the two queue notices above the composer. They are chosen in
// code by the locale's language code ("zh" Chinese in every script and
// region, "ja" Japanese, anything else English), never looked up in the
// string catalog.
struct QueueNoticeTexts
{
    Q_GADGET
    QML_VALUE_TYPE(queueNoticeTexts)
    Q_PROPERTY(QString externalTitle MEMBER externalTitle CONSTANT)
    Q_PROPERTY(QString externalSubtitle MEMBER externalSubtitle CONSTANT)
    Q_PROPERTY(QString draftTitle MEMBER draftTitle CONSTANT)
    Q_PROPERTY(QString sendNowHint MEMBER sendNowHint CONSTANT)
    Q_PROPERTY(QString editHint MEMBER editHint CONSTANT)
    Q_PROPERTY(QString editHelp MEMBER editHelp CONSTANT)
    Q_PROPERTY(QString retractHelp MEMBER retractHelp CONSTANT)

public:
    enum class Language { english, chinese, japanese };

    QString externalTitle;
    QString externalSubtitle;
    QString draftTitle;
    QString sendNowHint;
    QString editHint;
    // Tooltips of a queued row's edit and remove buttons.
    QString editHelp;
    QString retractHelp;

    static Language languageOf(const QLocale &locale);
    static QueueNoticeTexts forLanguage(Language language);
    // For the current default locale, read now.
    static QueueNoticeTexts current();
    bool operator==(const QueueNoticeTexts &) const = default;
};

// The display name of a messaging channel ("Slack" for " SLACK\n"); an
// identifier outside the table comes back exactly as given.
QString externalChannelLabel(const QString &source);

// A queued text as a notice row shows it: longer than 120 user-perceived
// characters, its first 120 and "…".
QString queueNoticeRowText(const QString &text);

// A queued draft's row text: without a leading reply block, then cut as
// queueNoticeRowText does.
QString queuedDraftDisplayText(const QString &text);

// The pop-queue flag of the composer's key state: a screen that owns the key
// state sets it exactly while its composer has the focus and its conversation
// has queued drafts; a screen that does not own it leaves it alone.
void syncComposerKeyState(ComposerKeyState &keyState, bool ownsComposerKeyState,
                          bool composerFocused, qsizetype queuedDraftCount);

} // namespace vantor
