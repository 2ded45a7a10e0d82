// The question card: the rules that turn choices into answers (option order,
// the trimmed "Other…" text, single and multi select), and the card as a
// view: "Confirm choice" only when every question is answered, one answer per
// confirmation, the form back with every choice after an answer that was not
// taken, and "Response sent" while the check reports the request answered.

#include "app/shell/AppSetup.h"
#include "chat/transcript/CardActions.h"
#include "chat/transcript/QuestionCardModel.h"

#include "CardViewFixture.h"
#include "support/QueuedWork.h"
#include "support/WarningCollector.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using vantor::test::AnswerGate;
using vantor::test::CardViewFixture;

namespace {

Question question(const QString &id, bool multiSelect, bool allowOther,
                  const QStringList &labels = {u"A"_qs, u"B"_qs, u"C"_qs})
{
    Question q;
    q.id = id;
    q.header = u"Header "_qs + id;
    q.question = u"Question "_qs + id + u'?';
    q.multiSelect = multiSelect;
    q.allowOther = allowOther;
    for (const QString &label : labels)
        q.options.append(QuestionOption {label, {}, std::nullopt, false});
    return q;
}

QVariantMap request(const QList<Question> &questions, const QString &id = u"q-1"_qs)
{
    QuestionInfo info;
    info.requestID = id;
    info.questions = questions;
    return info.toJson().toVariantMap();
}

} // namespace

class TestQuestionCard : public QObject
{
    Q_OBJECT

    std::unique_ptr<CardViewFixture> m_fixture;
    QList<std::pair<QString, QuestionAnswerList>> m_sent;
    // The card only ever answers.
    QStringList m_actions;
    AnswerGate m_gate;
    QSet<QString> m_resolved;

    std::unique_ptr<QuestionAction> gatedAction()
    {
        return std::make_unique<QuestionAction>(
                [this](QString requestID, QString action, QuestionAnswerList answers) {
                    m_actions.append(action);
                    m_sent.append({requestID, answers});
                    return m_gate.wait();
                });
    }

    std::unique_ptr<QQuickItem> card(const QVariantMap &info, QuestionAction *action = nullptr,
                                     QuestionResolvedCheck *check = nullptr)
    {
        QVariantMap properties {{u"info"_qs, info}};
        if (action)
            properties.insert(u"questionAction"_qs, QVariant::fromValue(action));
        if (check)
            properties.insert(u"resolvedCheck"_qs, QVariant::fromValue(check));
        return m_fixture->create(u"transcript/QuestionCardView.qml"_qs, properties);
    }
    static QuestionCardModel *modelOf(QQuickItem *card)
    {
        return qvariant_cast<QuestionCardModel *>(card->property("model"));
    }
    // The option row with `label` in the `index`-th question block.
    static QQuickItem *option(QQuickItem *card, int block, const QString &label)
    {
        const QList<QQuickItem *> blocks = CardViewFixture::findAll(card, u"questionBlock"_qs);
        if (block >= blocks.size())
            return nullptr;
        for (QQuickItem *row : CardViewFixture::findAll(blocks.at(block), u"questionOption"_qs)) {
            if (row->property("label").toString() == label)
                return row;
        }
        return nullptr;
    }
    static QQuickItem *inBlock(QQuickItem *card, int block, const QString &name)
    {
        const QList<QQuickItem *> blocks = CardViewFixture::findAll(card, u"questionBlock"_qs);
        return block < blocks.size() ? CardViewFixture::find(blocks.at(block), name) : nullptr;
    }
    static QQuickItem *confirm(QQuickItem *card)
    {
        return CardViewFixture::find(card, u"questionConfirm"_qs);
    }
    static bool formShown(QQuickItem *card)
    {
        return CardViewFixture::shown(CardViewFixture::find(card, u"questionForm"_qs));
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(&m_fixture->window, Qt::Key_Return);
            else
                QTest::keyClick(&m_fixture->window, c.toLatin1());
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        test::WarningCollector::install();
        m_fixture = std::make_unique<CardViewFixture>();
        QVERIFY(m_fixture->exposed());
    }
    void cleanupTestCase()
    {
        m_fixture.reset();
        test::WarningCollector::uninstall();
    }
    void init()
    {
        test::WarningCollector::clear();
        m_sent.clear();
        m_resolved.clear();
        m_gate.calls = 0;
    }
    void cleanup()
    {
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
        QCOMPARE(m_actions.size(), m_sent.size());
        QVERIFY(std::all_of(m_actions.cbegin(), m_actions.cend(),
                            [](const QString &a) { return a == u"answer"; }));
        m_actions.clear();
    }

