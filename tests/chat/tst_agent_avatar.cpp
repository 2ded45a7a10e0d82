/*
 * Checks the rules that turn an agent's names and avatar reference into a face, with no window and
 * no network. A reference is first read as a web image address or as a heart index; when it gives
 * no image, a generated style supplies two colours and a monogram. The colours come from a palette
 * entry, chosen by the heart index or by a stable index of the agent's seed name. The tests hold
 * no shared state and can run in any order.
 */
#include "chat/model/AgentAvatar.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/HeartMark.h"

#include <QTest>

using namespace vantor;
using design::AgentAvatarPalette;
using AgentItem = DaemonChatViewModelTypes::AgentItem;

namespace {

// Takes the three names separately, because the seed name and the monogram depend on which of them
// are blank.
AgentItem agent(const QString &id, const QString &name, const QString &displayName)
{
    AgentItem item;
    item.id = id;
    item.name = name;
    item.displayName = displayName;
    return item;
}

} // namespace

class TestAgentAvatar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each reference: the image address it yields (empty for none) and the
    // heart index (-99 for none).
    void references_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<qint64>("heart");
        // Outside the indices used in the rows, so it can stand for "no heart"; -1 could not,
        // since it is a valid index here.
        const qint64 none = -99;
        // Only white space counts as no reference at all.
        QTest::newRow("blank") << "  \n"
                               << "" << none;
        QTest::newRow("image with spaces") << " https://cdn.example/Faces/A.png\n"
                                           << "https://cdn.example/Faces/A.png" << none;
        // The scheme comes back in lower case while the path keeps its capitals, since paths are
        // case sensitive.
        QTest::newRow("capital scheme") << "HTTP://cdn.example/Faces/B.png"
                                        << "http://cdn.example/Faces/B.png" << none;
        QTest::newRow("heart 3") << "vantor-heart://3"
                                 << "" << qint64(3);
        QTest::newRow("heart 15") << "vantor-heart://15"
                                  << "" << qint64(15);
        QTest::newRow("heart -1") << "vantor-heart://-1"
                                  << "" << qint64(-1);
        // The index is the part between the slashes and the path. A plus sign is accepted, and the
        // path, query and fragment are ignored.
        QTest::newRow("heart +4 with a path") << " vantor-heart://+4/x?y#z"
                                              << "" << qint64(4);
        // Unlike the web schemes, the heart scheme must be in lower case.
        QTest::newRow("heart in capitals") << "VANTOR-HEART://3"
                                           << "" << none;
        QTest::newRow("heart without host") << "vantor-heart://"
                                            << "" << none;
        QTest::newRow("heart without slashes") << "vantor-heart:3"
                                               << "" << none;
        // The whole part must be a number; a leading digit is not enough.
        QTest::newRow("heart 4x") << "vantor-heart://4x"
                                  << "" << none;
        QTest::newRow("heart lone sign") << "vantor-heart://-"
                                         << "" << none;
        // The number is larger than a qint64 can hold (about 9.2e18), so it gives no index instead
        // of a wrapped one.
        QTest::newRow("heart overflow") << "vantor-heart://12345678901234567890"
                                        << "" << none;
        QTest::newRow("preset") << "a-07"
                                << "" << none;
        QTest::newRow("preset with spaces") << " a-07 "
                                            << "" << none;
        QTest::newRow("preset in capitals") << "A-07"
                                            << "" << none;
        // Only http and https addresses give an image; other schemes fall back to the generated
        // face.
        QTest::newRow("ftp") << "ftp://files.example/a.png"
                             << "" << none;
        QTest::newRow("file") << "file:///tmp/a.png"
                              << "" << none;
        QTest::newRow("data") << "data:image/png;base64,AAAA"
                              << "" << none;
        QTest::newRow("bare file name") << "face.png"
                                        << "" << none;
    }

    void references()
    {
        QFETCH(QString, reference);
        QFETCH(QString, remote);
        QFETCH(qint64, heart);
        const std::optional<QUrl> url = agentAvatarRemoteURL(reference);
        // No URL is mapped to an empty string, so one column covers both outcomes.
        QCOMPARE(url ? url->toString() : QString(), remote);
        QCOMPARE(agentHeartAvatarIndex(reference).value_or(-99), heart);
        QVERIFY(!agentAvatarRemoteURL(std::nullopt));
        QVERIFY(!agentHeartAvatarIndex(std::nullopt));
    }

    void seedNames()
    {
        // The arguments are tried in order, and the first that is not blank is returned trimmed.
        QCOMPARE(agentAvatarSeedName(u" writer "_qs, u"w1"_qs, u"W"_qs), u"writer"_qs);
        QCOMPARE(agentAvatarSeedName(QString(), u"researcher"_qs, QString()), u"researcher"_qs);
        QCOMPARE(agentAvatarSeedName(u" "_qs, u"\n"_qs, u"Dee"_qs), u"Dee"_qs);
        // With all of them blank, the last one comes back as it is, spaces included.
        QCOMPARE(agentAvatarSeedName(QString(), QString(), u"  "_qs), u"  "_qs);
    }

    void generatedStyles()
    {
        const AgentGeneratedAvatarStyle heart {design::HeartMarkShape::brandGlow(),
                                               design::HeartMarkShape::brandContainerTint(),
                                               QString()};
        // An agent with neither id nor name gets the brand heart without a monogram, even though
        // its reference names heart 3.
        QCOMPARE(agentGeneratedAvatarStyle(agent(QString(), QString(), u"Default"_qs),
                                           u"vantor-heart://3"_qs),
                 heart);

        // With no name and no display name, the id gives both the colour seed and the monogram.
        const AgentGeneratedAvatarStyle researcher =
                agentGeneratedAvatarStyle(agent(u"researcher"_qs, QString(), QString()), {});
        const auto seeded =
                AgentAvatarPalette::pairAtIndex(AgentAvatarPalette::stableIndex(u"researcher"_qs));
        QCOMPARE(researcher,
                 (AgentGeneratedAvatarStyle {seeded.bottom, seeded.containerTint, u"r"_qs}));

        // Leading spaces are skipped before the first character is taken.
        QCOMPARE(agentGeneratedAvatarStyle(agent(u"b"_qs, u"b"_qs, u"  bob"_qs), {}).monogram,
                 u"b"_qs);

        const QString elodie = QString::fromUtf8("\xC3\x89lodie");
        const AgentGeneratedAvatarStyle writer =
                agentGeneratedAvatarStyle(agent(u"w"_qs, u"Writer"_qs, elodie), u"a-07"_qs);
        // The monogram comes from the display name and keeps its capital, accent included.
        QCOMPARE(writer.monogram, elodie.left(1));
        // The colours come from the name, not from the display name. "Writer" lands on the entry
        // of "writer", and the preset reference does not change it.
        QCOMPARE(writer.iconColor,
                 AgentAvatarPalette::pairAtIndex(AgentAvatarPalette::stableIndex(u"writer"_qs))
                         .bottom);

        // A heart reference picks the entry; 15 wraps to 3, -1 to 11.
        const AgentItem coder = agent(u"coder"_qs, u"coder"_qs, QString());
        // The palette has 12 entries: 15 - 12 = 3, and -1 counts back from the end to 11.
        QCOMPARE(agentGeneratedAvatarStyle(coder, u"vantor-heart://15"_qs).iconColor,
                 AgentAvatarPalette::all().at(3).bottom);
        QCOMPARE(agentGeneratedAvatarStyle(coder, u"vantor-heart://-1"_qs).containerColor,
                 AgentAvatarPalette::all().at(11).containerTint);
        // An emoji stays one character.
        const QString robot = QString::fromUtf8("\xF0\x9F\xA4\x96 bot");
        // The emoji is a surrogate pair, two QChars in a QString, so cutting after one would leave
        // half a character.
        QCOMPARE(agentGeneratedAvatarStyle(agent(u"x"_qs, u"x"_qs, robot), {}).monogram,
                 robot.left(2));
    }

    void blush()
    {
        QCOMPARE(agentBlush(), QColor::fromRgbF(1.0f, 0.70f, 0.78f, 1.0f));
        QCOMPARE(agentBlush().alphaF(), 1.0f);
    }
};

// QColor needs no GUI application, so the test also runs where there is no display.
QTEST_GUILESS_MAIN(TestAgentAvatar)
#include "tst_agent_avatar.moc"
