// The task inspector panel's model: derived lists, opening and preview
// targets, card taps, stepping through images, the safe opener, the grid's
// rows, the cards' texts and menus, and the overview's presentation.
#include "chat/inspector/ResourceCardPresentation.h"
#include "chat/inspector/ResourcesInspectorModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives the inspector model without a window: each test hands it resources, sources or decisions,
// acts as the panel would, and reads back the selection, the rows and what was asked of the
// desktop. Desktop and preview calls go to recorders, so no program is started and no page is
// shown. Those recorders are declared before the model that uses them and so are destroyed after
// it, an order the teardown tests depend on. The later tests call the card and overview
// presentation functions directly with plain values and compare the texts and marks that come
// back.
Q_DECLARE_METATYPE(vantor::SessionResource)

using namespace vantor;
using Kind = SessionResource::Kind;
using Source = SessionResource::Source;

namespace {

// The message id is derived from the resource id, so "f" belongs to message "m-f". Without a path
// argument the resource has no file path, which is not the same as an empty one.
SessionResource res(const QString &id, Kind kind, Source source, const QString &url,
                    std::optional<QString> path = std::nullopt)
{
    SessionResource r;
    r.id = id;
    r.kind = kind;
    r.source = source;
    r.url = url;
    r.filePath = std::move(path);
    r.messageID = u"m-"_qs + id;
    return r;
}

SessionResource img(const QString &id)
{
    return res(id, Kind::image, Source::remoteURL, u"https://e.test/"_qs + id + u".png"_qs);
}

// Records what the model asks of the desktop. The callbacks from make() capture this object's
// address, so it must stay in place and outlive every model that was given them.
struct Desktop
{
    QList<QUrl> opened;
    QStringList revealed;
    InspectorDesktop make()
    {
        InspectorDesktop d;
        d.openURL = [this](const QUrl &u) { opened.append(u); };
        d.revealFile = [this](const QString &p) { revealed.append(p); };
        d.copyText = [](const QString &) {};
        return d;
    }
};

// Keeps the HTML of each page it is given, or the word "file" for a file load, and counts stops so
// a test can tell one teardown from two.
struct FakeSurface : DeliverablePreviewSurface
{
    QStringList pages;
    int stops = 0;
    void loadFile(const QUrl &) override { pages.append(u"file"_qs); }
    void loadHtml(const QString &html) override { pages.append(html); }
    void stop() override { ++stops; }
};

} // namespace

class TestResourcesInspector : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // All tests share one directory and opening for writing truncates, so each file needs a name
    // of its own. Extra permissions are added to those the file already has, after it is closed.
    QString write(const QString &name, const QByteArray &bytes,
                  QFile::Permissions extra = QFile::Permissions())
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        if (extra)
            file.setPermissions(file.permissions() | extra);
        return path;
    }

