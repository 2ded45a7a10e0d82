// Pending attachments: the caps in their order with their messages, file
// thumbnails and their cancellation, the send payload with the temporary
// images, the restoring of sent records and the launch-time purge.

#include "app/shell/AppSetup.h"
#include "chat/composer/AttachmentPresentation.h"
#include "chat/composer/AttachmentState.h"
#include "chat/composer/TemporaryImages.h"

#include "support/QueuedWork.h"
#include "support/WaitTask.h"
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <qcorotimer.h>

using namespace vantor;
using Pending = AttachmentState::PendingAttachment;

namespace {

// Typed as qint64 so that products are worked out in 64 bits: 3072 * MiB is 3221225472, which does
// not fit a 32-bit int.
constexpr qint64 MiB = 1048576;

// Encodes a real, decodable picture of one colour, for the tests that need a thumbnail or compare
// stored bytes. The buffer writes straight into the returned array.
QByteArray pngBytes(int width = 400, int height = 300)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An inline image whose data really is `size` bytes long, so large sizes cost that much memory.
// The bytes are a run of 'x' and do not decode as a PNG.
Pending image(QString id = QStringLiteral("IMG"), qint64 size = 10)
{
    return {std::move(id),
            u"clipboard.png"_qs,
            u"image/png"_qs,
            size,
            QByteArray(int(size), 'x'),
            std::nullopt,
            Attachment::Kind::image,
            false};
}

// For a file reference, data holds the path in UTF-8 and not the contents. The size is simply
// stated, so the path need not exist and a large size costs nothing.
Pending fileRef(QString id, qint64 size, QString path = u"/tmp/report.pdf"_qs)
{
    return {std::move(id),
            QFileInfo(path).fileName(),
            u"application/pdf"_qs,
            size,
            path.toUtf8(),
            std::nullopt,
            Attachment::Kind::fileRef,
            false};
}

// `images` in-memory images and `files` file references.
QList<Pending> pendingOf(int images, int files, qint64 fileSize = 10)
{
    // Images come first, as I0, I1 and so on, then files as F0, F1, so ids stay distinct within
    // one list.
    QList<Pending> list;
    for (int i = 0; i < images; ++i)
        list.append(image(u"I"_qs + QString::number(i)));
    for (int i = 0; i < files; ++i)
        list.append(fileRef(u"F"_qs + QString::number(i), fileSize));
    return list;
}

// A thumbnailer the test finishes by hand. Its state is shared with the
// running thumbnails, which may outlive the test function that made them.
struct ManualThumbnailer
{
    struct State
    {
        int started = 0;
        bool release = false;
    };
    // Held by shared pointer: the test keeps one owner to set release and read started, and each
    // running coroutine keeps another in its frame.
    std::shared_ptr<State> state = std::make_shared<State>();

    AttachmentState::FileThumbnailer function()
    {
        // The coroutine is a function of its own: a coroutine lambda would
        // read its captures from the closure, which is gone once the caller's
        // copy of the function is.
        return [state = state](QUrl, double) { return waitForRelease(state); };
    }
    // Takes the pointer by value, so the state lives as long as the coroutine does. It counts the
    // start before the first wait, then looks at release every 5 ms through the event loop, which
    // lets the test go on meanwhile. The result is the fixed text "thumb", not a picture.
    static QCoro::Task<std::optional<QByteArray>> waitForRelease(std::shared_ptr<State> state)
    {
        ++state->started;
        while (!state->release) {
            QTimer timer;
            timer.start(5);
            co_await timer;
        }
        co_return QByteArray("thumb");
    }
};

} // namespace

class TestAttachmentState : public QObject
{
    Q_OBJECT

private:
    // Shared by all test functions of the class, so a file made by one is still there for the
    // next. makeFile with a used name empties the file and sets the new size, as happens with
    // big.pdf.
    QTemporaryDir m_dir;

    // A file of `size` bytes (sparse) named `name` in the test folder.
    QUrl makeFile(const QString &name, qint64 size = 1000)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // The QVERIFY macros leave a function with a bare return, which does not work in a helper
        // that returns a value, so a failure here ends the program.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qFatal("cannot make %s", qPrintable(path));
        return QUrl::fromLocalFile(path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The error texts are compared word for word below, so the language is fixed to English
        // before any of them is made.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_dir.isValid());
    }

