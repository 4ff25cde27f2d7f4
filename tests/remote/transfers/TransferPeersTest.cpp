/*
 * Checks the saved list of paired computers through its file: what is written, what loads again,
 * and what becomes of a file that cannot be used. Each test works in a temporary home, and each
 * call goes through a newly made store, so the checks see what was saved and not what an object
 * still holds.
 */
#include "platform/store/AppFolders.h"
#include "remote/transfers/TransferPeers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Store = DirectTransfer::TransferPeers;

using Saved = Store::Saved;

const QByteArray kAnn(32, 'a');
const QByteArray kBen(32, 'b');

// The suite is named for the type it tests.
class TransferPeers : public TempHomeTest {
protected:
    // Made anew each time, so a table row's own home is the one it uses.
    static Store peers() { return Store(Store::defaultPath()); }

    QByteArray contents() const
    {
        QFile file(peers().path());
        // A fatal assertion cannot be used in a function that returns a value, so a failed open is
        // recorded and the read goes on.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void write(const QByteArray& bytes) const
    {
        // Opening a file for writing does not create its folder, and a new home may not have one
        // yet.
        QDir().mkpath(AppFolders::applicationData());
        QFile file(peers().path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList setAside() const
    {
        // The pattern leaves the end of the name open, so callers count the matches or take the
        // first.
        return QDir(AppFolders::applicationData()).entryList({"transfer-peers.json.bad-*"}, QDir::Files);
    }
};

TEST_F(TransferPeers, NoFileIsAnEmptyListAndForgettingWritesAnEmptyArray)
{
    EXPECT_TRUE(peers().load().isEmpty());
    EXPECT_FALSE(peers().contains(kAnn));
    // Forgetting an unknown id on a missing file still writes, which is why the file exists
    // afterwards.
    peers().forget(kAnn);
    EXPECT_EQ(contents(), "[]");
}

TEST_F(TransferPeers, RememberedPeersAreKeptInOrderAsCompactJson)
{
    // The fractions .125 and .5 are exact in binary, so the loaded times can be compared for
    // equality.
    peers().remember("Ann's desk", kAnn, 1'700'000'000.125);
    peers().remember("Ben", kBen, 1'700'000'001.5);
    EXPECT_EQ(peers().load(), (QList<Saved>{{"Ann's desk", kAnn, 1'700'000'000.125}, {"Ben", kBen, 1'700'000'001.5}}));
    EXPECT_TRUE(peers().contains(kAnn));
    EXPECT_FALSE(peers().contains(QByteArray(32, 'c')));
    const QByteArray text = contents();
    EXPECT_FALSE(text.contains('\n'));
    const QJsonObject first = QJsonDocument::fromJson(text).array().first().toObject();
    // QJsonObject returns its keys sorted, so this checks which keys there are, not their order in
    // the file.
    EXPECT_EQ(first.keys(), (QStringList{"added", "id", "name"}));
    EXPECT_EQ(first.value("id").toString(), QString::fromLatin1(kAnn.toBase64()));
    // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes make 11 groups, so
    // 44.
    EXPECT_EQ(first.value("id").toString().size(), 44);
}

TEST_F(TransferPeers, RememberingAKnownIdLeavesOneEntryWithTheNewNameAndTimeAtTheEnd)
{
    peers().remember("Ann", kAnn, 1);
    peers().remember("Ben", kBen, 2);
    peers().remember("Ann again", kAnn, 3.75);
    EXPECT_EQ(peers().load(), (QList<Saved>{{"Ben", kBen, 2}, {"Ann again", kAnn, 3.75}}));
    peers().forget(kBen);
    EXPECT_EQ(peers().load(), (QList<Saved>{{"Ann again", kAnn, 3.75}}));
}

TEST_F(TransferPeers, FilesThatHoldNoUsableListReadAsEmpty)
{
    const QByteArray ann = kAnn.toBase64();
    // One bad element voids the whole list: in the third row the first entry is complete, yet it
    // is not loaded either.
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"not JSON", "[{\"name\":"},
        {"not an array", "{\"name\":\"Ann\",\"id\":\"" + ann + "\",\"added\":1}"},
        {"an element without added",
         "[{\"name\":\"Ann\",\"id\":\"" + ann + "\",\"added\":1},{\"name\":\"Ben\",\"id\":\"" + ann + "\"}]"},
        {"a name that is a number", "[{\"name\":7,\"id\":\"" + ann + "\",\"added\":1}]"},
        {"an id that is not Base64", "[{\"name\":\"Ann\",\"id\":\"#not base64#\",\"added\":1}]"},
        {"added as text", "[{\"name\":\"Ann\",\"id\":\"" + ann + "\",\"added\":\"1\"}]"},
        {"an element that is no object", "[1]"},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        // A new home for each row keeps one row's file from reaching the next.
        const TempHome home;
        write(tried.text);
        EXPECT_TRUE(peers().load().isEmpty());
        EXPECT_FALSE(peers().contains(kAnn));
    }
}

TEST_F(TransferPeers, ADamagedFileIsSetAsideBeforeTheNextWriteReplacesIt)
{
    for (const QByteArray& damaged : {QByteArray("[{\"name\":\"Ann\",\"id\":\"AAAA\"}]"), QByteArray("not json")}) {
        SCOPED_TRACE(damaged.toStdString());
        const TempHome home;
        write(damaged);
        // The damaged list reads as empty, so this write would wipe out the old bytes if they were
        // not moved aside first.
        peers().remember("Ben", kBen, 2);
        ASSERT_EQ(setAside().size(), 1);
        QFile kept(AppFolders::dataFile(setAside().first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
        EXPECT_EQ(peers().load(), (QList<Saved>{{"Ben", kBen, 2}}));
    }
}

TEST_F(TransferPeers, UnknownKeysAreIgnoredAndOtherIdLengthsLoadButNeverMatch)
{
    const QByteArray shortId(20, 's');
    write("[{\"added\":0.5,\"colour\":\"red\",\"id\":\"" + shortId.toBase64() + "\",\"name\":\"Odd\"}]");
    EXPECT_EQ(peers().load(), (QList<Saved>{{"Odd", shortId, 0.5}}));
    // These are 32 bytes that begin with the 20 saved ones, so a comparison of the shared
    // beginning alone would match wrongly.
    EXPECT_FALSE(peers().contains(shortId + QByteArray(12, 's')));
    EXPECT_FALSE(peers().contains(QByteArray(32, 's')));
}

} // namespace
} // namespace tarnwick::test