private Q_SLOTS:
    void derivedLists()
    {
        ResourcesInspectorModel model;
        // An image that is also a deliverable: it must be in both of those lists, yet not among
        // the referenced resources.
        const SessionResource both = res(u"both"_qs, Kind::image, Source::deliverable,
                                         u"file:///w/a.png"_qs, u"/w/a.png"_qs);
        const SessionResource link =
                res(u"l"_qs, Kind::link, Source::remoteURL, u"https://e.test"_qs);
        const SessionResource data =
                res(u"d"_qs, Kind::image, Source::dataURL, u"data:image/png;base64,AA"_qs);
        model.setResources({link, both, data});
        const auto ids = [](const QList<SessionResource> &list) {
            QStringList out;
            for (const SessionResource &r : list)
                out.append(r.id);
            return out;
        };
        QCOMPARE(ids(model.images()), (QStringList {u"both"_qs, u"d"_qs}));
        QCOMPARE(ids(model.deliverables()), QStringList {u"both"_qs});
        // Referenced means everything that is not a deliverable, whatever its kind. The order
        // given to setResources is kept, so the link comes before the data image.
        QCOMPARE(ids(model.referencedResources()), (QStringList {u"l"_qs, u"d"_qs}));
        // Selecting a non-image id shows no image.
        model.setSelectedResourceID(u"l"_qs);
        QCOMPARE(model.selectedImage(), std::nullopt);
        // "d" exists but is not a deliverable. The lookup goes through the deliverables list, so
        // an id of the wrong sort counts as no selection.
        model.setSelectedDeliverableID(u"d"_qs);
        QCOMPARE(model.selectedDeliverable(), std::nullopt);
        model.setSelectedDeliverableID(u"both"_qs);
        QCOMPARE(model.selectedDeliverable()->id, u"both"_qs);
    }

    void previewTargets_data()
    {
        // The columns are the id to preview, then the tab, selected image, selected deliverable
        // and number of external opens expected afterwards. An empty string stands for no
        // selection.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("deliverable");
        QTest::addColumn<int>("opened");

        QTest::newRow("unknown id: cleared, tab kept")
                << u"zzz"_qs << u"overview"_qs << QString() << QString() << 0;
        QTest::newRow("image while Overview shows")
                << u"i"_qs << u"artifacts"_qs << u"i"_qs << QString() << 0;
        QTest::newRow("link opens outside")
                << u"l"_qs << u"artifacts"_qs << QString() << QString() << 1;
        // This link has an empty URL, so there is nothing to open, yet the tab still changes.
        // Finding the resource moves the tab, not having an action for it; compare the unknown id,
        // which stays on the overview.
        QTest::newRow("no action") << u"n"_qs << u"artifacts"_qs << QString() << QString() << 0;
        QTest::newRow("deliverable") << u"md"_qs << u"artifacts"_qs << QString() << u"md"_qs << 0;
    }
    void previewTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, section);
        QFETCH(QString, image);
        QFETCH(QString, deliverable);
        QFETCH(int, opened);
        Desktop desktop;
        ResourcesInspectorModel model;
        model.setDesktop(desktop.make());
        int consumed = 0;
        ResourcesInspectorModel::Actions actions;
        // Counts how often the model reports a target as dealt with. The callback captures a local
        // by reference, so the counter is declared ahead of it.
        actions.previewTargetConsumed = [&] { ++consumed; };
        model.setActions(actions);
        model.setResources(
                {img(u"i"_qs), res(u"l"_qs, Kind::link, Source::remoteURL, u"https://e.test/x"_qs),
                 res(u"n"_qs, Kind::link, Source::remoteURL, QString()),
                 res(u"md"_qs, Kind::file, Source::deliverable, QString(), u"/w/r.md"_qs)});
        // Set before the panel shows: routed when it does.
        model.setPreviewTargetID(target);
        // A target set while the panel is hidden is only held; nothing is selected or opened yet.
        QCOMPARE(model.selectedSection(), InspectorSection::overview);
        model.setShown(true);
        QCOMPARE(model.selectedSectionText(), section);
        QCOMPARE(model.selectedResourceIDText(), image);
        QCOMPARE(model.selectedDeliverableIDText(), deliverable);
        QCOMPARE(int(desktop.opened.size()), opened);
        // The target is dropped and reported exactly once in every row, the unknown id included,
        // so a stale target cannot be routed again later.
        QCOMPARE(model.previewTargetID(), std::nullopt);
        QCOMPARE(consumed, 1);
        // Once shown, a new target is routed at once.
        model.setPreviewTargetID(u"i"_qs);
        // Routing does not wait for another setShown() call, and it works after whatever the first
        // target left selected.
        QCOMPARE(model.selectedResourceIDText(), u"i"_qs);
        QCOMPARE(consumed, 2);
    }

    void openResourceClearsTheOtherSelection()
    {
        ResourcesInspectorModel model;
        model.setResources(
                {img(u"i"_qs),
                 res(u"md"_qs, Kind::file, Source::deliverable, QString(), u"/w/r.md"_qs)});
        // Card taps keep the other selection: both can be set.
        model.handleCardTap(u"md"_qs);
        model.handleCardTap(u"i"_qs);
        QCOMPARE(model.selectedDeliverableIDText(), u"md"_qs);
        QCOMPARE(model.selectedResourceIDText(), u"i"_qs);
        // A tap on a card selects within the current tab, whereas openResource() and a preview
        // target also decide what else is shown.
        QCOMPARE(model.selectedSection(), InspectorSection::overview);
        model.openResource(u"md"_qs);
        // Opening a deliverable drops the image selection, and opening an image drops the
        // deliverable selection, so the two do not compete after an explicit open.
        QCOMPARE(model.selectedResourceID(), std::nullopt);
        QCOMPARE(model.selectedDeliverableIDText(), u"md"_qs);
        model.openResource(u"i"_qs);
        QCOMPARE(model.selectedDeliverableID(), std::nullopt);
    }

    void stepImage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("to");
        QTest::newRow("B back") << u"B"_qs << -1 << u"A"_qs;
        QTest::newRow("B on") << u"B"_qs << 1 << u"C"_qs;
        // With the images A, B, C at 0, 1, 2, one step on from C gives 3, which wraps to 0.
        QTest::newRow("C on wraps") << u"C"_qs << 1 << u"A"_qs;
        // One step back from A gives -1, which has to become 2. The C++ remainder of -1 by 3 is
        // -1, so a bare % would not be enough.
        QTest::newRow("A back wraps") << u"A"_qs << -1 << u"C"_qs;
        // "L" is a link, so there is no position to step from and the selection stays as it was.
        QTest::newRow("no image selected") << u"L"_qs << 1 << u"L"_qs;
    }
    void stepImage()
    {
        QFETCH(QString, from);
        QFETCH(int, delta);
        QFETCH(QString, to);
        ResourcesInspectorModel model;
        // The link stands between A and B on purpose: stepping back from B must reach A, which
        // shows that positions are counted among the images and not among all resources.
        model.setResources({img(u"A"_qs),
                            res(u"L"_qs, Kind::link, Source::remoteURL, u"https://e.test"_qs),
                            img(u"B"_qs), img(u"C"_qs)});
        model.setSelectedResourceID(from);
        model.stepImage(delta);
        QCOMPARE(model.selectedResourceIDText(), to);
    }
    void stepSingleImage()
    {
        ResourcesInspectorModel model;
        model.setResources({img(u"A"_qs)});
        model.setSelectedResourceID(u"A"_qs);
        // With a single image both directions wrap onto the image itself.
        model.stepImage(1);
        model.stepImage(-1);
        QCOMPARE(model.selectedResourceIDText(), u"A"_qs);
    }

    void safeOpening()
    {
        // The script and the launcher get no execute permission here, so they have to be
        // recognised without it.
        const QString script = write(u"run.sh"_qs, "#!/bin/sh\necho hi\n");
        const QString launcher = write(u"app.desktop"_qs, "[Desktop Entry]\nExec=x\n");
        // The opposite case: a name without an ending and harmless content, where the execute
        // permission is the sign that opening would run it.
        const QString program = write(u"tool"_qs, "data", QFile::ExeOwner | QFile::ExeUser);
        const QString sheet = write(u"table.ods"_qs, "PK");
        Desktop desktop;
        ResourcesInspectorModel model;
        model.setDesktop(desktop.make());
        // The ids are labels for the test. Note that "fileurl" carries an smb address, a scheme
        // that must not be handed to the desktop.
        model.setResources({
                res(u"script"_qs, Kind::file, Source::attachmentFile, QString(), script),
                res(u"launcher"_qs, Kind::file, Source::deliverable, QString(), launcher),
                res(u"program"_qs, Kind::file, Source::attachmentFile, QString(), program),
                res(u"sheet"_qs, Kind::file, Source::attachmentFile, QString(), sheet),
                res(u"js"_qs, Kind::link, Source::remoteURL, u"javascript:alert(1)"_qs),
                res(u"fileurl"_qs, Kind::link, Source::remoteURL, u"smb://host/share"_qs),
                res(u"mail"_qs, Kind::link, Source::remoteURL, u"mailto:a@e.test"_qs),
        });
        for (const QString &id : {u"script"_qs, u"launcher"_qs, u"program"_qs, u"sheet"_qs,
                                  u"js"_qs, u"fileurl"_qs, u"mail"_qs})
            model.handleCardTap(id);
        // Whatever would run is shown in the file manager instead.
        QCOMPARE(desktop.revealed, (QStringList {script, launcher, program}));
        // Of the seven taps three are revealed and two opened. The javascript and smb links appear
        // in neither list: a refused link has no local file to show, so nothing happens.
        QCOMPARE(desktop.opened,
                 (QList<QUrl> {QUrl::fromLocalFile(sheet), QUrl(u"mailto:a@e.test"_qs)}));
        // The card's "open" goes the same way.
        model.openLocalFile(u"program"_qs);
        // openLocalFile() takes the resource id, not a path, and the executable is revealed a
        // second time, making four.
        QCOMPARE(desktop.revealed.size(), 4);
    }

    void sourcesOpenOnlyWebAndMail()
    {
        Desktop desktop;
        ResourcesInspectorModel model;
        model.setDesktop(desktop.make());
        model.setSources({{u"a"_qs, QUrl(u"https://e.test/a"_qs)},
                          {u"b"_qs, QUrl(u"file:///etc/passwd"_qs)},
                          {u"c"_qs, QUrl(u"vantor-preview://page/x"_qs)}});
        // There are three sources, so -1 and 3 lie outside the list and must be ignored rather
        // than read out of range.
        for (int i = -1; i < 4; ++i)
            model.openSource(i);
        QCOMPARE(desktop.opened, QList<QUrl> {QUrl(u"https://e.test/a"_qs)});
        // Sources that may not be opened still have rows; the limit applies to opening, not to
        // listing.
        const InspectorSourceModel &rows = *model.sourceRows();
        QCOMPARE(rows.index(0).data(InspectorSourceModel::TitleRole).toString(), u"a"_qs);
        QCOMPARE(rows.index(0).data(InspectorSourceModel::SubtitleRole).toString(), u"e.test"_qs);
        // No host: the whole address.
        QCOMPARE(rows.index(1).data(InspectorSourceModel::SubtitleRole).toString(),
                 u"file:///etc/passwd"_qs);
    }

    // The sources and decisions are lists a view follows: a new citation or
    // approval is an inserted row, a retitled source or a decision whose
    // detail grows changes its row in place, an answered one is removed;
    // never a reset.
    void sourceAndDecisionRowsChangeInPlace()
    {
        ResourcesInspectorModel model;
        InspectorSourceModel &sources = *model.sourceRows();
        InspectorDecisionModel &decisions = *model.decisionRows();
        // The testers watch the models through every change below and fail the test when a signal
        // does not agree with the rows. They have to exist before the first change.
        const QAbstractItemModelTester sourcesTester(
                &sources, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester decisionsTester(
                &decisions, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&sources, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&sources, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&sources, &QAbstractItemModel::rowsInserted);
        const QUrl a(u"https://a.test/"_qs);
        const QUrl b(u"https://b.test/x"_qs);
        model.setSources({{u"A"_qs, a}});
        model.setSources({{u"A"_qs, a}, {u"B"_qs, b}});
        // One row is inserted by each call. The first fill of the empty list counts as well, so it
        // too is an insertion and not a reset.
        QCOMPARE(inserted.size(), 2);
        model.setSources({{u"A, retitled"_qs, a}, {u"B"_qs, b}});
        // The title differs but the URL is the same, so the row is kept and changed. One signal
        // for row 0 also shows that the untouched second source is not announced.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(sources.index(0).data(InspectorSourceModel::TitleRole).toString(),
                 u"A, retitled"_qs);
        QCOMPARE(sources.index(1).data(InspectorSourceModel::UrlRole).toUrl(), b);
        QCOMPARE(resets.size(), 0);

        QSignalSpy decisionResets(&decisions, &QAbstractItemModel::modelReset);
        QSignalSpy decisionChanged(&decisions, &QAbstractItemModel::dataChanged);
        QSignalSpy decisionRemoved(&decisions, &QAbstractItemModel::rowsRemoved);
        // The values are the request id, message id, tool and detail, as the roles read below
        // show. The name hides the write() helper within this test.
        const TaskInspectorDecision write {u"r1"_qs, u"m1"_qs, u"file_write"_qs, QString(), {}};
        const TaskInspectorDecision shell {u"r2"_qs, u"m2"_qs, u"shell"_qs, u"ls"_qs, {}};
        model.setDecisions({shell, write});
        // The request id stays "r1" while the detail grows, which is what lets the model see the
        // same decision and not a removal with an insertion.
        TaskInspectorDecision detailed = write;
        detailed.detail = u"/tmp/out.txt"_qs;
        model.setDecisions({shell, detailed});
        QCOMPARE(decisionChanged.size(), 1);
        // The first argument of dataChanged is the top left index; row 1 is right because the
        // shell decision was put first.
        QCOMPARE(decisionChanged.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(decisions.index(1).data(InspectorDecisionModel::DetailRole).toString(),
                 u"/tmp/out.txt"_qs);
        QCOMPARE(decisions.index(1).data(InspectorDecisionModel::MessageIDRole).toString(),
                 u"m1"_qs);
        model.setDecisions({detailed});
        // Taking out the shell request moves the other decision from row 1 to row 0. That must be
        // told as one removal, with the remaining row keeping its content.
        QCOMPARE(decisionRemoved.size(), 1);
        QCOMPARE(decisions.index(0).data(InspectorDecisionModel::RequestIDRole).toString(),
                 u"r1"_qs);
        QCOMPARE(decisions.index(0).data(InspectorDecisionModel::ToolRole).toString(),
                 u"file_write"_qs);
        QCOMPARE(model.decisions(), QList<TaskInspectorDecision> {detailed});
        QCOMPARE(decisionResets.size(), 0);
    }

    void leavingResourceEndsItsPreview()
    {
        const QString path = write(u"leave.md"_qs, "# leaving");
        // The view outlives the panel, as the pane's does.
        FakeSurface view;
        // Declared after the view and therefore destroyed first, so the model can still reach the
        // surface while it goes.
        ResourcesInspectorModel model;
        model.deliverablePreviewModel()->attachSurface(&view);
        const SessionResource file = res(u"f"_qs, Kind::file, Source::deliverable, QString(), path);
        model.setResources({file, img(u"i"_qs)});
        model.openResource(u"f"_qs);
        model.loadSelectedDeliverable();
        // The key is set as soon as loading is asked for: the test has not reported a finished
        // navigation by then.
        QCOMPARE(model.deliverablePreviewModel()->loadedKey(), u"f"_qs);
        // The file leaves the list while its preview is in use. No selection call is made, so the
        // model itself must notice that the selected deliverable is gone.
        model.setResources({img(u"i"_qs)});
        QCOMPARE(model.selectedDeliverable(), std::nullopt);
        // Exactly one stop: beginning the load must not have caused one, and leaving must not
        // cause two.
        QCOMPARE(view.stops, 1);
        QCOMPARE(model.deliverablePreviewModel()->loadedKey(), std::nullopt);
        QVERIFY(!model.deliverablePreviewModel()->isLoading());
    }

    void closingDuringALoadTearsDown()
    {
        const QString path = write(u"close.md"_qs, "# closing");
        FakeSurface view;
        {
            // The inner scope destroys the model while the surface lives on, as happens when the
            // panel closes.
            ResourcesInspectorModel model;
            model.deliverablePreviewModel()->attachSurface(&view);
            model.setResources({res(u"f"_qs, Kind::file, Source::deliverable, QString(), path)});
            model.openResource(u"f"_qs);
            model.loadSelectedDeliverable();
            // Makes sure the load is really under way, otherwise the teardown below would prove
            // nothing.
            QVERIFY(model.deliverablePreviewModel()->isLoading());
            // The view reports while the panel goes.
            model.deliverablePreviewModel()->navigationFinished();
        }
        // The stop has to come from the model's destruction, since nothing else in the block asks
        // for it.
        QCOMPARE(view.stops, 1);
        // Runs the event loop for a moment so that work still queued by the load gets its turn.
        // Nothing is compared afterwards; the check is that nothing reaches into the destroyed
        // model.
        QTest::qWait(20);
    }

    void gridRows_data()
    {
        QTest::addColumn<QList<SessionResource>>("resources");
        // Each grid row is written as one string: a title row as "#" and its title, a card row as
        // its ids joined by spaces.
        QTest::addColumn<QStringList>("rows");
        const SessionResource file =
                res(u"f"_qs, Kind::file, Source::deliverable, QString(), u"/w/x.md"_qs);
        // Three images in two columns fill one row and leave "c" alone in the next. With no
        // deliverables to set them apart from, they get no title.
        QTest::newRow("only referenced: no header")
                << QList<SessionResource> {img(u"a"_qs), img(u"b"_qs), img(u"c"_qs)}
                << QStringList {u"a b"_qs, u"c"_qs};
        // Deliverables keep their title even when they are the only section, unlike referenced
        // resources.
        QTest::newRow("only deliverables")
                << QList<SessionResource> {file}
                << QStringList {u"#Resources.Section.Deliverables"_qs, u"f"_qs};
        // The image is given first, yet the deliverables section leads: sections have a fixed
        // order that does not follow the input.
        QTest::newRow("both, deliverables first")
                << QList<SessionResource> {img(u"a"_qs), file}
                << QStringList {u"#Resources.Section.Deliverables"_qs, u"f"_qs,
                                u"#Resources.Section.Referenced"_qs, u"a"_qs};
    }
    void gridRows()
    {
        QFETCH(QList<SessionResource>, resources);
        QFETCH(QStringList, rows);
        ResourcesInspectorModel model;
        // Attached before the columns and resources are set, so the building of the rows is
        // checked too and not just the result.
        const QAbstractItemModelTester tester(
                model.grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.grid()->setColumns(2);
        model.setResources(resources);
        // Read as the view reads them: a title row has no cards, a card row
        // its own model of them, made once.
        QStringList seen;
        for (int i = 0; i < model.grid()->rowCount(); ++i) {
            const QString title = model.grid()->rowTitle(i);
            const QModelIndex row = model.grid()->index(i);
            // The role yields a null pointer for a title row, which is how a view tells the two
            // sorts of row apart.
            auto *cards = row.data(InspectorGridModel::CardsRole).value<InspectorCardModel *>();
            if (!title.isEmpty()) {
                QVERIFY(!cards);
                seen.append(u'#' + title);
                continue;
            }
            QVERIFY(cards);
            const QAbstractItemModelTester cardTester(
                    cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QStringList ids;
            for (int card = 0; card < cards->rowCount(); ++card)
                ids.append(cards->index(card).data(InspectorCardModel::ResourceIDRole).toString());
            // The ids read through the card model must agree with the grid's own list for that
            // row, or a tap could select a different card from the one shown.
            QCOMPARE(ids, model.grid()->rowIDs(i));
            // Reading the role again must return the same model and leave the count of made values
            // alone. A new model at each read would make a view rebuild its cards.
            const int made = model.grid()->cardValuesMade();
            QCOMPARE(row.data(InspectorGridModel::CardsRole).value<InspectorCardModel *>(), cards);
            QCOMPARE(model.grid()->cardValuesMade(), made);
            seen.append(ids.join(u' '));
        }
        QCOMPARE(seen, rows);
    }
    void gridColumns()
    {
        QCOMPARE(InspectorGridModel::columnsFor(100), 1);
        // The second column appears at exactly 248. Narrower widths still give one column and not
        // zero, as the 100 above shows.
        QCOMPARE(InspectorGridModel::columnsFor(247), 1);
        QCOMPARE(InspectorGridModel::columnsFor(248), 2);
        // Together with the next line this places the step to three columns above 324 and no later
        // than 384.
        QCOMPARE(InspectorGridModel::columnsFor(324), 2);
        QCOMPARE(InspectorGridModel::columnsFor(384), 3);
    }

    void tooltips_data()
    {
        QTest::addColumn<SessionResource>("resource");
        QTest::addColumn<QString>("text");
        const QString base = u"https://e.test/"_qs;
        // The base has 15 characters, so 65 more make 80, the longest address shown whole. The
        // address alone is counted, not the "URL · " in front of it.
        const QString url80 = base + QString(80 - base.size(), u'a');
        const QString url81 = url80 + u'b';
        QTest::newRow("80 characters whole")
                << res(u"a"_qs, Kind::link, Source::remoteURL, url80) << u"URL · "_qs + url80;
        // One character over the limit shortens the text to 77 characters and an ellipsis, 78 in
        // all.
        QTest::newRow("81 characters cut to 77")
                << res(u"a"_qs, Kind::link, Source::remoteURL, url81)
                << u"URL · "_qs + url81.left(77) + QChar(0x2026);
        // Characters as the user sees them: an emoji with a skin tone is one.
        const QString wide = base + QString(64, u'x') + QString::fromUtf8("👍🏽");
        // 15 + 64 + 1 makes 80 characters as seen, so nothing is cut. In UTF-16 the emoji and its
        // skin tone take four units and the string has 83, so a test on QString::size() would
        // shorten it and could split the emoji.
        QTest::newRow("grapheme clusters count once")
                << res(u"a"_qs, Kind::link, Source::remoteURL, wide) << u"URL · "_qs + wide;
        QTest::newRow("data URL") << res(u"d"_qs, Kind::image, Source::dataURL,
                                         u"data:image/png;base64,AA"_qs)
                                  << u"data · data:image/png;base64,AA"_qs;
        QTest::newRow("attachment")
                << res(u"t"_qs, Kind::image, Source::attachmentImage, u"file:///a.png"_qs)
                << u"Resources.Source.Attachment · file:///a.png"_qs;
        // A deliverable is labelled as a file; only an attachment source gets the attachment
        // label.
        QTest::newRow("deliverable")
                << res(u"f"_qs, Kind::file, Source::deliverable, u"file:///a.md"_qs)
                << u"Resources.Source.File · file:///a.md"_qs;
    }
    void tooltips()
    {
        QFETCH(SessionResource, resource);
        QFETCH(QString, text);
        QCOMPARE(ResourceCardPresentation::helpText(resource), text);
    }

    void menus_data()
    {
        QTest::addColumn<SessionResource>("resource");
        QTest::addColumn<QStringList>("entries");
        const SessionResource noName = res(u"f"_qs, Kind::file, Source::attachmentFile, QString());
        // "-" marks a divider, and the order matters since the card shows the entries as listed.
        QTest::newRow("remote image")
                << img(u"i"_qs) << QStringList {u"paste"_qs,        u"-"_qs, u"copy"_qs,
                                                u"openOriginal"_qs, u"-"_qs, u"jump"_qs};
        // Only the entry for opening the original is missing compared with the remote image; the
        // dividers stay where they were.
        QTest::newRow("data image: no open at the source")
                << res(u"d"_qs, Kind::image, Source::dataURL, u"data:image/png;base64,AA"_qs)
                << QStringList {u"paste"_qs, u"-"_qs, u"copy"_qs, u"-"_qs, u"jump"_qs};
        // Opening and showing need a local file, so both are left out and no empty group or
        // doubled divider remains.
        QTest::newRow("file without a path")
                << noName << QStringList {u"copy"_qs, u"-"_qs, u"jump"_qs};
        QTest::newRow("deliverable with a path")
                << res(u"f"_qs, Kind::file, Source::deliverable, QString(), u"/w/a.md"_qs)
                << QStringList {u"copy"_qs, u"open"_qs, u"show"_qs, u"-"_qs, u"jump"_qs};
    }
    void menus()
    {
        QFETCH(SessionResource, resource);
        QFETCH(QStringList, entries);
        QCOMPARE(ResourceCardPresentation::menuEntries(resource), entries);
        // The card's menu: the same entries, each titled but the dividers.
        const ResourceCardState card = ResourceCardPresentation::cardState(resource);
        QCOMPARE(card.menuActions, entries);
        // The sizes are compared first because the loop below reads both lists at the same index.
        QCOMPARE(card.menuTitles.size(), entries.size());
        // Works in both directions: a divider must have an empty title, and an entry that can be
        // chosen must not.
        for (qsizetype at = 0; at < entries.size(); ++at)
            QCOMPARE(card.menuTitles.at(at).isEmpty(), entries.at(at) == u"-");
    }
    void displayNames()
    {
        SessionResource r = res(u"f"_qs, Kind::file, Source::attachmentFile, QString());
        // An empty title counts as no title, and with no path either there is no name to offer, so
        // the result is absent rather than an empty string.
        r.title = QString();
        QCOMPARE(ResourceCardPresentation::displayName(r), std::nullopt);
        r.filePath = u"/w/r.md"_qs;
        // Without a title the name is the last part of the path; a title, once set below, takes
        // precedence over it.
        QCOMPARE(ResourceCardPresentation::displayName(r), u"r.md"_qs);
        r.title = u"Report"_qs;
        QCOMPARE(ResourceCardPresentation::displayName(r), u"Report"_qs);
        // The path is built from the home directory of whoever runs the test, and that prefix is
        // shortened to "~". The title set above has no effect on the path text.
        r.filePath = QDir::homePath() + u"/w/r.md"_qs;
        QCOMPARE(ResourceCardPresentation::pathText(r), u"~/w/r.md"_qs);
    }

    void overviewStatus()
    {
        TaskInspectorContext context;
        context.isDraft = true;
        // The failed state is set together with the draft flag to show that being a draft wins:
        // label, symbol and tint are all the draft's.
        context.state = TaskPresentationState::failed;
        InspectorOverview o = InspectorOverview::make(context, std::nullopt, QDateTime());
        QCOMPARE(o.status.label, u"TaskInspector.Draft"_qs);
        QCOMPARE(o.status.symbol, u"square.and.pencil"_qs);
        QCOMPARE(o.status.tint, design::ColorToken::vdTextSecondary);
        QCOMPARE(o.folderText, u"TaskInspector.NotSet"_qs);
        QCOMPARE(o.sessionText, u"TaskInspector.Draft"_qs);
        QVERIFY(!o.plan);
        // The state is still failed from above, so clearing the flag is all it takes for the
        // failure symbol to appear.
        context.isDraft = false;
        context.folder = u"/w"_qs;
        context.sessionID = u"S-1"_qs;
        o = InspectorOverview::make(context, std::nullopt, QDateTime());
        QCOMPARE(o.status.symbol, u"exclamationmark.triangle"_qs);
        QCOMPARE(o.folderText, u"/w"_qs);
        QCOMPARE(o.sessionText, u"S-1"_qs);
    }

    void overviewPlan()
    {
        DaemonWorkPlan plan;
        // This plain string alone makes the plan count as stopped; the second plan below uses
        // "active" and must not.
        plan.lifecycle = u"stopped"_qs;
        // Equal texts are two rows, told apart by their place.
        for (const auto &[content, status] :
             QList<std::pair<QString, QString>> {{u"Read"_qs, u"complete"_qs},
                                                 {u"Read"_qs, u"completed"_qs},
                                                 {u"Write"_qs, u"in_progress"_qs},
                                                 {u"Ship"_qs, u"Complete"_qs},
                                                 {u"Tell"_qs, QString()}})
            plan.steps.append({content, status});
        plan.updatedAt = u"2026-12-28T10:00:00Z"_qs;
        plan.explanation = u"Why"_qs;
        // The present time is handed in, so the relative text does not depend on the clock of the
        // machine running the test.
        const QDateTime now = QDateTime::fromString(u"2026-12-28T10:03:10Z"_qs, Qt::ISODate);
        InspectorOverview o = InspectorOverview::make({}, plan, now);
        QVERIFY(o.plan);
        using M = InspectorOverview::StepMark;
        QList<M> marks;
        QList<qsizetype> positions;
        for (const InspectorOverview::PlanStep &s : o.plan->steps) {
            marks.append(s.mark);
            positions.append(s.position);
        }
        // "complete" and "completed" both count as done. The comparison respects case, so
        // "Complete" falls through to not started, as does an empty status.
        QCOMPARE(
                marks,
                (QList<M> {M::complete, M::complete, M::inProgress, M::notStarted, M::notStarted}));
        // The two "Read" steps have the same text, so the position is what keeps them apart.
        QCOMPARE(positions, (QList<qsizetype> {0, 1, 2, 3, 4}));
        QVERIFY(o.plan->stopped);
        // Counts the marks and not the raw texts: two of the five steps are done, and the
        // capitalised one is not among them.
        QCOMPARE(o.plan->completed, 2);
        QCOMPARE(o.plan->total, 5);
        QCOMPARE(o.plan->stoppedText, u"WorkPlan.StoppedAfter"_qs);
        // From 10:00:00 to 10:03:10 is 190 seconds, three whole minutes; the ten seconds left over
        // are dropped.
        QCOMPARE(o.plan->updateText, u"3 minutes ago"_qs);
        QCOMPARE(o.plan->explanation, u"Why"_qs);

        // No steps, an active plan, a bad date: the block without lines.
        DaemonWorkPlan empty;
        empty.lifecycle = u"active"_qs;
        // Not a date that can be parsed; the update line must come out empty instead of showing
        // this text or a wrong age.
        empty.updatedAt = u"yesterday"_qs;
        o = InspectorOverview::make({}, empty, now);
        // An empty plan still yields a plan block. Only passing no plan at all, as
        // overviewStatus() does, leaves it out.
        QVERIFY(o.plan);
        QVERIFY(o.plan->steps.isEmpty());
        QVERIFY(!o.plan->stopped);
        QCOMPARE(o.plan->stoppedText, QString());
        QCOMPARE(o.plan->updateText, QString());
    }
};

QTEST_GUILESS_MAIN(TestResourcesInspector)
#include "tst_resources_inspector.moc"
