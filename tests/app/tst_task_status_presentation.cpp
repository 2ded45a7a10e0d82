// The label, symbol and tint of every task state, in each language.

#include "app/shell/AppSetup.h"
#include "chat/planners/TaskStatusPresentation.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using namespace vantor;
using vantor::statusPresentation;
using S = TaskPresentationState;
using vantor::design::ColorToken;

// Checks the presentation of each task state, one data row per state: first with no translator
// installed, then under three languages in turn. The shared state is the set of translators
// hanging on the application object. The test removes them after each language, and the cleanup
// slot does so again after each row. The metatype declaration is what lets a ColorToken column
// pass through QFETCH.
Q_DECLARE_METATYPE(vantor::design::ColorToken)

class TestTaskStatusPresentation : public QObject
{
    Q_OBJECT

    void removeTranslators()
    {
        // findChildren returns a list of its own, so deleting a child does not disturb the loop.
        // Only translators parented to the application are found.
        for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

private Q_SLOTS:
    // QtTest runs this after each data row, also when a failed QCOMPARE has returned from
    // everyState before its own removal. Otherwise a leftover table would spoil the next row's
    // check that the bare label is the key.
    void cleanup() { removeTranslators(); }

    void everyState_data()
    {
        // The state travels as an int and everyState casts it back, so the enum needs no metatype
        // of its own.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<ColorToken>("tint");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<QString>("chinese");
        const auto row = [](S::Value state, const char *key, const char *symbol, ColorToken tint,
                            const QString &en, const QString &ja, const QString &zh) {
            // The key doubles as the row name, so a failure names its state. Values must be
            // streamed in the order of the addColumn calls above.
            QTest::newRow(key) << int(state) << QString::fromLatin1(key)
                               << QString::fromLatin1(symbol) << tint << en << ja << zh;
        };
        row(S::needsApproval, "TaskStatus.NeedsApproval", "checkmark.shield", ColorToken::vdWarning,
            u"Needs approval"_qs, u"承認待ち"_qs, u"待批准"_qs);
        row(S::needsInput, "TaskStatus.NeedsInput", "questionmark.bubble", ColorToken::vdWarning,
            u"Needs input"_qs, u"入力待ち"_qs, u"待输入"_qs);
        row(S::failed, "TaskStatus.Failed", "exclamationmark.triangle", ColorToken::vdDestructive,
            u"Failed"_qs, u"失敗"_qs, u"失败"_qs);
        row(S::running, "TaskStatus.Running", "bolt", ColorToken::vdAccent, u"Running"_qs,
            u"実行中"_qs, u"运行中"_qs);
        row(S::queued, "TaskStatus.Queued", "clock", ColorToken::vdTextSecondary, u"Queued"_qs,
            u"待機中"_qs, u"排队中"_qs);
        row(S::readyForReview, "TaskStatus.ReadyForReview", "sparkles", ColorToken::vdInfo,
            u"Ready for review"_qs, u"レビュー待ち"_qs, u"待审阅"_qs);
        row(S::scheduled, "TaskStatus.Scheduled", "calendar.badge.clock",
            ColorToken::vdTextSecondary, u"Scheduled"_qs, u"スケジュール済み"_qs, u"已计划"_qs);
        row(S::completed, "TaskStatus.Completed", "checkmark.circle", ColorToken::vdSuccess,
            u"Completed"_qs, u"完了"_qs, u"已完成"_qs);
    }

    void everyState()
    {
        QFETCH(int, state);
        QFETCH(QString, key);
        QFETCH(QString, symbol);
        QFETCH(ColorToken, tint);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        QFETCH(QString, chinese);
        const S s(static_cast<S::Value>(state));
        QCOMPARE(vantor::statusLabelKey(s), key);

        // Without a table the label is its key.
        vantor::TaskStatusPresentation p = statusPresentation(s);
        QCOMPARE(p.label, key);
        QCOMPARE(p.systemImage, symbol);
        QCOMPARE(p.tint, tint);

        QCoreApplication &application = *QCoreApplication::instance();
        // English is listed too because it also comes from a table: without one, the label would
        // be "TaskStatus.Failed" and not "Failed".
        const QList<std::pair<QString, QString>> languages = {
                {u"en-US"_qs, english}, {u"ja-JP"_qs, japanese}, {u"zh-Hans-CN"_qs, chinese}};
        for (const auto &[language, label] : languages) {
            app::installTranslations(application, {language});
            // Asked for anew, since p still holds the label looked up before this table was
            // installed.
            p = statusPresentation(s);
            QCOMPARE(p.label, label);
            // Symbol and tint do not depend on the language.
            QCOMPARE(p.systemImage, symbol);
            QCOMPARE(p.tint, tint);
            removeTranslators();
        }
    }
};

int main(int argc, char **argv)
{
    vantor::app::setApplicationIdentity();
    QCoreApplication app(argc, argv);
    TestTaskStatusPresentation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_task_status_presentation.moc"