    // The rules, step by step, on plain values.
    void choicesBecomeAnswers()
    {
        const Question multi = question(u"m"_qs, true, true);
        QuestionChoices choices;
        choices.toggleOption(multi, u"C"_qs);
        choices.toggleOption(multi, u"A"_qs);
        choices.toggleOther(multi);
        QVERIFY(!choices.isAnswered(multi)); // "Other…" on, nothing typed
        choices.otherText.insert(u"m"_qs, u"  \n "_qs);
        QVERIFY(!choices.isAnswered(multi));
        choices.otherText.insert(u"m"_qs, u"  x\n"_qs);
        QCOMPARE(choices.answerValues(multi), (QStringList {u"A"_qs, u"C"_qs, u"x"_qs}));
        QVERIFY(choices.isAnswered(multi));
        choices.toggleOption(multi, u"C"_qs);
        QCOMPARE(choices.answerValues(multi), (QStringList {u"A"_qs, u"x"_qs}));
        // Switched off, the text stays but is not sent.
        choices.toggleOther(multi);
        QCOMPARE(choices.answerValues(multi), QStringList {u"A"_qs});
        QCOMPARE(choices.otherText.value(u"m"_qs), u"  x\n"_qs);

        const Question single = question(u"s"_qs, false, true);
        choices.toggleOption(single, u"A"_qs);
        choices.toggleOption(single, u"B"_qs);
        QCOMPARE(choices.answerValues(single), QStringList {u"B"_qs});
        choices.toggleOption(single, u"B"_qs);
        QCOMPARE(choices.answerValues(single), QStringList {u"B"_qs});
        choices.toggleOther(single);
        QVERIFY(choices.answerValues(single).isEmpty());
        choices.otherText.insert(u"s"_qs, u"mine"_qs);
        QCOMPARE(choices.answerValues(single), QStringList {u"mine"_qs});
        choices.toggleOption(single, u"A"_qs);
        QCOMPARE(choices.answerValues(single), QStringList {u"A"_qs});
        choices.toggleOther(single);
        QCOMPARE(choices.answerValues(single), QStringList {u"mine"_qs});

        // A question without options or "Other…" can never be answered; no
        // questions at all can be confirmed at once.
        const Question empty = question(u"e"_qs, false, false, {});
        QVERIFY(!choices.isAnswered(empty));
        QVERIFY(!choices.canSubmit({multi, empty}));
        QVERIFY(choices.canSubmit({}));
        QCOMPARE(choices.answers({multi, single}),
                 (QuestionAnswerList {{u"m"_qs, {u"A"_qs}}, {u"s"_qs, {u"mine"_qs}}}));
    }