    // Images: the image cap, then the size, then the entry cap.
    void addImageCaps_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("error");

        // The images and files columns are what is pending before the call. Nine images leave room
        // for a tenth.
        QTest::newRow("10th image") << 9 << 0 << qint64(10) << QString();
        QTest::newRow("11th image") << 10 << 0 << qint64(10) << u"Maximum 10 images per message"_qs;
        QTest::newRow("exactly 20 MiB") << 0 << 0 << 20 * MiB << QString();
        // 20 MiB is 20971520 bytes and still passes. One byte more is refused, though the message
        // rounds to one decimal and so reads 20.0 MB.
        QTest::newRow("one byte more")
                << 0 << 0 << 20 * MiB + 1
                << u"Image too large: 20.0 MB. Max 20 MB for inline paste."_qs;
        // Breaks two rules at once, and the message shows which is checked first: the image cap
        // wins over the size.
        QTest::newRow("11th and too large")
                << 10 << 0 << 20 * MiB + 1 << u"Maximum 10 images per message"_qs;
        // Nine images and eleven files make 20 entries while staying below the image cap, so the
        // refusal can come from the entry cap alone.
        QTest::newRow("20 entries")
                << 9 << 11 << qint64(10) << u"Maximum 20 attachments per message"_qs;
    }
    void addImageCaps()
    {
        QFETCH(int, images);
        QFETCH(int, files);
        QFETCH(qint64, bytes);
        QFETCH(QString, error);
        AttachmentState state;
        // The tester follows the model's signals and checks that rows are announced and counted
        // consistently, turning a breach into a test failure. It is declared after the state so
        // that it is destroyed before it.
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.setPending(pendingOf(images, files));
        const QList<Pending> before = state.pending();
        // These bytes do not decode as an image, which is no ground for refusal: the rows without
        // an error still expect the entry to be added.
        state.addImage(QByteArray(int(bytes), 'x'), u"clipboard.png"_qs, u"image/png"_qs);
        QCOMPARE(state.lastErrorText(), error);
        if (error.isEmpty()) {
            QCOMPARE(state.count(), before.size() + 1);
            const Pending &added = state.pending().last();
            QCOMPARE(added.byteSize, bytes);
            QCOMPARE(added.kind, Attachment::Kind::image);
            // 36 characters is the length of a UUID written with hyphens and without braces. The
            // next check asks for upper case.
            QCOMPARE(added.id.size(), 36);
            QCOMPARE(added.id, added.id.toUpper());
            QVERIFY(!added.isLoadingThumbnail);
        } else {
            QCOMPARE(state.pending(), before);
        }
    }

    // An image is added with a thumbnail at most 200 pixels long; bytes that
    // do not decode are added without one.
    void addImageThumbnail()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The longer side goes down to 200 and the shape is kept: 800 x 400 is divided by 4 and
        // gives 200 x 100.
        state.addImage(pngBytes(800, 400), u"shot.png"_qs, u"image/png"_qs);
        state.addImage("not an image", u"broken.png"_qs, u"image/png"_qs);
        QCOMPARE(state.count(), 2);
        const QImage thumbnail = QImage::fromData(*state.pending()[0].thumbnailData, "PNG");
        QCOMPARE(thumbnail.size(), QSize(200, 100));
        QVERIFY(!state.pending()[1].thumbnailData);
        QVERIFY(state.lastErrorText().isEmpty());
    }

    void addFileChecks_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("pendingFileSize");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");

        const QString none;
        // The capitals show that the extension is compared without regard to case: SHOT.PNG counts
        // as an image and meets the image cap, while the pdf in the next row passes with the same
        // ten images pending.
        QTest::newRow("png in capitals, 10 images")
                << 10 << 0 << qint64(10) << u"SHOT.PNG"_qs << qint64(100)
                << u"Maximum 10 images per message"_qs;
        QTest::newRow("pdf, 10 images")
                << 10 << 0 << qint64(10) << u"a.pdf"_qs << qint64(100) << none;
        QTest::newRow("20 entries") << 9 << 11 << qint64(10) << u"b.pdf"_qs << qint64(100)
                                    << u"Maximum 20 attachments per message"_qs;
        QTest::newRow("exactly 500 MiB")
                << 0 << 0 << qint64(0) << u"big.pdf"_qs << 500 * MiB << none;
        // The three rows of 500 MiB and one byte differ in the first word of the message, which
        // follows the kind of file: Document, File or Image. The extension is shown in lower case,
        // even for big.JPG.
        QTest::newRow("pdf one byte more")
                << 0 << 0 << qint64(0) << u"big.pdf"_qs << 500 * MiB + 1
                << u"Document too large: 500.0 MB. Max 500 MB for .pdf files."_qs;
        QTest::newRow("zip one byte more")
                << 0 << 0 << qint64(0) << u"big.zip"_qs << 500 * MiB + 1
                << u"File too large: 500.0 MB. Max 500 MB for .zip files."_qs;
        QTest::newRow("jpg one byte more")
                << 0 << 0 << qint64(0) << u"big.JPG"_qs << 500 * MiB + 1
                << u"Image too large: 500.0 MB. Max 500 MB for .jpg files."_qs;
        // No single file is over the limit here: 3 x 100 + 250 = 550 MiB, so the sum is what gets
        // refused. In the next row 2 x 125 + 250 is exactly 500 and passes.
        QTest::newRow("total over 500 MiB") << 0 << 3 << 100 * MiB << u"more.pdf"_qs << 250 * MiB
                                            << u"Total attachments too large (max 500 MB)"_qs;
        QTest::newRow("total exactly 500 MiB")
                << 0 << 2 << 125 * MiB << u"fits.pdf"_qs << 250 * MiB << none;
    }
    void addFileChecks()
    {
        QFETCH(int, images);
        QFETCH(int, files);
        QFETCH(qint64, pendingFileSize);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, error);
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // With the thumbnailer held back, the new entry is sure to be still loading when the
        // checks below look at it.
        ManualThumbnailer thumbnails;
        state.setFileThumbnailer(thumbnails.function());
        state.setPending(pendingOf(images, files, pendingFileSize));
        const QList<Pending> before = state.pending();
        state.addFile(makeFile(name, size));
        QCOMPARE(state.lastErrorText(), error);
        if (!error.isEmpty()) {
            QCOMPARE(state.pending(), before);
            // A refused file must not leave work behind: neither an entry nor a thumbnail task.
            QVERIFY(state.thumbnailTaskIds().isEmpty());
            return;
        }
        const Pending &added = state.pending().last();
        QCOMPARE(added.filename, name);
        QCOMPARE(added.byteSize, size);
        QCOMPARE(added.kind, Attachment::Kind::fileRef);
        // The entry points to the file by its path, so even a file of 500 MiB is not read into the
        // data.
        QCOMPARE(added.data, m_dir.filePath(name).toUtf8());
        QCOMPARE(added.mimeType, Attachment::mimeTypeForExtension(QFileInfo(name).suffix()));
        QVERIFY(added.isLoadingThumbnail);
        // Tasks are listed under the id of the entry they work for, which is how removing an entry
        // can find its task.
        QCOMPARE(state.thumbnailTaskIds(), QStringList {added.id});
        // Ends the polling of the thumbnail still in flight. The flag is in the shared state, so
        // it is seen even after this function has returned.
        thumbnails.state->release = true;
    }

    // Inline images count toward the total, folders count nothing.
    void totalCountsImagesNotFolders()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The image brings 300 MiB and the new file 201, together 501 and so over the limit. The
        // file would fit if inline data were left out of the sum.
        QList<Pending> list {image(u"A"_qs, 300 * MiB), fileRef(u"D"_qs, 0)};
        list[1].mimeType = u"inode/directory"_qs;
        state.setPending(list);
        state.addFile(makeFile(u"c.pdf"_qs, 201 * MiB));
        QCOMPARE(state.lastErrorText(), u"Total attachments too large (max 500 MB)"_qs);
    }

    // A folder is one entry whatever it holds; a missing path cannot be read.
    void foldersAndMissingFiles()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The folder is named like a picture and holds a file above the size limit. Neither may
        // matter: it has to come out as a directory of size 0, without a thumbnail or a task for
        // one.
        QDir(m_dir.path()).mkpath(u"folder.png"_qs);
        makeFile(u"folder.png/huge.bin"_qs, 600 * MiB);
        state.addFile(QUrl::fromLocalFile(m_dir.filePath(u"folder.png"_qs)));
        QCOMPARE(state.count(), 1);
        // A copy, so the checks do not depend on the list that the next addFile works on.
        const Pending folder = state.pending().first();
        QCOMPARE(folder.mimeType, u"inode/directory"_qs);
        QCOMPARE(folder.byteSize, 0);
        QCOMPARE(folder.kind, Attachment::Kind::fileRef);
        QVERIFY(!folder.thumbnailData);
        QVERIFY(!folder.isLoadingThumbnail);
        QVERIFY(state.thumbnailTaskIds().isEmpty());

        state.addFile(QUrl::fromLocalFile(m_dir.filePath(u"missing.pdf"_qs)));
        QCOMPARE(state.lastErrorText(), u"Cannot read file"_qs);
        QCOMPARE(state.count(), 1);
    }

    // Each call clears lastError first: a later success leaves none, and
    // once the entry cap is reached the cap message stays.
    void lastErrorIsTheLastCallsOutcome()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.addFile(QUrl::fromLocalFile(m_dir.filePath(u"missing.pdf"_qs)));
        QVERIFY(!state.lastErrorText().isEmpty());
        state.addImage(pngBytes(), u"clipboard.png"_qs, u"image/png"_qs);
        QVERIFY(state.lastErrorText().isEmpty());

        // Twenty files and no image, so the entry cap is what refuses both calls. The second call
        // clears the message and sets it again.
        state.setPending(pendingOf(0, 20));
        state.addImage(pngBytes(), u"clipboard.png"_qs, u"image/png"_qs);
        state.addImage(pngBytes(), u"clipboard.png"_qs, u"image/png"_qs);
        QCOMPARE(state.lastErrorText(), u"Maximum 20 attachments per message"_qs);
        // Emptying the list is not an attempt to add, so it leaves the last message in place.
        state.removeAll();
        QCOMPARE(state.lastErrorText(), u"Maximum 20 attachments per message"_qs);
        QVERIFY(state.isEmpty());
    }

    // A file's thumbnail arrives later (or at once, when the worker is done
    // before the call returns: a busy machine's luck, not checked); removing
    // the entry while it loads cancels the task and a late result changes
    // nothing.
    void fileThumbnails()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This first half uses the thumbnailer the state comes with; the manual one is set only
        // afterwards. 600 x 300 is scaled to 200 x 100.
        QImage picture(600, 300, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_dir.filePath(u"wide.png"_qs);
        QVERIFY(picture.save(path));
        state.addFile(QUrl::fromLocalFile(path));
        // Runs the event loop until the flag drops, for 20 seconds at most, since the result is
        // delivered while the loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(!state.pending().first().isLoadingThumbnail, 20000);
        QCOMPARE(QImage::fromData(*state.pending().first().thumbnailData).size(), QSize(200, 100));
        QVERIFY(state.thumbnailTaskIds().isEmpty());

        ManualThumbnailer manual;
        state.setFileThumbnailer(manual.function());
        state.addFile(makeFile(u"late.pdf"_qs));
        const QString id = state.pending().last().id;
        // Held by the thumbnailer: loading until it answers.
        QVERIFY(state.pending().last().isLoadingThumbnail);
        // Waits until the thumbnailer has really been entered. Without this the removal could come
        // before the work began, and the case of a result arriving late would not be reached.
        QTRY_COMPARE_WITH_TIMEOUT(manual.state->started, 1, 20000);
        state.remove(id);
        // The task is off the list as soon as the entry is removed, while the thumbnailer is still
        // held back.
        QVERIFY(state.thumbnailTaskIds().isEmpty());
        const QList<Pending> after = state.pending();
        // Released only after the removal and the snapshot, so an answer that still came through
        // would show as a difference from `after`.
        manual.state->release = true;
        test::runQueuedWork();
        QCOMPARE(state.pending(), after);
    }

    // The rows the chips draw follow the list, row by row.
    void listModelRows()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies count signals over the whole function, so each count below is a running total
        // and shows whether setPending changes single rows or more than it needs to.
        QSignalSpy inserted(&state, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&state, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&state, &QAbstractItemModel::dataChanged);
        state.setPending({fileRef(u"A"_qs, 1536, u"/x/notes.PDF"_qs)});
        // Entry A is unchanged and only B is new, so this adds one insertion to the one from the
        // empty list: two in all. Inserting A anew would make it three.
        state.setPending({fileRef(u"A"_qs, 1536, u"/x/notes.PDF"_qs), image(u"B"_qs)});
        QCOMPARE(inserted.count(), 2);
        QList<Pending> next = state.pending();
        // Same ids in the same order with one differing field: this has to arrive as a single
        // dataChanged, not as a removal and an insertion.
        next[1].thumbnailData = pngBytes(10, 10);
        state.setPending(next);
        QCOMPARE(changed.count(), 1);
        state.remove(u"A"_qs);
        QCOMPARE(removed.count(), 1);
        // Puts A in the place of B, so row 0 is a file reference again. Its 1536 bytes are 1.5 x
        // 1024 and read 1.5 KB, and without a thumbnail its image source is empty.
        state.setPending({fileRef(u"A"_qs, 1536, u"/x/notes.PDF"_qs)});
        QCOMPARE(state.rowCount(), 1);
        const QModelIndex row = state.index(0);
        QCOMPARE(row.data(AttachmentState::SubtitleRole).toString(), u"PDF · 1.5 KB"_qs);
        QCOMPARE(row.data(AttachmentState::FileKindSymbolRole).toString(), u"doc.richtext"_qs);
        QCOMPARE(row.data(AttachmentState::ThumbnailSourceRole).toString(), QString());
    }

    void sendPayload()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QByteArray png = pngBytes(40, 20);
        // The two images have the same bytes but differ in name: "photo" has no period, which
        // matters for the extension of the stored file below.
        state.addImage(png, u"clipboard.png"_qs, u"image/png"_qs);
        state.addImage(png, u"photo"_qs, u"image/png"_qs);
        state.setPending(state.pending()
                         + QList<Pending> {fileRef(u"FOLDER"_qs, 0, u"/home/me/Project"_qs)});
        const auto payload = state.makeSendPayload(u"Look"_qs);
        // Making the payload does not empty the list. The checks below need that too, as they read
        // the ids and thumbnails from state.pending().
        QCOMPARE(state.count(), 3);

        // Compared as JSON values, so the order of keys within a block does not matter but the
        // order of blocks does: the text first, then the entries as they stand in the list.
        // QString::arg fills both %1 places with the same base64 text.
        QJsonArray blocks;
        for (const ContentBlockPayload &block : payload.contentBlocks)
            blocks.append(block.toJson());
        const QJsonArray expected =
                QJsonDocument::fromJson(
                        u"[{\"type\":\"text\",\"text\":\"Look\"},"
                        u"{\"type\":\"image\",\"source\":{\"type\":\"base64\",\"media_type\":"
                        u"\"image/png\","
                        u"\"data\":\"%1\"}},"
                        u"{\"type\":\"image\",\"source\":{\"type\":\"base64\",\"media_type\":"
                        u"\"image/png\","
                        u"\"data\":\"%1\"}},"
                        u"{\"type\":\"file_ref\",\"file_path\":\"/home/me/Project\",\"filename\":"
                        u"\"Project\",\"byte_size\":0}]"_qs.arg(QString::fromLatin1(png.toBase64()))
                                .toUtf8())
                        .array();
        QCOMPARE(blocks, expected);

        QCOMPARE(payload.attachments.size(), 3);
        const QString folder = TemporaryImages::folderPath();
        const Attachment &first = payload.attachments[0];
        // A stored image is named by the id of its entry and not by its file name, so two pasted
        // images called clipboard.png do not collide. A name without a period serves as the
        // extension itself, hence ".photo".
        QCOMPARE(*first.filePath, folder + u'/' + state.pending()[0].id + u".png");
        QCOMPARE(*payload.attachments[1].filePath,
                 folder + u'/' + state.pending()[1].id + u".photo");
        // The pending entry holds the thumbnail as raw bytes, the sent record as base64 text.
        QCOMPARE(*first.thumbnailData,
                 QString::fromLatin1(state.pending()[0].thumbnailData->toBase64()));
        // The file holds the original bytes unchanged, not the thumbnail and not a new encoding.
        QFile written(*first.filePath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), png);
        // Mode 600 for the file and 700 for its folder: other accounts can neither read the images
        // nor list them. Qt reports the rights of the owner and those of the current user
        // separately, and here they are the same, so both sets appear.
        QCOMPARE(written.permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                         | QFileDevice::WriteUser);
        QCOMPARE(QFileInfo(folder).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                         | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        // A file reference keeps the path it came with; nothing is copied into the temporary
        // folder for it.
        QCOMPARE(payload.attachments[2].filePath, u"/home/me/Project"_qs);
        QVERIFY(!payload.attachments[2].thumbnailData);

        // Empty text: no text block; text alone: only the text block.
        QCOMPARE(state.makeSendPayload(QString()).contentBlocks.size(), 3);
        AttachmentState empty;
        const auto textOnly = empty.makeSendPayload(u"hi"_qs);
        QCOMPARE(textOnly.contentBlocks, {ContentBlockPayload::text(u"hi"_qs)});
        QVERIFY(textOnly.attachments.isEmpty());
    }

    // The name of a stored image never leaves the folder.
    void storedImageNames_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("extension");
        QTest::newRow("plain") << u"clipboard.png"_qs << u"image/png"_qs << u"png"_qs;
        QTest::newRow("no period") << u"photo"_qs << u"image/png"_qs << u"photo"_qs;
        QTest::newRow("path in the name") << u"../../x/evil.jpg"_qs << u"image/png"_qs << u"jpg"_qs;
        // The last period belongs to "..", and what follows it is "/c". The expected "c" is the
        // last part of the path, which has no period and is taken whole, as with "photo".
        QTest::newRow("slash after the period") << u"a.b/../../c"_qs << u"image/jpeg"_qs << u"c"_qs;
        // An extension with spaces is not used, and the MIME type decides instead: image/webp
        // gives webp. The next row has eleven letters after the period and a type that names no
        // image, which leaves png.
        QTest::newRow("odd characters") << u"shot.p n g"_qs << u"image/webp"_qs << u"webp"_qs;
        QTest::newRow("too long") << u"x.abcdefghijk"_qs << u"application/x-none"_qs << u"png"_qs;
        QTest::newRow("empty") << QString() << QString() << u"png"_qs;
    }
    void storedImageNames()
    {
        QFETCH(QString, filename);
        QFETCH(QString, mimeType);
        QFETCH(QString, extension);
        QCOMPARE(TemporaryImages::safeExtension(filename, mimeType), extension);
        // The id is hostile here as well: it tries to climb two folders up. The write has to
        // succeed and still land directly in the temporary folder.
        const auto path = TemporaryImages::write("x", u"../../escape"_qs, extension);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).absolutePath(), TemporaryImages::folderPath());
        QVERIFY(path->endsWith(u'.' + extension));
    }

    // Links are never followed: one at a file's place is replaced, and a
    // folder that is a link is not written into.
    void storedImagesFollowNoLinks()
    {
        const QString outside = m_dir.filePath(u"outside.txt"_qs);
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep");
        target.close();
        const QString folder = TemporaryImages::folderPath();
        // Makes the folder in case no image has been written yet, as the link below has to be
        // placed in it.
        QDir().mkpath(folder);
        // The link stands exactly where write puts the id LINKED with the extension png. Following
        // it would overwrite outside.txt, so that file must still read "keep" afterwards.
        QVERIFY(QFile::link(outside, folder + u"/LINKED.png"_qs));
        const auto written = TemporaryImages::write("new", u"LINKED"_qs, u"png"_qs);
        QVERIFY(written);
        QVERIFY(!QFileInfo(*written).isSymLink());
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("keep"));
        target.close();

        // Now the folder itself becomes a link to the test folder. Writing has to give nothing.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(m_dir.path(), folder));
        QVERIFY(!TemporaryImages::write("x", u"ANY"_qs, u"png"_qs));
        // Seen from a year ahead, every file in the test folder is past the age limit, so a purge
        // that went through the link would delete some. It has to count 0.
        QCOMPARE(TemporaryImages::purgeStale(QDateTime::currentDateTime().addYears(1)), 0);
        QVERIFY(QFile::exists(outside));
        // Removes the link and not what it points to, so that later functions can have a real
        // folder at this place.
        QVERIFY(QFile::remove(folder));
    }

    // Records put back into a composer: at most 20 entries, the last ones of
    // the incoming batch dropped and counted.
    void appendAttachments_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("incoming");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        // 18 + 5 is 23, three above the cap of 20. In the next row 15 + 5 fills the list exactly
        // and leaves no message.
        QTest::newRow("5 onto 18")
                << 18 << 5 << 20 << u"Dropped 3 attachment(s) — message cap reached"_qs;
        QTest::newRow("5 onto 15") << 15 << 5 << 20 << QString();
        QTest::newRow("nothing usable") << 3 << 0 << 3 << QString();
    }
    void appendAttachments()
    {
        QFETCH(int, pending);
        QFETCH(int, incoming);
        QFETCH(int, count);
        QFETCH(QString, error);
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.setPending(pendingOf(0, pending));
        QList<Attachment> records;
        for (int i = 0; i < incoming; ++i)
            records.append({u"R"_qs + QString::number(i), Attachment::Kind::fileRef, u"r.pdf"_qs,
                            u"application/pdf"_qs, 5, u"/r.pdf"_qs, std::nullopt});
        // A file record without a path is left out silently.
        records.append({u"NOPATH"_qs, Attachment::Kind::fileRef, u"n.pdf"_qs, u"application/pdf"_qs,
                        5, std::nullopt, std::nullopt});
        test::wait(state.appendAttachments(records));
        QCOMPARE(state.count(), count);
        QCOMPARE(state.lastErrorText(), error);
        if (incoming > 0)
            QCOMPARE(state.pending()[pending].id, u"R0"_qs);
    }

    // Several appends in flight at once never take the list past 20.
    void overlappingAppendsStayWithinTheCap()
    {
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Takes the highest count seen at any pendingChanged, so a list that went past 20 and was
        // cut back later would still be noticed.
        int most = 0;
        connect(&state, &AttachmentState::pendingChanged, &state,
                [&] { most = std::max(most, state.count()); });
        // All six appends are started before the first is waited for: a QCoro task runs at once up
        // to its first suspension. Waiting inside the first loop would make them run one after
        // another.
        std::vector<QCoro::Task<>> tasks;
        for (int batch = 0; batch < 6; ++batch) {
            QList<Attachment> records;
            // Six batches of seven make 42 records, more than twice the cap. With batch * 10 + i
            // the ids run 0 to 6, 10 to 16 and up to 56, without a repeat.
            for (int i = 0; i < 7; ++i)
                records.append({QString::number(batch * 10 + i), Attachment::Kind::fileRef,
                                u"r.pdf"_qs, u"application/pdf"_qs, 5, u"/r.pdf"_qs, std::nullopt});
            tasks.push_back(state.appendAttachments(records));
        }
        for (auto &task : tasks)
            test::wait(std::move(task));
        QCOMPARE(state.count(), 20);
        QCOMPARE(most, 20);
    }

    void restoredRecords()
    {
        const QByteArray thumb = pngBytes(20, 10);
        const QString thumbText = QString::fromLatin1(thumb.toBase64());
        const QString stored = m_dir.filePath(u"stored.png"_qs);
        QFile file(stored);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes());
        file.close();
        // The record disagrees with the file on purpose: it says image/jpeg and 99 bytes for a PNG
        // of another size. The checks below can thus tell that type and size are taken from the
        // record and the data from the file.
        const Attachment present {
                u"A"_qs,  Attachment::Kind::image, u"shot.png"_qs, u"image/jpeg"_qs, 99, stored,
                thumbText};

        auto entry = AttachmentState::restoredPendingAttachment(present);
        QVERIFY(entry);
        QCOMPARE(entry->data, pngBytes());
        QCOMPARE(entry->mimeType, u"image/jpeg"_qs);
        QCOMPARE(entry->byteSize, 99);
        QCOMPARE(entry->thumbnailData, thumb);

        // The stored file is gone, too large or a link: the thumbnail stands in.
        const QString big =
                makeFile(u"big.png"_qs, TemporaryImages::maximumStoredImageBytes + 1).toLocalFile();
        // Points to a file that restores well under its own path, so being a link is the one
        // reason to refuse it.
        const QString link = m_dir.filePath(u"link.png"_qs);
        QVERIFY(QFile::link(stored, link));
        for (const QString &path : {m_dir.filePath(u"gone.png"_qs), big, link}) {
            Attachment record = present;
            record.filePath = path;
            entry = AttachmentState::restoredPendingAttachment(record);
            QVERIFY2(entry, qPrintable(path));
            QCOMPARE(entry->data, thumb);
            QCOMPARE(entry->thumbnailData, thumb);
            // With the thumbnail in place of the image, type and size have to describe the
            // thumbnail: the jpeg and the 99 bytes of the record would no longer match the data.
            QCOMPARE(entry->mimeType, u"image/png"_qs);
            QCOMPARE(entry->byteSize, thumb.size());
            // With neither a usable file nor a thumbnail that decodes, there is nothing to restore
            // and no entry comes back.
            record.thumbnailData = u"***not base64***"_qs;
            QVERIFY(!AttachmentState::restoredPendingAttachment(record));
        }

        // restoreAttachments replaces the list without a cap or a message.
        AttachmentState state;
        const QAbstractItemModelTester tester(
                &state, QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.setPending(pendingOf(2, 0));
        // The two entries from before are gone and all 25 records are in, above both the cap of 10
        // images and that of 20 entries. They even share one id, and none is dropped for it.
        test::wait(state.restoreAttachments(QList<Attachment>(25, present)));
        QCOMPARE(state.count(), 25);
        QVERIFY(state.lastErrorText().isEmpty());
    }

    void byteSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // A negative count is below 1024 and stays in plain bytes.
        QTest::newRow("negative") << qint64(-5) << u"-5 B"_qs;
        QTest::newRow("0") << qint64(0) << u"0 B"_qs;
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_qs;
        QTest::newRow("1024") << qint64(1024) << u"1.0 KB"_qs;
        QTest::newRow("1536") << qint64(1536) << u"1.5 KB"_qs;
        // The unit is chosen from the byte count before rounding: 1048575 is one short of a
        // megabyte, so it stays in KB, and 1023.999 rounds to 1024.0.
        QTest::newRow("1048575") << qint64(1048575) << u"1024.0 KB"_qs;
        QTest::newRow("1048576") << qint64(1048576) << u"1.0 MB"_qs;
        // MB is the largest unit, so 3 GiB reads 3072.0 MB.
        QTest::newRow("3 GiB") << 3072 * MiB << u"3072.0 MB"_qs;
    }
    void byteSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // A locale with a decimal comma changes nothing.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(AttachmentPresentation::formatByteSize(bytes), text);
        QLocale::setDefault(QLocale::c());
    }

    // Files older than a week go at launch; younger ones and the folder stay.
    void purgeOfStaleImages()
    {
        // Starts from an empty folder: an image left by an earlier function would already be past
        // the limit at the first time tried below, and the count would not be 0.
        QDir(TemporaryImages::folderPath()).removeRecursively();
        const auto young = TemporaryImages::write("a", u"YOUNG"_qs, u"png"_qs);
        QVERIFY(young);
        QFileInfo info(*young);
        // Some file systems do not report when a file was created; the time of its last change
        // then stands in.
        QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        // The current time is passed in, so a week can go by without waiting. At exactly the
        // maximum age the file stays, and one second later it goes.
        QCOMPARE(TemporaryImages::purgeStale(created.addSecs(TemporaryImages::maximumAgeSeconds)),
                 0);
        QVERIFY(QFile::exists(*young));
        QVERIFY(TemporaryImages::purgeStale(created.addSecs(TemporaryImages::maximumAgeSeconds + 1))
                >= 1);
        QVERIFY(!QFile::exists(*young));
        QVERIFY(QFileInfo(TemporaryImages::folderPath()).isDir());
    }
};

QTEST_MAIN(TestAttachmentState)
#include "tst_attachment_state.moc"
