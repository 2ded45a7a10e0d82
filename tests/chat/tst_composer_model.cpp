// The composer's model: placeholder rotation, the content-empty test, submit
// and the interrupt send with their orders, the keys, the injections, focus
// and readiness reports, the text cap, and the paste and drop routes.

#include "app/shell/AppSetup.h"
#include "chat/composer/ComposerModel.h"
#include "platform/AppNotifications.h"

#include "support/HeldWorkers.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QMimeData>
#include <QSignalSpy>

#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <memory>

using namespace vantor;
using Pending = AttachmentState::PendingAttachment;

namespace {

QByteArray encoded(const char *format, QSize size = {30, 20})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

Pending pendingOf(Attachment::Kind kind, QString name)
{
    const bool image = kind == Attachment::Kind::image;
    return {name,
            name,
            image ? u"image/png"_qs : u"application/pdf"_qs,
            3,
            image ? QByteArray("png") : (u"/docs/"_qs + name).toUtf8(),
            std::nullopt,
            kind,
            false};
}

// What a composer handed its owner, and what the composer held at that moment.
struct Sent
{
    ComposerMessage message;
    QString textAtCall;
    int pendingAtCall = 0;
};

// A model with recorders on its callbacks and a controllable marked-text state.
struct Rig
{
    platform::ManualClock clock;
    ComposerModel model {clock};
    bool marked = false;
    int commits = 0;
    QList<Sent> sends;
    QList<Sent> interrupts;
    int accepts = 0;
    int dismisses = 0;
    int escapes = 0;
    int stops = 0;
    QList<QUrl> folders;
    QList<bool> readiness;

    Rig()
    {
        model.setMarkedTextProbe([this] { return marked; });
        model.setMarkedTextCommitter([this] {
            ++commits;
            marked = false;
        });
        QObject::connect(&model, &ComposerModel::sendRequested, [this](const ComposerMessage &m) {
            sends.append({m, model.text(), model.attachmentState()->count()});
        });
        QObject::connect(&model, &ComposerModel::interruptSendRequested,
                         [this](const ComposerMessage &m) {
                             interrupts.append({m, model.text(), model.attachmentState()->count()});
                         });
        QObject::connect(&model, &ComposerModel::acceptGhostRequested, [this] { ++accepts; });
        QObject::connect(&model, &ComposerModel::dismissGhostRequested, [this] { ++dismisses; });
        QObject::connect(&model, &ComposerModel::escapeRequested, [this] { ++escapes; });
        QObject::connect(&model, &ComposerModel::stopRequested, [this] { ++stops; });
        QObject::connect(&model, &ComposerModel::folderDropped,
                         [this](const QUrl &url) { folders.append(url); });
        QObject::connect(&model, &ComposerModel::acceptReadyReported,
                         [this](bool ready) { readiness.append(ready); });
    }
    void pend(QList<Pending> entries) { model.attachmentState()->setPending(std::move(entries)); }
};

const Pending pdf = pendingOf(Attachment::Kind::fileRef, u"a.pdf"_qs);
const Pending png = pendingOf(Attachment::Kind::image, u"b.png"_qs);

} // namespace

class TestComposerModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_dir.isValid());
    }

    void placeholder()
    {
        Rig rig;
        QCOMPARE(rig.model.placeholderText(), u"What can I help you with today?"_qs);
        rig.model.advancePlaceholder();
        QCOMPARE(rig.model.placeholderIndex(), 0);

        const QStringList pool {u"one"_qs, u"two"_qs, u"three"_qs};
        rig.model.setPlaceholderPool(pool);
        QVERIFY(pool.contains(rig.model.placeholderText()));
        rig.model.setPlaceholderIndex(2);
        QCOMPARE(rig.model.placeholderText(), u"three"_qs);
        rig.model.setText(u"go"_qs);
        rig.model.submit();
        QCOMPARE(rig.model.placeholderText(), u"one"_qs);
        // A shorter pool is read modulo its count.
        rig.model.setPlaceholderIndex(4);
        rig.model.setPlaceholderPool({u"a"_qs, u"b"_qs});
        QCOMPARE(rig.model.placeholderText(), u"a"_qs);

        // An empty ghost suggestion counts as none.
        rig.model.setGhostSuggestion(QString());
        QCOMPARE(rig.model.placeholderText(), u"a"_qs);
        rig.model.setGhostSuggestion(u"Try this"_qs);
        QCOMPARE(rig.model.placeholderText(), u"Try this"_qs);
    }

    // The first placeholder is a random entry of the first pool given.
    void firstPlaceholderIsRandom()
    {
        QSet<int> seen;
        for (int i = 0; i < 60; ++i) {
            ComposerModel model;
            model.setPlaceholderPool({u"a"_qs, u"b"_qs, u"c"_qs});
            seen.insert(model.placeholderIndex());
        }
        QCOMPARE(seen, (QSet<int> {0, 1, 2}));
    }

    void contentEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("attachment");
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << QString() << false << true;
        QTest::newRow("spaces, tabs, breaks") << u" \t\n \r\n"_qs << false << true;
        QTest::newRow("unicode spaces and separators")
                << u"\u3000\u2028\u00a0\u0085"_qs << false << true;
        QTest::newRow("a word") << u"  a "_qs << false << false;
        QTest::newRow("zero-width space is no white space") << u"\u200b"_qs << false << false;
        QTest::newRow("blank with an attachment") << u"  "_qs << true << false;
    }
    void contentEmpty()
    {
        QFETCH(QString, text);
        QFETCH(bool, attachment);
        QFETCH(bool, empty);
        Rig rig;
        rig.model.setText(text);
        if (attachment)
            rig.pend({pdf});
        QCOMPARE(rig.model.isContentEmpty(), empty);
    }

    void submit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Pending>>("pending");
        QTest::addColumn<bool>("allowsEmpty");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("sentText");

        const QList<Pending> none;
        QTest::newRow("word in spaces")
                << u"  word \n"_qs << none << false << false << true << u"word"_qs;
        QTest::newRow("png only") << QString() << QList {png} << false << false << true
                                  << u"Describe this image"_qs;
        QTest::newRow("pdf only") << u" \n"_qs << QList {pdf} << false << false << true
                                  << u"Analyze this file"_qs;
        QTest::newRow("pdf and image") << QString() << QList {pdf, png} << false << false << true
                                       << u"Describe this image"_qs;
        QTest::newRow("text with image")
                << u" see "_qs << QList {png} << false << false << true << u"see"_qs;
        QTest::newRow("blank") << u"  "_qs << none << false << false << false << QString();
        QTest::newRow("blank, empty allowed")
                << u"  "_qs << none << true << false << true << QString();
        QTest::newRow("disabled") << u"text"_qs << none << false << true << false << QString();
    }
    void submit()
    {
        QFETCH(QString, text);
        QFETCH(QList<Pending>, pending);
        QFETCH(bool, allowsEmpty);
        QFETCH(bool, disabled);
        QFETCH(bool, sent);
        QFETCH(QString, sentText);
        Rig rig;
        rig.model.setPlaceholderPool({u"p0"_qs, u"p1"_qs});
        rig.model.setPlaceholderIndex(0);
        rig.model.setText(text);
        rig.pend(pending);
        rig.model.setAllowsEmptySubmit(allowsEmpty);
        rig.model.setDisabled(disabled);
        rig.model.submit();
        // Pictures are encoded off the GUI thread; the message leaves after.
        QTRY_COMPARE_WITH_TIMEOUT(rig.sends.size(), sent ? 1 : 0, 20000);
        QVERIFY(!rig.model.isPreparingSend());
        if (!sent) {
            QCOMPARE(rig.model.text(), text);
            return;
        }
        const Sent &s = rig.sends.first();
        QCOMPARE(s.message.text, sentText);
        QCOMPARE(s.message.attachments.size(), pending.size());
        // The block list travels only with attachments.
        QCOMPARE(s.message.contentBlocks.has_value(), !pending.isEmpty());
        if (!pending.isEmpty())
            QCOMPARE(s.message.contentBlocks->first(), ContentBlockPayload::text(sentText));
        // The composer is already empty when its owner hears of the message.
        QCOMPARE(s.textAtCall, QString());
        QCOMPARE(s.pendingAtCall, 0);
        QCOMPARE(rig.model.placeholderIndex(), 1);
    }

    void interruptSend_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Pending>>("pending");
        QTest::addColumn<QString>("sentText");
        QTest::newRow("blank with pdf") << u" "_qs << QList {pdf} << u"Analyze this file"_qs;
        QTest::newRow("blank with pdf and png")
                << QString() << QList {pdf, png} << u"Describe this image"_qs;
        QTest::newRow("blank, nothing pending") << u"\n"_qs << QList<Pending>() << QString();
        QTest::newRow("text") << u" now "_qs << QList<Pending>() << u"now"_qs;
    }
    void interruptSend()
    {
        QFETCH(QString, text);
        QFETCH(QList<Pending>, pending);
        QFETCH(QString, sentText);
        Rig rig;
        rig.model.setHandlesInterruptSend(true);
        rig.model.setPlaceholderPool({u"p0"_qs, u"p1"_qs});
        rig.model.setPlaceholderIndex(0);
        rig.model.setText(text);
        rig.pend(pending);
        rig.model.interruptSend();
        QTRY_COMPARE_WITH_TIMEOUT(rig.interrupts.size(), 1, 20000);
        const Sent &s = rig.interrupts.first();
        QCOMPARE(s.message.text, sentText);
        QCOMPARE(s.message.attachments.size(), pending.size());
        QCOMPARE(s.message.contentBlocks.has_value(), !pending.isEmpty());
        // The callback runs before the composer is cleared.
        QCOMPARE(s.textAtCall, text);
        QCOMPARE(s.pendingAtCall, pending.size());
        QCOMPARE(rig.model.text(), QString());
        QVERIFY(rig.model.attachmentState()->isEmpty());
        QCOMPARE(rig.model.placeholderIndex(), 1);
        QVERIFY(rig.sends.isEmpty());
    }

    // Disabled, without a callback or during a composition: nothing happens.
    void interruptSendRefused()
    {
        for (int variant = 0; variant < 3; ++variant) {
            Rig rig;
            rig.model.setHandlesInterruptSend(variant != 1);
            rig.model.setDisabled(variant == 0);
            rig.marked = variant == 2;
            rig.model.setText(u"keep"_qs);
            rig.pend({pdf});
            rig.model.interruptSend();
            QVERIFY(rig.interrupts.isEmpty());
            QCOMPARE(rig.model.text(), u"keep"_qs);
            QCOMPARE(rig.model.attachmentState()->count(), 1);
            QCOMPARE(rig.commits, 0);
        }
    }

    // Submit during a composition commits it and sends on the next turn of
    // the event loop, reading the text anew.
    void submitAfterCommit()
    {
        Rig rig;
        rig.model.setText(u"konnichi"_qs);
        rig.marked = true;
        rig.model.submit();
        QCOMPARE(rig.commits, 1);
        QVERIFY(rig.sends.isEmpty());
        rig.model.setText(u"konnichiwa"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.sends.size(), 1, 20000);
        QCOMPARE(rig.sends.first().message.text, u"konnichiwa"_qs);
    }

    // Pictures are encoded off the GUI thread. Meanwhile the composer takes
    // no second send and keeps what arrives: a picture pasted then stays for
    // the next message, a text injection is applied once the sent text is
    // cleared.
    void sendWhilePreparing()
    {
        Rig rig;
        rig.model.appear();
        rig.model.setText(u"see"_qs);
        rig.pend({png});
        // The message stays in preparation while the workers are held.
        test::HeldWorkers workers(*QThreadPool::globalInstance());
        rig.model.submit();
        QVERIFY(rig.model.isPreparingSend());
        QVERIFY(rig.model.isSendBlocked());
        QVERIFY(rig.sends.isEmpty());
        rig.model.submit();
        rig.model.setHandlesInterruptSend(true);
        rig.model.interruptSend();
        rig.model.attachmentState()->addImage(encoded("PNG"), u"later.png"_qs, u"image/png"_qs);
        rig.model.setTextInjection(ComposerTextInjection::create(u"next"_qs));
        QCOMPARE(rig.model.text(), u"see"_qs);
        workers.release();

        QTRY_COMPARE_WITH_TIMEOUT(rig.sends.size(), 1, 20000);
        QVERIFY(!rig.model.isPreparingSend());
        QVERIFY(rig.interrupts.isEmpty());
        const Sent &s = rig.sends.first();
        QCOMPARE(s.message.text, u"see"_qs);
        QCOMPARE(s.message.attachments.size(), 1);
        QCOMPARE(s.message.attachments.first().filename, u"b.png"_qs);
        QCOMPARE(s.pendingAtCall, 1);
        QCOMPARE(rig.model.attachmentState()->pending().first().filename, u"later.png"_qs);
        QCOMPARE(rig.model.text(), u"next"_qs);
        test::runQueuedWork();
        QCOMPARE(rig.sends.size(), 1);
    }

    // While an agent runs, the message being prepared keeps the send button
    // (held, not clickable): a second click must not stop the agent. Once
    // the message has left, the empty composer offers Stop again.
    void preparingIsNoStop()
    {
        Rig rig;
        rig.model.setShowsStopButton(true);
        rig.model.setHandlesStop(true);
        rig.model.setText(u"see"_qs);
        rig.pend({png});
        QVERIFY(!rig.model.showsStop());
        QSignalSpy state(&rig.model, &ComposerModel::stateChanged);
        test::HeldWorkers workers(*QThreadPool::globalInstance());
        rig.model.submit();
        QVERIFY(rig.model.isPreparingSend());
        QVERIFY(rig.model.isSendBlocked());
        QVERIFY(!rig.model.showsStop());
        rig.model.requestStop();
        QCOMPARE(rig.stops, 0);
        workers.release();

        QTRY_COMPARE_WITH_TIMEOUT(rig.sends.size(), 1, 20000);
        QVERIFY(!rig.model.isPreparingSend());
        QVERIFY(rig.model.showsStop());
        QVERIFY(state.size() > 0);
        rig.model.requestStop();
        QCOMPARE(rig.stops, 1);
    }

    void returnKey_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ghost");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("composing");
        QTest::addColumn<bool>("interruptHandler");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("interrupts");

        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("plain") << none << u"hi"_qs << QString() << false << false << false << true
                               << 1 << 0;
        QTest::newRow("keypad enter") << int(Qt::KeypadModifier) << u"hi"_qs << QString() << false
                                      << false << false << true << 1 << 0;
        QTest::newRow("shift breaks the line")
                << shift << u"hi"_qs << QString() << false << false << true << false << 0 << 0;
        QTest::newRow("ctrl+shift is no interrupt") << ctrl + shift << u"hi"_qs << QString()
                                                    << false << false << true << false << 0 << 0;
        QTest::newRow("ctrl interrupts")
                << ctrl << u"hi"_qs << QString() << false << false << true << true << 0 << 1;
        QTest::newRow("ctrl without callback")
                << ctrl << u"hi"_qs << QString() << false << false << false << false << 0 << 0;
        QTest::newRow("alt") << int(Qt::AltModifier) << u"hi"_qs << QString() << false << false
                             << false << false << 0 << 0;
        QTest::newRow("marked text")
                << none << u"hi"_qs << QString() << true << false << false << false << 0 << 0;
        QTest::newRow("empty, no ghost")
                << none << QString() << QString() << false << false << false << true << 0 << 0;
        QTest::newRow("empty with ghost")
                << none << QString() << u"g"_qs << false << false << false << true << 0 << 0;
        QTest::newRow("ghost but text")
                << none << u"x"_qs << u"g"_qs << false << false << false << true << 1 << 0;
    }
    void returnKey()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, ghost);
        QFETCH(bool, marked);
        QFETCH(bool, composing);
        QFETCH(bool, interruptHandler);
        QFETCH(bool, handled);
        QFETCH(int, sends);
        QFETCH(int, interrupts);
        Rig rig;
        rig.model.setText(text);
        rig.model.setGhostSuggestion(ghost);
        rig.model.setIMEComposing(composing);
        rig.model.setHandlesInterruptSend(interruptHandler);
        rig.marked = marked;
        QCOMPARE(rig.model.handleReturn(modifiers), handled);
        QCOMPARE(rig.sends.size(), sends);
        QCOMPARE(rig.interrupts.size(), interrupts);
    }

    void tabAndEscape()
    {
        Rig rig;
        rig.model.setGhostSuggestion(u"g"_qs);
        QVERIFY(rig.model.handleTab(Qt::NoModifier));
        QCOMPARE(rig.accepts, 1);
        QVERIFY(!rig.model.handleTab(Qt::ShiftModifier));
        rig.model.setIMEComposing(true);
        QVERIFY(!rig.model.handleTab(Qt::NoModifier));
        rig.model.setIMEComposing(false);
        QVERIFY(rig.model.handleEscape(Qt::ShiftModifier));
        QCOMPARE(rig.dismisses, 1);
        rig.model.setText(u"x"_qs);
        QVERIFY(!rig.model.handleTab(Qt::NoModifier));

        rig.model.setGhostSuggestion(QString());
        QVERIFY(!rig.model.handleEscape(Qt::NoModifier));
        rig.model.setHandlesEscape(true);
        QVERIFY(!rig.model.handleEscape(Qt::ShiftModifier));
        QVERIFY(rig.model.handleEscape(Qt::NoModifier));
        QCOMPARE(rig.escapes, 1);
        QCOMPARE(rig.accepts, 1);
    }

    // Stop replaces send while an agent runs and nothing can be sent.
    void sendOrStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("showsStopButton");
        QTest::addColumn<bool>("handlesStop");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("stop");
        QTest::newRow("idle, empty") << QString() << false << false << false << true << false;
        QTest::newRow("running, empty") << QString() << true << true << false << true << true;
        QTest::newRow("running, typed") << u"x"_qs << true << true << false << false << false;
        QTest::newRow("running, no stop callback")
                << QString() << true << false << false << true << false;
        QTest::newRow("disabled with text") << u"x"_qs << true << true << true << true << true;
    }
    void sendOrStop()
    {
        QFETCH(QString, text);
        QFETCH(bool, showsStopButton);
        QFETCH(bool, handlesStop);
        QFETCH(bool, disabled);
        QFETCH(bool, blocked);
        QFETCH(bool, stop);
        Rig rig;
        rig.model.setText(text);
        rig.model.setShowsStopButton(showsStopButton);
        rig.model.setHandlesStop(handlesStop);
        rig.model.setDisabled(disabled);
        QCOMPARE(rig.model.isSendBlocked(), blocked);
        QCOMPARE(rig.model.showsStop(), stop);
        rig.model.requestStop();
        QCOMPARE(rig.stops, stop ? 1 : 0);
        rig.model.setStopDisabled(true);
        rig.model.requestStop();
        QCOMPARE(rig.stops, stop ? 1 : 0);
    }

    void sizingText_data()
    {
        QTest::addColumn<int>("fixedLines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sizing");
        QTest::newRow("empty") << 0 << QString() << u" "_qs;
        QTest::newRow("text") << 0 << u"a\nb"_qs << u"a\nb "_qs;
        QTest::newRow("long text") << 0 << QString(2500, u'x') << QString(2000, u'x') + u' ';
        QTest::newRow("three fixed") << 3 << u"anything"_qs << u"\n\n "_qs;
        QTest::newRow("nine fixed is six") << 9 << QString() << u"\n\n\n\n\n "_qs;
    }
    void sizingText()
    {
        QFETCH(int, fixedLines);
        QFETCH(QString, text);
        QFETCH(QString, sizing);
        Rig rig;
        rig.model.setFixedLines(fixedLines);
        rig.model.setText(text);
        QCOMPARE(rig.model.sizingText(), sizing);
    }

    void textCap()
    {
        Rig rig;
        // The initial value is left alone, as the person's own words.
        rig.model.setText(QString(31000, u'a'));
        QCOMPARE(rig.model.text().size(), 31000);
        rig.model.appear();
        QCOMPARE(rig.model.lengthNotice(), ComposerModel::overLimitNoticeText(31000, false, 30000));
        // A key added to it is refused, the rest stays whole.
        rig.model.setText(QString(31001, u'a'));
        QCOMPARE(rig.model.text().size(), 31000);
        QCOMPARE(rig.model.lengthNotice(), ComposerModel::overLimitNoticeText(31000, true, 30000));
        // A change that takes a message over is cut.
        rig.model.setText(QString());
        QVERIFY(rig.model.lengthNotice().isEmpty());
        rig.model.setText(QString(31001, u'a'));
        QCOMPARE(rig.model.text().size(), 30000);
        // Not while a composition is open; once committed, what it brought
        // stays (it is not cut after the fact) and the next key is refused.
        rig.marked = true;
        rig.model.setText(QString(30005, u'b'));
        QCOMPARE(rig.model.text().size(), 30005);
        rig.marked = false;
        rig.model.setText(QString(30006, u'b'));
        QCOMPARE(rig.model.text().size(), 30005);
        QCOMPARE(rig.model.overLimitBy(), 5);
        // Cut by characters: pairs of code units stay whole and may stay above.
        QString faces;
        for (int i = 0; i < 30001; ++i)
            faces += u"\U0001F600"_qs;
        rig.model.setText(QString());
        rig.model.setText(faces);
        QCOMPARE(rig.model.text().size(), 60000);
        QCOMPARE(rig.model.overLimitBy(), 0);
        rig.model.disappear();
    }

    // Words the owner puts back (a draft kept at quit, a message given back)
    // are never cut: longer than a message may be, they stay whole, the
    // composer says so, and they do not leave until shortened.
    void putTextKeptWholeAndTold()
    {
        Rig rig;
        QSignalSpy told(&rig.model, &ComposerModel::lengthCapped);
        const QString words = QString(45000, u'w');
        // Put before the composer shows: told as it appears.
        rig.model.putText(words);
        QCOMPARE(told.size(), 0);
        rig.model.appear();
        const QString over = ComposerModel::overLimitNoticeText(45000, false, 30000);
        QCOMPARE(rig.model.text(), words);
        QCOMPARE(rig.model.lengthNotice(), over);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.last().at(1).toInt(), -1);
        QVERIFY(rig.model.isSendBlocked());
        // The same words put again are not told again.
        rig.model.putText(words);
        QCOMPARE(told.size(), 1);
        // Neither a send nor a forced one takes them; each is told.
        rig.model.setHandlesInterruptSend(true);
        rig.model.submit();
        QVERIFY(rig.model.handleReturn(0));
        QVERIFY(rig.model.handleReturn(int(Qt::ControlModifier)));
        QVERIFY(rig.sends.isEmpty());
        QVERIFY(rig.interrupts.isEmpty());
        QCOMPARE(rig.model.text(), words);
        QCOMPARE(told.size(), 4);
        // Shortening updates the count without telling each key; a key added
        // is refused and told.
        rig.model.setText(words.chopped(1));
        QCOMPARE(rig.model.lengthNotice(), ComposerModel::overLimitNoticeText(44999, false, 30000));
        QCOMPARE(told.size(), 4);
        rig.model.setText(u"x"_qs + rig.model.text());
        QCOMPARE(rig.model.text().size(), 44999);
        QCOMPARE(rig.model.lengthNotice(), ComposerModel::overLimitNoticeText(44999, true, 30000));
        QCOMPARE(told.size(), 5);
        QCOMPARE(told.last().at(1).toInt(), 0);
        // Within the most, the notice goes and the message leaves whole.
        rig.model.setText(words.left(30000));
        QVERIFY(rig.model.lengthNotice().isEmpty());
        QVERIFY(!rig.model.isSendBlocked());
        rig.model.submit();
        QCOMPARE(rig.sends.size(), 1);
        QCOMPARE(rig.sends.first().message.text, words.left(30000));
        // A seed (words given back from the queue) is put the same way.
        rig.model.setTextInjection(ComposerTextInjection::create(words));
        QCOMPARE(rig.model.text(), words);
        QCOMPARE(rig.model.lengthNotice(), over);
        // A short draft put in takes the notice away.
        rig.model.putText(u"Hello"_qs);
        QVERIFY(rig.model.lengthNotice().isEmpty());
        rig.model.disappear();
    }

    // What a change over the cap keeps: its own first characters, never the
    // rest of the message, whatever place in the text it was made at.
    void capChange_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capped");
        QTest::addColumn<qint64>("added");
        QTest::addColumn<qint64>("kept");
        QTest::addColumn<int>("cursor");
        // A limit of 10 characters.
        QTest::newRow("paste at the end") << u"abc"_qs << u"abc123456789"_qs << u"abc1234567"_qs
                                          << qint64(9) << qint64(7) << 10;
        QTest::newRow("key in a full message") << u"abcdefghij"_qs << u"abcdefghijx"_qs
                                               << u"abcdefghij"_qs << qint64(1) << qint64(0) << 10;
        QTest::newRow("key in the middle of a full message")
                << u"abcdefghij"_qs << u"abcxdefghij"_qs << u"abcdefghij"_qs << qint64(1)
                << qint64(0) << 3;
        QTest::newRow("paste in the middle keeps the end")
                << u"ab|yz"_qs << u"ab123456789|yz"_qs << u"ab12345|yz"_qs << qint64(9) << qint64(5)
                << 7;
        QTest::newRow("a selection pasted over") << u"abSELyz"_qs << u"ab123456789yz"_qs
                                                 << u"ab123456yz"_qs << qint64(9) << qint64(6) << 8;
        QTest::newRow("characters kept whole")
                << u"abcdefgh"_qs << u"abcdefgh\U0001F44D\U0001F3FDxy"_qs
                << u"abcdefgh\U0001F44D\U0001F3FDx"_qs << qint64(3) << qint64(2) << 13;
        QTest::newRow("over already without the change keeps what was there")
                << u"abcdefghijkl"_qs << u"abcdefghijklm"_qs << u"abcdefghijkl"_qs << qint64(1)
                << qint64(0) << 12;
        QTest::newRow("over already, a selection typed over")
                << u"abcdefghijkl"_qs << u"abXefghijkl"_qs << u"abefghijkl"_qs << qint64(1)
                << qint64(0) << 2;
    }
    void capChange()
    {
        QFETCH(QString, previous);
        QFETCH(QString, text);
        QFETCH(QString, capped);
        QFETCH(qint64, added);
        QFETCH(qint64, kept);
        QFETCH(int, cursor);
        const ComposerModel::CappedChange change = ComposerModel::capChange(previous, text, 10);
        QCOMPARE(change.text, capped);
        QCOMPARE(change.added, added);
        QCOMPARE(change.kept, kept);
        QCOMPARE(change.cursor, cursor);
    }

    // A cut is told: what was kept of a paste, then each key refused in the
    // full message, and nothing once the text is within the cap again.
    void capTold()
    {
        Rig rig;
        rig.model.appear();
        QSignalSpy told(&rig.model, &ComposerModel::lengthCapped);
        rig.model.setText(u"Hi "_qs);
        rig.model.setText(u"Hi "_qs + QString(40000, u'p'));
        QCOMPARE(rig.model.text(), u"Hi "_qs + QString(29997, u'p'));
        QCOMPARE(told.size(), 1);
        QCOMPARE(rig.model.lengthNotice(), ComposerModel::lengthNoticeText(40000, 29997, 30000));
        QCOMPARE(told.first().at(0).toString(), rig.model.lengthNotice());
        QCOMPARE(told.first().at(1).toInt(), 30000);
        const QString full = ComposerModel::lengthNoticeText(1, 0, 30000);
        for (int key = 0; key < 2; ++key) {
            rig.model.setText(rig.model.text() + u'x');
            QCOMPARE(rig.model.text().size(), 30000);
            QCOMPARE(rig.model.lengthNotice(), full);
        }
        // Told each time, the same words again.
        QCOMPARE(told.size(), 3);
        rig.model.setText(rig.model.text().chopped(1));
        QVERIFY(rig.model.lengthNotice().isEmpty());
        rig.model.setText(QString());
        QCOMPARE(told.size(), 3);
        rig.model.disappear();
    }

    void focusAndReadinessReports()
    {
        Rig rig;
        QSignalSpy focus(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdComposerFocusChanged);
        rig.model.setGhostSuggestion(u"g"_qs);
        rig.model.appear();
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.takeFirst().first().toBool(), false);
        QCOMPARE(rig.readiness, QList<bool> {false});
        // The initial focus comes 150 ms after appearing.
        rig.clock.advance(149);
        QVERIFY(!rig.model.focused());
        rig.clock.advance(1);
        QVERIFY(rig.model.focused());
        QCOMPARE(focus.takeFirst().first().toBool(), true);
        QCOMPARE(rig.readiness, (QList<bool> {false, true}));
        rig.model.setIMEComposing(true);
        rig.model.setIMEComposing(false);
        QCOMPARE(rig.readiness, (QList<bool> {false, true, false, true}));
        rig.model.disappear();
        QCOMPARE(focus.takeFirst().first().toBool(), false);
        QCOMPARE(rig.readiness.last(), false);

        // A composer gone within 150 ms takes no focus.
        Rig early;
        early.model.appear();
        early.clock.advance(100);
        early.model.disappear();
        early.clock.advance(100);
        QVERIFY(!early.model.focused());

        // One that takes no initial focus (a new task in place of the
        // conversation deleted) leaves the keyboard where it is, also to a
        // key pressed meanwhile; asked, it takes the focus all the same.
        QWindow window;
        Rig quiet;
        quiet.model.setHostWindow(&window);
        quiet.model.setTakesInitialFocus(false);
        quiet.model.appear();
        quiet.clock.advance(1000);
        Q_EMIT platform::AppNotifications::shared().vdComposerKeyBeforeFocus(&window);
        QVERIFY(!quiet.model.focused());
        quiet.model.setFocused(true);
        QVERIFY(quiet.model.focused());
        quiet.model.disappear();
    }

    // A key pressed where no item has the focus, while the initial focus is
    // still due, brings the focus at once (the key follows it); only while
    // a shown composer waits for it, and to one composer of two.
    void keyBeforeTheInitialFocus()
    {
        platform::AppNotifications &notes = platform::AppNotifications::shared();
        QWindow window;
        QWindow otherWindow;
        Rig first;
        Rig second;
        Rig elsewhere;
        for (Rig *rig : {&first, &second, &elsewhere}) {
            rig->model.setHostWindow(rig == &elsewhere ? &otherWindow : &window);
            rig->model.appear();
        }
        first.clock.advance(50);
        Q_EMIT notes.vdComposerKeyBeforeFocus(&window);
        QVERIFY(first.model.focused() != second.model.focused());
        QVERIFY(!elsewhere.model.focused()); // the key was not for its window
        for (Rig *rig : {&first, &second, &elsewhere})
            rig->model.disappear();

        // Once the initial focus came, a lost focus is not taken back by keys.
        Rig late;
        late.model.setHostWindow(&window);
        late.model.appear();
        late.clock.advance(ComposerModel::initialFocusDelayMs);
        QVERIFY(late.model.focused());
        late.model.setFocused(false);
        Q_EMIT notes.vdComposerKeyBeforeFocus(&window);
        QVERIFY(!late.model.focused());
        late.model.disappear();

        // Made to appear while hidden (an owner's seed): no focus until it
        // is on screen, neither by time nor by a key; then 0.15 s later.
        Rig behind;
        behind.model.setHostWindow(&window);
        behind.model.setVisibleOnScreen(false);
        behind.model.appear();
        behind.clock.advance(1000);
        Q_EMIT notes.vdComposerKeyBeforeFocus(&window);
        QVERIFY(!behind.model.focused());
        behind.model.setVisibleOnScreen(true);
        behind.clock.advance(ComposerModel::initialFocusDelayMs - 1);
        QVERIFY(!behind.model.focused());
        behind.clock.advance(1);
        QVERIFY(behind.model.focused());
        behind.model.disappear();

        // A composer not on screen, or gone before its focus came, takes none.
        Rig hidden;
        Rig gone;
        hidden.model.setHostWindow(&window);
        gone.model.setHostWindow(&window);
        gone.model.appear();
        gone.model.disappear();
        Q_EMIT notes.vdComposerKeyBeforeFocus(&window);
        QVERIFY(!hidden.model.focused());
        QVERIFY(!gone.model.focused());
    }

    // Switching conversations: the new screen's composer takes the focus
    // before the old one leaves. The key monitor's one flag must follow the
    // focused composer whatever order the reports come in.
    void focusReportsFollowTheFocusedComposer()
    {
        QSignalSpy focus(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdComposerFocusChanged);
        const auto last = [&focus] { return focus.last().first().toBool(); };
        auto old = std::make_unique<Rig>();
        old->model.appear();
        old->model.setFocused(true);
        QVERIFY(last());
        Rig next;
        next.model.appear(); // not focused yet: the old one still is
        QVERIFY(last());
        next.model.setFocused(true);
        old->model.setFocused(false);
        QVERIFY(last());
        old->model.disappear();
        QVERIFY(last());
        // The old one focused when it goes, destroyed while shown.
        old = std::make_unique<Rig>();
        old->model.appear();
        old->model.setFocused(true);
        old.reset();
        QVERIFY(last());
        next.model.disappear();
        QVERIFY(!last());
    }

    // The notifications act on the focused composer only.
    void notificationsReachTheFocusedComposer()
    {
        Rig focused;
        Rig other;
        for (Rig *rig : {&focused, &other}) {
            rig->model.setHandlesInterruptSend(true);
            rig->model.setText(u"hi"_qs);
            rig->model.setGhostSuggestion(u"g"_qs);
            rig->model.appear();
        }
        focused.model.setFocused(true);
        platform::AppNotifications &notes = platform::AppNotifications::shared();
        Q_EMIT notes.vdComposerCommandReturn();
        Q_EMIT notes.vdComposerAcceptGhost();
        QCOMPARE(focused.interrupts.size(), 1);
        QCOMPARE(focused.accepts, 1);
        QVERIFY(other.interrupts.isEmpty());
        QCOMPARE(other.accepts, 0);
        focused.model.disappear();
        Q_EMIT notes.vdComposerCommandReturn();
        QCOMPARE(focused.interrupts.size(), 1);
        other.model.disappear();
    }

    void textInjections()
    {
        Rig rig;
        const auto early = ComposerTextInjection::create(u"early"_qs);
        rig.model.setTextInjection(early);
        rig.model.appear();
        QCOMPARE(rig.model.text(), QString());

        const auto first = ComposerTextInjection::create(u"hello"_qs);
        rig.model.setTextInjection(first);
        QCOMPARE(rig.model.text(), u"hello"_qs);
        rig.model.setText(u"edited"_qs);
        rig.model.setTextInjection(first);
        QCOMPARE(rig.model.text(), u"edited"_qs);
        rig.model.setTextInjection(ComposerTextInjection::create(u"hello"_qs));
        QCOMPARE(rig.model.text(), u"hello"_qs);
        // The record stays; a change back to none does nothing.
        QVERIFY(rig.model.textInjection());
        rig.model.setTextInjection(std::nullopt);
        QCOMPARE(rig.model.text(), u"hello"_qs);
        rig.model.disappear();
    }

    void attachmentInjections()
    {
        Rig rig;
        const Attachment record {u"R"_qs,     Attachment::Kind::fileRef,
                                 u"r.pdf"_qs, u"application/pdf"_qs,
                                 3,           u"/r.pdf"_qs,
                                 std::nullopt};
        rig.model.setAttachmentInjection(ComposerAttachmentInjection::create({record}));
        rig.model.appear();
        test::runQueuedWork();
        QVERIFY(rig.model.attachmentState()->isEmpty());
        rig.model.setAttachmentInjection(ComposerAttachmentInjection::create({record, record}));
        QTRY_COMPARE_WITH_TIMEOUT(rig.model.attachmentState()->count(), 2, 20000);
        QVERIFY(rig.model.attachmentInjection());
        rig.model.disappear();
    }

    void imageInjections()
    {
        // One present at appearance is used (it would be lost otherwise).
        Rig rig;
        QSignalSpy cleared(&rig.model, &ComposerModel::imageInjectionChanged);
        rig.model.setImageInjection(
                ComposerImageInjection::create(encoded("PNG"), u"shot.png"_qs, u"image/png"_qs));
        rig.model.appear();
        QCOMPARE(rig.model.attachmentState()->count(), 1);
        QVERIFY(!rig.model.imageInjection());
        QVERIFY(rig.model.focused());
        QCOMPARE(cleared.count(), 2);

        // Refused by the caps: still cleared, still focused.
        rig.model.setFocused(false);
        rig.model.setImageInjection(ComposerImageInjection::create(
                QByteArray(int(AttachmentState::maxInlineImageBytes + 1), 'x'), u"big.png"_qs,
                u"image/png"_qs));
        QCOMPARE(rig.model.attachmentState()->count(), 1);
        QVERIFY(!rig.model.imageInjection());
        QVERIFY(rig.model.focused());
        rig.model.disappear();
    }

    // Refusals go to the toast manager as errors and are cleared, so the
    // same refusal shows again.
    void refusalsBecomeToasts()
    {
        design::ToastManager toasts;
        toasts.setDedupeWindow(0);
        Rig rig;
        rig.model.setToast(&toasts);
        rig.model.attachmentState()->addFile(QUrl::fromLocalFile(m_dir.filePath(u"none"_qs)));
        QCOMPARE(rig.model.attachmentState()->lastErrorText(), QString());
        QCOMPARE(toasts.count(), 1);
        QVERIFY(toasts.index(0).data(design::ToastManager::IsErrorRole).toBool());
        QCOMPARE(toasts.index(0).data(design::ToastManager::MessageRole).toString(),
                 design::ErrorPresenter::present(u"Cannot read file"_qs).title);

        Rig quiet;
        quiet.model.attachmentState()->addFile(QUrl::fromLocalFile(m_dir.filePath(u"none"_qs)));
        QCOMPARE(quiet.model.attachmentState()->lastErrorText(), QString());
    }

    void paste_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("count");
        QTest::newRow("folder then file")
                << QStringList {u"urls"_qs} << true << u"notes.txt"_qs << 1 << 1;
        QTest::newRow("urls and image")
                << QStringList {u"urls"_qs, u"png"_qs} << true << u"notes.txt"_qs << 1 << 1;
        QTest::newRow("png and tiff")
                << QStringList {u"png"_qs, u"tiff"_qs} << true << u"clipboard.png"_qs << 0 << 1;
        QTest::newRow("tiff only")
                << QStringList {u"tiff"_qs} << true << u"clipboard.png"_qs << 0 << 1;
        QTest::newRow("broken tiff")
                << QStringList {u"bad tiff"_qs} << false << QString() << 0 << 0;
        QTest::newRow("text only") << QStringList {u"text"_qs} << false << QString() << 0 << 0;
    }
    void paste()
    {
        QFETCH(QStringList, formats);
        QFETCH(bool, taken);
        QFETCH(QString, filename);
        QFETCH(int, folders);
        QFETCH(int, count);
        QDir(m_dir.path()).mkpath(u"folder"_qs);
        QFile file(m_dir.filePath(u"notes.txt"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes");
        file.close();
        QMimeData mime;
        if (formats.contains(u"urls"_qs))
            mime.setUrls({QUrl::fromLocalFile(m_dir.filePath(u"folder"_qs)),
                          QUrl::fromLocalFile(file.fileName()),
                          QUrl(u"https://example.com/x.png"_qs)});
        if (formats.contains(u"png"_qs))
            mime.setData(u"image/png"_qs, encoded("PNG"));
        if (formats.contains(u"tiff"_qs))
            mime.setData(u"image/tiff"_qs, encoded("TIFF", {31, 21}));
        if (formats.contains(u"bad tiff"_qs))
            mime.setData(u"image/tiff"_qs, "II*\0 broken");
        if (formats.contains(u"text"_qs))
            mime.setText(u"plain"_qs);
        Rig rig;
        QCOMPARE(rig.model.pasteFrom(&mime), taken);
        QCOMPARE(rig.folders.size(), folders);
        QCOMPARE(rig.model.attachmentState()->count(), count);
        if (count == 0)
            return;
        const Pending &added = rig.model.attachmentState()->pending().first();
        QCOMPARE(added.filename, filename);
        if (filename == u"clipboard.png") {
            QCOMPARE(added.mimeType, u"image/png"_qs);
            // TIFF is turned into PNG; PNG is taken as it is.
            const QImage decoded = QImage::fromData(added.data, "PNG");
            QCOMPARE(decoded.size(), formats.contains(u"png"_qs) ? QSize(30, 20) : QSize(31, 21));
        }
    }

    // Dropped data is named after what it is; what no reader knows is left.
    void droppedImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("png") << encoded("PNG") << u"image.png"_qs << u"image/png"_qs;
        QTest::newRow("jpeg") << encoded("JPEG") << u"image.jpg"_qs << u"image/jpeg"_qs;
        // Qt writes no GIF: a 1 x 1 picture by hand.
        const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                             "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                             "\x00\x02\x02D\x01\x00;",
                             43);
        QTest::newRow("gif") << gif << u"image.gif"_qs << u"image/gif"_qs;
        QTest::newRow("webp") << encoded("WEBP") << u"image.webp"_qs << u"image/webp"_qs;
        QTest::newRow("tiff becomes png") << encoded("TIFF") << u"image.png"_qs << u"image/png"_qs;
        QTest::newRow("bmp becomes png") << encoded("BMP") << u"image.png"_qs << u"image/png"_qs;
        QTest::newRow("not an image") << QByteArray("hello") << QString() << QString();
    }
    void droppedImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, filename);
        QFETCH(QString, mimeType);
        Rig rig;
        QCOMPARE(rig.model.acceptDroppedImage(bytes), !filename.isEmpty());
        if (filename.isEmpty()) {
            QVERIFY(rig.model.attachmentState()->isEmpty());
            return;
        }
        const Pending &added = rig.model.attachmentState()->pending().first();
        QCOMPARE(added.filename, filename);
        QCOMPARE(added.mimeType, mimeType);
        QVERIFY(!QImage::fromData(added.data).isNull());
    }

    // Dropped URLs: local files only; folders to the owner; the attach panel
    // adds everything without the folder test.
    void droppedURLsAndTheAttachPanel()
    {
        Rig rig;
        QDir(m_dir.path()).mkpath(u"dropped folder"_qs);
        const QUrl folder = QUrl::fromLocalFile(m_dir.filePath(u"dropped folder"_qs));
        QVERIFY(!rig.model.acceptDroppedFileURLs({QUrl(u"https://example.com/"_qs)}));
        QVERIFY(rig.model.acceptDroppedFileURLs({folder, QUrl(u"https://example.com/"_qs)}));
        QCOMPARE(rig.folders, QList<QUrl> {folder});
        QVERIFY(rig.model.attachmentState()->isEmpty());
        rig.model.attachFiles({folder});
        QCOMPARE(rig.model.attachmentState()->count(), 1);
        QCOMPARE(rig.model.attachmentState()->pending().first().mimeType, u"inode/directory"_qs);
    }

    // The message as QML reads it.
    void messageForQml()
    {
        ComposerMessage message {u"t"_qs, {}, std::nullopt};
        QVERIFY(message.contentBlockList().isNull());
        message.attachments = {{u"A"_qs, Attachment::Kind::image, u"a.png"_qs, u"image/png"_qs, 3,
                                u"/x/a.png"_qs, std::nullopt}};
        message.contentBlocks = QList {ContentBlockPayload::text(u"t"_qs)};
        QCOMPARE(message.attachmentList(),
                 (QList<ComposerMessageAttachment> {
                         {u"A"_qs, u"image"_qs, u"a.png"_qs, u"image/png"_qs, 3, u"/x/a.png"_qs}}));
        // A script walks the attachments as the composer sample does.
        QJSEngine engine;
        engine.globalObject().setProperty(u"message"_qs,
                                          engine.toScriptValue(QVariant::fromValue(message)));
        const QJSValue seen = engine.evaluate(
                u"message.attachments.map(a => [a.kind, a.filename, a.mimeType, a.byteSize, "
                "a.filePath].join(' ')).join(';')"_qs);
        QCOMPARE(seen.toString(), u"image a.png image/png 3 /x/a.png"_qs);
        QCOMPARE(message.contentBlockList().toList().first().toMap().value(u"type"_qs).toString(),
                 u"text"_qs);
    }
};

QTEST_MAIN(TestComposerModel)
#include "tst_composer_model.moc"