    // The example: C, then A, "Other…" with two spaces, "x" and a line
    // break: A, C and x are sent, once, however often Confirm is clicked.
    void multiSelectByClicksAndTyping()
    {
        const auto action = gatedAction();
        const auto view = card(request({question(u"m"_qs, true, true)}), action.get());
        QVERIFY(view);
        QVERIFY(!confirm(view.get())->isEnabled());

        m_fixture->click(option(view.get(), 0, u"C"_qs));
        m_fixture->click(option(view.get(), 0, u"A"_qs));
        QVERIFY(confirm(view.get())->isEnabled());
        QVERIFY(option(view.get(), 0, u"A"_qs)->property("chosen").toBool());
        QVERIFY(!option(view.get(), 0, u"B"_qs)->property("chosen").toBool());

        m_fixture->click(inBlock(view.get(), 0, u"questionOther"_qs));
        QQuickItem *field = inBlock(view.get(), 0, u"questionOtherField"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(CardViewFixture::shown(field), 20000);
        // Switched on and blank: not answered.
        QVERIFY(!confirm(view.get())->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        type(u"  "_qs);
        QVERIFY(!confirm(view.get())->isEnabled());
        type(u"x\n"_qs);
        QVERIFY(confirm(view.get())->isEnabled());

        QQuickItem *button = confirm(view.get());
        QVERIFY(QQuickTest::qWaitForPolish(&m_fixture->window));
        const QPoint at =
                button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseDClick(&m_fixture->window, Qt::LeftButton, {}, at);
        QTest::mouseClick(&m_fixture->window, Qt::LeftButton, {}, at);
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_sent.first().first, u"q-1"_qs);
        QCOMPARE(m_sent.first().second,
                 (QuestionAnswerList {{u"m"_qs, {u"A"_qs, u"C"_qs, u"x"_qs}}}));
        QVERIFY(!formShown(view.get()));
        m_gate.open(true);
        QTRY_VERIFY_WITH_TIMEOUT(!modelOf(view.get())->isSubmitting(), 20000);
        QVERIFY(!formShown(view.get()));
        QCOMPARE(m_sent.size(), 1);
    }

    // Return in the free answer does not confirm.
    void returnDoesNotConfirm()
    {
        const auto action = gatedAction();
        const auto view = card(request({question(u"s"_qs, false, true)}), action.get());
        m_fixture->click(inBlock(view.get(), 0, u"questionOther"_qs));
        QQuickItem *field = inBlock(view.get(), 0, u"questionOtherField"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        type(u"mine\n"_qs);
        QVERIFY(confirm(view.get())->isEnabled());
        QVERIFY(m_sent.isEmpty());
    }

    // The form goes once its answers are confirmed. Confirmed from the
    // keyboard, the card hands the keyboard on, so that what is typed next
    // is not lost.
    void aKeyboardAnswerHandsTheKeyboardOn()
    {
        const auto action = gatedAction();
        const auto view = card(request({question(u"s"_qs, false, true)}), action.get());
        QSignalSpy handed(view.get(), SIGNAL(keyboardReturned()));
        QVERIFY(handed.isValid());
        m_fixture->click(inBlock(view.get(), 0, u"questionOther"_qs));
        QQuickItem *field = inBlock(view.get(), 0, u"questionOtherField"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        type(u"mine"_qs);
        confirm(view.get())->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&m_fixture->window, Qt::Key_Space);
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(handed.size(), 1);
        QVERIFY(!formShown(view.get()));

        m_gate.open(true);
        QTRY_VERIFY_WITH_TIMEOUT(!modelOf(view.get())->isSubmitting(), 20000);
    }

    // The engine did not take the answer: the form comes back with every
    // choice and text as it was, and can be confirmed again.
    void failedAnswerKeepsTheChoices()
    {
        const auto action = gatedAction();
        QuestionResolvedCheck check([this](const QString &id) { return m_resolved.contains(id); });
        const auto view =
                card(request({question(u"m"_qs, true, true), question(u"s"_qs, false, false)}),
                     action.get(), &check);
        QuestionCardModel *model = modelOf(view.get());
        m_fixture->click(option(view.get(), 0, u"B"_qs));
        m_fixture->click(inBlock(view.get(), 0, u"questionOther"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(inBlock(view.get(), 0, u"questionOtherField"_qs)->hasActiveFocus(),
                                 20000);
        type(u"more"_qs);
        // The second question is still open.
        QVERIFY(!confirm(view.get())->isEnabled());
        m_fixture->click(option(view.get(), 1, u"C"_qs));
        m_fixture->click(confirm(view.get()));
        QCOMPARE(m_sent.size(), 1);
        QVERIFY(!formShown(view.get()));

        m_gate.open(false);
        QTRY_VERIFY_WITH_TIMEOUT(formShown(view.get()), 20000);
        QVERIFY(option(view.get(), 0, u"B"_qs)->property("chosen").toBool());
        QVERIFY(option(view.get(), 1, u"C"_qs)->property("chosen").toBool());
        QCOMPARE(inBlock(view.get(), 0, u"questionOtherField"_qs)->property("text").toString(),
                 u"more"_qs);
        QVERIFY(model->canSubmit());

        m_fixture->click(confirm(view.get()));
        QCOMPARE(m_sent.size(), 2);
        QCOMPARE(m_sent.last().second, m_sent.first().second);
        m_gate.open(true);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isSubmitting(), 20000);
        QVERIFY(!formShown(view.get()));
    }

    void followsTheCheck()
    {
        QuestionResolvedCheck check([this](const QString &id) { return m_resolved.contains(id); });
        m_resolved.insert(u"q-1"_qs);
        const auto view = card(request({question(u"m"_qs, true, true)}), nullptr, &check);
        QVERIFY(!formShown(view.get()));
        QVERIFY(CardViewFixture::shown(
                CardViewFixture::find(view.get(), u"questionResponseSent"_qs)));
        m_resolved.clear();
        Q_EMIT check.changed();
        QVERIFY(formShown(view.get()));
    }

    // Without an action nothing is sent and the form stays.
    void withoutAnActionNothingIsSent()
    {
        const auto view = card(request({question(u"s"_qs, false, false)}));
        m_fixture->click(option(view.get(), 0, u"A"_qs));
        QVERIFY(modelOf(view.get())->submit());
        QVERIFY(formShown(view.get()));
    }

    void edgesOfTheForm()
    {
        // No questions: only the confirm row, enabled, sending no answers.
        const auto action = gatedAction();
        const auto none = card(request({}), action.get());
        QVERIFY(confirm(none.get())->isEnabled());
        QVERIFY(CardViewFixture::findAll(none.get(), u"questionBlock"_qs).isEmpty());
        m_fixture->click(confirm(none.get()));
        QCOMPARE(m_sent.size(), 1);
        QVERIFY(m_sent.first().second.isEmpty());
        m_gate.open(true);

        // No caption and no question text; an empty preview shows nothing; a
        // recommended option carries its mark.
        Question bare = question(u"b"_qs, false, false, {u"One"_qs, u"Two"_qs});
        bare.header.clear();
        bare.question.clear();
        bare.options[0].preview = QString();
        bare.options[0].recommended = true;
        bare.options[1].preview = u"line 1\nline 2"_qs;
        const auto view = card(request({bare}, u"q-2"_qs));
        QVERIFY(!CardViewFixture::shown(inBlock(view.get(), 0, u"questionHeader"_qs)));
        QVERIFY(!CardViewFixture::shown(inBlock(view.get(), 0, u"questionText"_qs)));
        const QList<QQuickItem *> previews =
                CardViewFixture::findAll(view.get(), u"questionPreview"_qs);
        QCOMPARE(previews.size(), 2);
        QVERIFY(!CardViewFixture::shown(previews.at(0)));
        QVERIFY(CardViewFixture::shown(previews.at(1)));
        const QList<QQuickItem *> marks =
                CardViewFixture::findAll(view.get(), u"questionRecommended"_qs);
        QCOMPARE(marks.size(), 2);
        QVERIFY(CardViewFixture::shown(marks.at(0)));
        QCOMPARE(marks.at(0)->property("text").toString(), u"· Recommended"_qs);
        QVERIFY(!CardViewFixture::shown(marks.at(1)));

        // A question without options or "Other…" keeps Confirm disabled.
        const auto never = card(request({question(u"e"_qs, false, false, {})}, u"q-3"_qs));
        QVERIFY(!confirm(never.get())->isEnabled());
    }

    // The questions are a keyed list: the same request given again (the
    // transcript binding it anew) changes nothing, a reworded question
    // changes its row where it is, and the blocks stay; never a reset.
    void questionRowsChangeInPlace()
    {
        const Question first = question(u"a"_qs, false, true);
        const Question second = question(u"b"_qs, true, false, {u"X"_qs, u"Y"_qs});
        const auto view = card(request({first, second}));
        QuestionCardModel *model = modelOf(view.get());
        QVERIFY(model);
        QuestionListModel &rows = *model->questions();
        const QAbstractItemModelTester tester(
                &rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.index(1).data(QuestionListModel::QuestionIDRole).toString(), u"b"_qs);
        QCOMPARE(rows.index(1).data(QuestionListModel::HeaderRole).toString(), u"Header b"_qs);
        QVERIFY(rows.index(1).data(QuestionListModel::MultiSelectRole).toBool());
        QVERIFY(!rows.index(1).data(QuestionListModel::AllowOtherRole).toBool());
        const QPointer<QAbstractItemModel> options = qobject_cast<QAbstractItemModel *>(
                rows.index(1).data(QuestionListModel::OptionsRole).value<QObject *>());
        QVERIFY(options);
        const QAbstractItemModelTester optionsTester(
                options, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(options->rowCount(), 2);
        QCOMPARE(options->index(1, 0).data(QuestionOptionListModel::LabelRole).toString(), u"Y"_qs);
        QCOMPARE(options->index(1, 0).data(QuestionOptionListModel::PreviewRole).toString(),
                 QString());
        const QList<QQuickItem *> blocks =
                CardViewFixture::findAll(view.get(), u"questionBlock"_qs);
        QCOMPARE(blocks.size(), 2);

        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        view->setProperty("info", request({first, second}));
        QVERIFY(changed.isEmpty());
        Question reworded = second;
        reworded.question = u"Which ones, really?"_qs;
        view->setProperty("info", request({first, reworded}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(CardViewFixture::findAll(view.get(), u"questionBlock"_qs), blocks);
        QCOMPARE(inBlock(view.get(), 1, u"questionText"_qs)->property("text").toString(),
                 u"Which ones, really?"_qs);
        QVERIFY(inserted.isEmpty());
        QVERIFY(removed.isEmpty());
        QCOMPARE(resets.size(), 0);

        // An option described anew: its row changes where it is, in the
        // question's same options model.
        QSignalSpy optionChanged(options.data(), &QAbstractItemModel::dataChanged);
        QSignalSpy optionRemoved(options.data(), &QAbstractItemModel::rowsRemoved);
        Question described = reworded;
        described.options[1].description = u"Why Y"_qs;
        view->setProperty("info", request({first, described}));
        QCOMPARE(rows.index(1).data(QuestionListModel::OptionsRole).value<QObject *>(),
                 options.data());
        QCOMPARE(optionChanged.size(), 1);
        QCOMPARE(optionChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(options->index(1, 0).data(QuestionOptionListModel::DescriptionRole).toString(),
                 u"Why Y"_qs);
        QVERIFY(optionRemoved.isEmpty());
    }

    // The card goes away while its answer is on its way: the answer ends
    // once, with no second send and nothing reaching the card that is gone
    // (a warning of the card's script fails the test in cleanup()).
    void answerOutlivesTheCard()
    {
        const auto action = gatedAction();
        auto view = card(request({question(u"s"_qs, false, false)}), action.get());
        m_fixture->click(option(view.get(), 0, u"A"_qs));
        m_fixture->click(confirm(view.get()));
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_gate.calls, 1);
        view.reset();
        m_gate.open(true);
        test::runQueuedWork();
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_gate.calls, 1);
    }
};

QTEST_MAIN(TestQuestionCard)
#include "tst_question_card.moc"
