/*
 * Exercises installing, resuming, refusing and removing semantic search models against real files
 * in a temporary home and HTTP servers on the loopback address. One fixture seeds a vector index
 * to see what a removal takes with it. The other two build a manifest from a tiny model, computing
 * sizes and digests from the very bytes their hub serves, then run an installer until it stops.
 * Tests change the manifest, the hub's answers or the files on disk before a run, so the order is
 * arrange, install, wait, then inspect status, files and request counts.
 */
#include "search/semantic/SemanticInstaller.h"

#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMirror.h"
#include "search/semantic/SemanticModelDigests.h"
#include "search/semantic/SemanticModelFolder.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"
#include "support/LoopbackHttpServer.h"
#include "search/files/DocumentFixtures.h"
#include "platform/files/NativePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Starts each test with both models installed and an index holding one vector per model, on
// different pictures, plus part codes for a.png. A removal that took too much or too little
// therefore shows up as a changed path set.
class SemanticInstallerRemoveTest : public test::TempHomeTest {
protected:
    SemanticInstallerRemoveTest()
    {
        for (const SemanticModel::Manifest* model : {&base, &large}) {
            test::TinySigLip().install(*model);
            EXPECT_TRUE(SemanticModel::isInstalled(*model));
        }
        // Vectors are filed under the key of the model that made them, while part codes are filed
        // under PartSet::tag(), which names no model. That is why the tests have to pin down which
        // removal clears the part codes.
        index.setVectors(u"/pictures/a.png"_s, {{std::nullopt, std::vector<float>(8, 0.5f)}}, base.key());
        index.setVectors(u"/pictures/b.png"_s, {{std::nullopt, std::vector<float>(8, 0.5f)}}, large.key());
        index.setParts(u"/pictures/a.png"_s, {{std::nullopt, QList<quint64>(168, 7), 512}}, PartSet::tag());
    }

    // Removes a model through the installer and waits for the result on both sides, the
    // installer's state and the files on disk. The ASSERT lines leave only this helper when they
    // fail, so the calling test still goes on to its own checks.
    void remove(const SemanticModel::Manifest& model)
    {
        SemanticInstaller installer(model, index);
        // Waits for the installer to report the model before removing it. Without this, the later
        // wait for "not installed" could be met at once by an installer that had not yet noticed
        // the files.
        ASSERT_TRUE(test::spinUntil([&] { return installer.installed(); }));
        installer.remove();
        ASSERT_TRUE(test::spinUntil([&] { return !installer.installed(); }));
        EXPECT_FALSE(SemanticModel::isInstalled(model));
        EXPECT_EQ(installer.installedBytes(), 0);
    }

    const SemanticModel::Manifest& base = SemanticModel::base();
    const SemanticModel::Manifest& large = SemanticModel::so400m();
    // `temp` belongs to the base class, so it is ready when this initialiser runs, and the index
    // is open before the constructor body fills it.
    VisualIndex index{temp / u"index.sqlite"_s};
};

TEST_F(SemanticInstallerRemoveTest, RemovingTheLargeModelDropsOnlyItsVectors)
{
    remove(large);
    EXPECT_TRUE(index.vectorPaths(large.key()).isEmpty());
    EXPECT_EQ(index.vectorPaths(base.key()), QSet<QString>({u"/pictures/a.png"_s}));
    // The part codes must outlive the large model, since the base model is still there to use
    // them.
    EXPECT_EQ(index.partPaths(PartSet::tag()), QSet<QString>({u"/pictures/a.png"_s})) << "the base model made them";
    EXPECT_TRUE(SemanticModel::isInstalled(base));
}

// The counterpart of the test above: removing the base model clears its own vectors and the part
// codes, and leaves the large model's vector and files alone.
TEST_F(SemanticInstallerRemoveTest, RemovingTheBaseModelDropsItsVectorsAndEveryPartCode)
{
    remove(base);
    EXPECT_TRUE(index.vectorPaths(base.key()).isEmpty());
    EXPECT_TRUE(index.partPaths(PartSet::tag()).isEmpty());
    EXPECT_EQ(index.vectorPaths(large.key()), QSet<QString>({u"/pictures/b.png"_s}));
    EXPECT_TRUE(SemanticModel::isInstalled(large));
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

using test::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

// An install of the base model from a hub of the test's own: the three zips
// of a tiny real model, their digests and sizes computed here, and every
// status and progress value the installer showed.
class SemanticInstallerRunTest : public test::TempHomeTest {
public:
    // Writes each zip to disk, reads it back and puts its digest, size and addresses into the
    // manifest, so the installer checks against what the hub really serves. Each zip holds a
    // single member.
    SemanticInstallerRunTest()
    {
        const std::pair<SemanticModel::FileSpec*, std::pair<QByteArray, QByteArray>> files[] = {
            {&manifest.imageEncoder, {"ImageEncoder.safetensors", tiny.imageFile()}},
            {&manifest.textEncoder, {"TextEncoder.safetensors", tiny.textFile()}},
            {&manifest.tokenizer, {"tokenizer.json", tiny.tokenizerJson()}},
        };
        for (const auto& [spec, member] : files) {
            const QString zip = temp / (u"zips/"_s + spec->name);
            QDir().mkpath(temp / u"zips"_s);
            test::writeZip(zip, {member});
            QFile read(zip);
            EXPECT_TRUE(read.open(QIODevice::ReadOnly));
            zips[spec->name] = read.readAll();
            spec->sha256 = QString::fromLatin1(QCryptographicHash::hash(zips[spec->name], QCryptographicHash::Sha256).toHex());
            spec->bytes = zips[spec->name].size();
            // Two addresses per file, tried in this order. Only the "/a/" one is given an answer
            // here; a test that wants the second to work has to set "/b/" itself.
            spec->urls = {hub.base().toString() + u"/a/"_s + spec->name, hub.base().toString() + u"/b/"_s + spec->name};
            hub.answer("/a/" + spec->name.toLatin1(), body(zips[spec->name]));
        }
    }
    // Members are destroyed in reverse order, so `statuses` and `progress` would go before the
    // installer whose signal handler writes to them. Resetting the installer first means no
    // handler can run on destroyed lists.
    ~SemanticInstallerRunTest() override { installer.reset(); }

    // `pace` slows the sending of the body, which gives a test time to act in the middle of a
    // transfer; zero sends it without delay.
    static Answer body(const QByteArray& bytes, std::chrono::milliseconds pace = 0ms)
    {
        Answer answer;
        answer.body = bytes;
        answer.pace = pace;
        return answer;
    }
    // Starts an installer of the manifest as it is now, recording what it
    // shows; `onStatus` may act on each new status.
    SemanticInstaller& start(std::function<void(SemanticInstaller&)> onStatus = {})
    {
        // Replaces the installer of an earlier run, which destroys it. A reference returned by an
        // earlier start() must not be used after this line.
        installer = std::make_unique<SemanticInstaller>(manifest);
        statuses.clear();
        progress.clear();
        // Connected before install() is called, so the first status is recorded too. The installer
        // is also the context object, so the connection ends with it.
        QObject::connect(installer.get(), &SemanticInstaller::changed, installer.get(), [this, onStatus] {
            // Only a change from the last value is recorded, because the signal also fires when
            // just the progress moved. The tests can then compare the whole list exactly.
            if (statuses.isEmpty() || statuses.last() != installer->status()) {
                // The status is appended before `onStatus` runs. If a cancel() inside it emits the
                // signal again at once, the same status is already last in the list and the
                // callback is not entered a second time for it.
                statuses.append(installer->status());
                if (onStatus)
                    onStatus(*installer);
            }
            if (progress.isEmpty() || progress.last() != installer->progress())
                progress.append(installer->progress());
        });
        installer->install();
        return *installer;
    }
    // Returns false when the installer is still running after 30 seconds, so callers wrap it in
    // ASSERT_TRUE and do not inspect a half-finished run.
    bool ends() { return test::spinUntil([&] { return !installer->running(); }, 30s); }
    QString modelFile(const QString& name) const { return localPath(SemanticModel::directory(manifest)) + u'/' + name; }
    // Lists the temporary download entries in the folder that holds the models. Hidden entries are
    // asked for explicitly, because names that begin with a dot are otherwise left out on Unix and
    // the check would pass without seeing them.
    QStringList leftInModels() const
    {
        return QDir(localPath(SemanticModel::folder()))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(u".download-"_s);
    }
    // Counts the requests for one file at one address since the fixture was made. The count runs
    // on over several installs in the same test.
    qsizetype requests(const QByteArray& prefix, const QString& name) const
    {
        return hub.requests(prefix + name.toLatin1()).size();
    }

    LoopbackHttpServer hub;
    test::TinySigLip tiny;
    SemanticModel::Manifest manifest = SemanticModel::base();
    QMap<QString, QByteArray> zips;
    std::unique_ptr<SemanticInstaller> installer;
    QStringList statuses;
    QList<double> progress;
};

// The plain path from start to finish. The expected status list also fixes the order: image
// encoder, text encoder, tokenizer, each downloaded and verified before the next begins, and
// unpacking only once all three are in place.
TEST_F(SemanticInstallerRunTest, AnInstallFetchesVerifiesMovesAndUnpacksEachZipAndLeavesOnlyTheModel)
{
    SemanticInstaller& run = start();
    EXPECT_TRUE(run.running());
    ASSERT_TRUE(ends());
    EXPECT_EQ(run.error(), std::nullopt);
    EXPECT_EQ(statuses, (QStringList{u"Starting…"_s, u"Downloading ImageEncoder.safetensors.zip…"_s,
                                     u"Verifying ImageEncoder.safetensors.zip…"_s,
                                     u"Downloading TextEncoder.safetensors.zip…"_s,
                                     u"Verifying TextEncoder.safetensors.zip…"_s, u"Downloading tokenizer.zip…"_s,
                                     u"Verifying tokenizer.zip…"_s, u"Unpacking…"_s, u"Installed"_s}));
    EXPECT_TRUE(run.installed());
    EXPECT_GT(run.installedBytes(), 0);
    EXPECT_DOUBLE_EQ(run.progress(), 1.0);
    // Progress may stand still but must not go back, neither between files nor when the run moves
    // from downloading to unpacking.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(QFileInfo::exists(modelFile(u"installed.json"_s)));
    EXPECT_TRUE(QFileInfo::exists(modelFile(u"ImageEncoder.safetensors"_s)));
    EXPECT_TRUE(QFileInfo::exists(modelFile(u"tokenizer/tokenizer.json"_s)));
    for (const QString& zip : zips.keys())
        EXPECT_FALSE(QFileInfo::exists(modelFile(zip))) << qPrintable(zip) << " is removed once unpacked";
    EXPECT_EQ(leftInModels(), QStringList());
    EXPECT_EQ(requests("/b/", manifest.imageEncoder.name), 0) << "the second address only when the first fails";

    // A second install while one runs changes nothing.
    SemanticInstaller& again = start();
    // start() has already called install(), so this is the second call on a running installer.
    // `run` refers to the installer that start() replaced and is no longer valid here.
    again.install();
    ASSERT_TRUE(ends());
    EXPECT_EQ(statuses.count(u"Starting…"_s), 1);
}

// Puts zips into the model's folder before the run. The two whose digest matches must not be
// requested, and the one with other content must be requested exactly once.
TEST_F(SemanticInstallerRunTest, ZipsAlreadyInPlaceAreKeptByTheirDigestAndADamagedOneIsFetchedAgain)
{
    QDir().mkpath(localPath(SemanticModel::directory(manifest)));
    for (const QString& name : zips.keys()) {
        QFile file(modelFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name == manifest.textEncoder.name ? QByteArray("damaged") : zips[name]);
    }
    SemanticInstaller& run = start();
    ASSERT_TRUE(ends());
    EXPECT_EQ(run.status(), u"Installed"_s) << qPrintable(run.error().value_or(QString()));
    EXPECT_EQ(requests("/a/", manifest.imageEncoder.name), 0);
    EXPECT_EQ(requests("/a/", manifest.textEncoder.name), 1);
    EXPECT_EQ(requests("/a/", manifest.tokenizer.name), 0);
    EXPECT_FALSE(statuses.contains(u"Downloading ImageEncoder.safetensors.zip…"_s));
    const double total = double(manifest.downloadBytes());
    // A kept zip counts as fully done. With sizes of 30, 60 and 10, progress would pass 30/100
    // after the image encoder and 90/100 after the text encoder, whether or not a transfer took
    // place.
    EXPECT_TRUE(progress.contains(double(manifest.imageEncoder.bytes) / total));
    EXPECT_TRUE(progress.contains(double(manifest.imageEncoder.bytes + manifest.textEncoder.bytes) / total));
    EXPECT_TRUE(run.installed());
}

// Runs a table of hub and manifest arrangements through the same fixture. When both addresses
// fail, the error must come from the last one tried, and in each case no temporary download may
// remain.
TEST_F(SemanticInstallerRunTest, FailuresEndFailedWithTheLastAddressesWordsAndLeaveNoTransfer)
{
    struct Case {
        const char* what;
        // Changes the hub's answers or the manifest just before the run. Both are put back after
        // the case, so an arrangement needs to set only what differs.
        std::function<void(SemanticInstallerRunTest&)> arrange;
        bool installs;
        QString error;  // the exact words, when they are ours
    };
    const Case cases[] = {
        {"404 then 200 comes from the second address",
         [](SemanticInstallerRunTest& t) {
             Answer gone;
             gone.status = 404;
             t.hub.answer("/a/" + t.manifest.imageEncoder.name.toLatin1(), gone);
             t.hub.answer("/b/" + t.manifest.imageEncoder.name.toLatin1(), body(t.zips[t.manifest.imageEncoder.name]));
         },
         true, {}},
        {"503 then 404 names the 404",
         [](SemanticInstallerRunTest& t) {
             // The two addresses fail with different codes on purpose: only a message with 404
             // shows that the second failure replaced the first.
             Answer busy, gone;
             busy.status = 503;
             gone.status = 404;
             t.hub.answer("/a/" + t.manifest.imageEncoder.name.toLatin1(), busy);
             t.hub.answer("/b/" + t.manifest.imageEncoder.name.toLatin1(), gone);
         },
         false, u"Could not download ImageEncoder.safetensors.zip (HTTP 404)."_s},
        {"no address parses",
         [](SemanticInstallerRunTest& t) { t.manifest.textEncoder.urls = {u"http://[::1"_s, u"not an address"_s}; },
         false, u"Could not download TextEncoder.safetensors.zip (HTTP 0)."_s},
        {"a digest that is not the published one",
         [](SemanticInstallerRunTest& t) { t.manifest.tokenizer.sha256 = QString(64, u'0'); },
         false, u"tokenizer.zip does not match its published checksum; the download was discarded."_s},
        {"a body longer than the file it promises",
         [](SemanticInstallerRunTest& t) {
             // Valid zip bytes followed by 3 << 20, or 3,145,728, further bytes, sent without an
             // announced length. The installer can learn that the body is too long only while
             // receiving it. Both addresses answer this way, so the second cannot rescue the run.
             Answer endless = body(t.zips[t.manifest.imageEncoder.name]);
             endless.fillBytes = qint64(3) << 20;
             endless.announcesLength = false;
             t.hub.answer("/a/" + t.manifest.imageEncoder.name.toLatin1(), endless);
             t.hub.answer("/b/" + t.manifest.imageEncoder.name.toLatin1(), endless);
         },
         false, {}},
    };
    for (const Case& each : cases) {
        // Clears what an earlier case installed or kept. A zip still in place with the right
        // digest would be used without a request, and the arranged answer would never be reached.
        SemanticModel::remove(manifest);
        const SemanticModel::Manifest published = manifest;
        each.arrange(*this);
        SemanticInstaller& run = start();
        ASSERT_TRUE(ends()) << each.what;
        if (each.installs) {
            EXPECT_EQ(run.status(), u"Installed"_s) << each.what << ": " << qPrintable(run.error().value_or(QString()));
        } else {
            EXPECT_EQ(run.status(), u"Failed"_s) << each.what;
            ASSERT_TRUE(run.error()) << each.what;
            // An empty `error` means the wording is not compared; that the run failed with some
            // error is still required.
            if (!each.error.isEmpty()) {
                EXPECT_EQ(*run.error(), each.error) << each.what;
            }
            EXPECT_FALSE(run.installed()) << each.what;
        }
        EXPECT_EQ(leftInModels(), QStringList()) << each.what << ": no transfer is left behind";
        // Restores the manifest and the "/a/" answers. The "/b/" answers stay as they were, which
        // does no harm because the cases that rely on "/b/" set it themselves.
        manifest = published;
        for (const QString& name : zips.keys())
            hub.answer("/a/" + name.toLatin1(), body(zips[name]));
    }
    // The two requests come from the first case and the digest case, which both get past the image
    // encoder and fetch the text encoder from "/a/". The 503 and overlong cases end at the image
    // encoder, and the case with unusable addresses asks for nothing.
    EXPECT_EQ(hub.requests("/a/" + manifest.textEncoder.name.toLatin1()).size(), 2)
        << "nothing was asked for the file without a usable address";
}

// Three runs over the same folder, each stopped at a different stage. What one run leaves in place
// is the starting point of the next, so their order matters.
TEST_F(SemanticInstallerRunTest, AStopBetweenOrDuringTransfersEndsStoppedKeepingWhatIsInPlace)
{
    // Stopped while the first zip is being verified: it still moves in.
    SemanticInstaller& first = start([](SemanticInstaller& run) {
        // cancel() is called from inside the status signal, at the moment verification begins. The
        // finished file is kept, and the stop takes effect before the text encoder is started.
        if (run.status().startsWith(u"Verifying ImageEncoder"_s))
            run.cancel();
    });
    ASSERT_TRUE(ends());
    EXPECT_EQ(first.status(), u"Stopped"_s);
    EXPECT_EQ(first.error(), std::nullopt);
    EXPECT_TRUE(first.cancelled());
    EXPECT_TRUE(QFileInfo::exists(modelFile(manifest.imageEncoder.name)));
    EXPECT_FALSE(QFileInfo::exists(modelFile(manifest.textEncoder.name)));
    EXPECT_FALSE(first.installed());

    // Stopped in the middle of the second transfer.
    hub.answer("/a/" + manifest.textEncoder.name.toLatin1(), body(zips[manifest.textEncoder.name], 2ms));
    // The hub's byte count runs on across transfers, so the wait below is measured from here. More
    // than ten further bytes show that the paced body is under way, and its slow pace leaves time
    // to cancel before it is complete.
    const qint64 sentBefore = hub.bodyBytesSent();
    SemanticInstaller& second = start();
    ASSERT_TRUE(test::spinUntil([&] { return hub.bodyBytesSent() > sentBefore + 10; }));
    EXPECT_EQ(second.status(), u"Downloading TextEncoder.safetensors.zip…"_s);
    second.cancel();
    ASSERT_TRUE(ends());
    EXPECT_EQ(second.status(), u"Stopped"_s);
    EXPECT_EQ(second.error(), std::nullopt) << "a stop is no failure: the settings show no error after it";
    EXPECT_TRUE(QFileInfo::exists(modelFile(manifest.imageEncoder.name)));
    EXPECT_FALSE(QFileInfo::exists(modelFile(manifest.textEncoder.name)));
    // Still one request after two runs: the zip that moved in during the first run was recognised
    // in the second.
    EXPECT_EQ(requests("/a/", manifest.imageEncoder.name), 1) << "the first zip was kept by its digest";
    EXPECT_EQ(leftInModels(), QStringList());

    // Stopped while unpacking: not seen, the model is installed.
    hub.answer("/a/" + manifest.textEncoder.name.toLatin1(), body(zips[manifest.textEncoder.name]));
    // By the time unpacking starts, the stop comes too late to matter, and the run must end as a
    // normal install and not as "Stopped".
    SemanticInstaller& third = start([](SemanticInstaller& run) {
        if (run.status() == u"Unpacking…"_s)
            run.cancel();
    });
    ASSERT_TRUE(ends());
    EXPECT_EQ(third.status(), u"Installed"_s);
    EXPECT_TRUE(third.installed());
    EXPECT_EQ(requests("/a/", manifest.imageEncoder.name), 1) << "the kept zip was used again";
}

// The files on disk are the tiny zips, while the manifest gives the much larger catalogue sizes.
// Zips in place are thus accepted by digest, and progress is worked out from the manifest and not
// from the file sizes.
TEST_F(SemanticInstallerRunTest, ThreeZipsInPlaceAreCountedByTheirPublishedSizesWithoutATransfer)
{
    // The catalogue's sizes, so the steps are the ones a user sees.
    const SemanticModel::Manifest published = SemanticModel::base();
    manifest.imageEncoder.bytes = published.imageEncoder.bytes;
    manifest.textEncoder.bytes = published.textEncoder.bytes;
    manifest.tokenizer.bytes = published.tokenizer.bytes;
    QDir().mkpath(localPath(SemanticModel::directory(manifest)));
    for (const QString& name : zips.keys()) {
        QFile file(modelFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(zips[name]);
    }
    SemanticInstaller& run = start();
    ASSERT_TRUE(ends());
    EXPECT_EQ(run.status(), u"Installed"_s) << qPrintable(run.error().value_or(QString()));
    // With each zip kept there is no "Downloading" or "Verifying" step; the run goes straight from
    // "Starting…" to "Unpacking…".
    EXPECT_EQ(statuses, (QStringList{u"Starting…"_s, u"Unpacking…"_s, u"Installed"_s}));
    ASSERT_EQ(progress.size(), 4) << "0, then one step per zip";
    // The shares follow from the published sizes: the image encoder is about 25.8% of the total,
    // the text encoder adds about 72.7% to reach 98.5%, and the tokenizer supplies the last 1.5%.
    EXPECT_NEAR(progress[1], 0.2578, 1e-4);
    EXPECT_NEAR(progress[2], 0.9847, 1e-4);
    EXPECT_DOUBLE_EQ(progress[3], 1.0);
    EXPECT_TRUE(hub.requests().isEmpty());
}

// Follows the digests from the install record to the load. A changed file must be refused by the
// encoder, reported to the living installer, and put right by another install.
TEST_F(SemanticInstallerRunTest, ChangedWeightsAreRefusedAtLoadAndTheModelLoadsAgainOnceInstalledAgain)
{
    SemanticInstaller& first = start();
    ASSERT_TRUE(ends());
    ASSERT_EQ(first.status(), u"Installed"_s) << qPrintable(first.error().value_or(QString()));
    // A record that cannot be opened gives empty bytes and so an empty object, which makes the
    // comparison of digests below fail instead of crashing.
    const QJsonObject record = QJsonDocument::fromJson([&] {
        QFile file(modelFile(u"installed.json"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }()).object();
    const auto sha = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    // These are digests of the unpacked members, unlike the manifest's, which are of the zips. The
    // load has only the unpacked files to check, so it needs its own set.
    EXPECT_EQ(record.value(u"digests"_s).toObject().toVariantMap(),
              (QVariantMap{{u"ImageEncoder.safetensors"_s, sha(tiny.imageFile())},
                           {u"TextEncoder.safetensors"_s, sha(tiny.textFile())},
                           {u"tokenizer/tokenizer.json"_s, sha(tiny.tokenizerJson())}}))
        << "the unpacked files' digests, by their place in the model's folder";

    {
        // The inner scope closes the file, so the changed byte is written out before the encoder
        // reads it. One byte near the end is overwritten in place and the length stays the same,
        // so a size check alone would not notice.
        QFile weights(modelFile(u"ImageEncoder.safetensors"_s));
        ASSERT_TRUE(weights.open(QIODevice::ReadWrite));
        ASSERT_TRUE(weights.seek(weights.size() - 3));
        ASSERT_TRUE(weights.putChar('\x01'));
    }
    // Creating the encoder does not report the damage; the files are checked in prepare(), which
    // throws.
    const auto refused = SemanticEncoder::create(manifest);
    try {
        refused->prepare();
        ADD_FAILURE() << "the changed weights loaded";
    } catch (const SemanticModel::Failure& failure) {
        EXPECT_EQ(failure.kind(), SemanticModel::Failure::Case::changed);
        EXPECT_EQ(failure.message(), u"ImageEncoder.safetensors has changed since the model was installed, so it is "
                                     u"not used. Install the model again in Settings ▸ Tools ▸ Semantic search."_s);
    }
    // `installer` is still the one from the first run. It learns of the refusal through the event
    // loop, so the test waits for it instead of checking at once.
    ASSERT_TRUE(test::spinUntil([&] { return installer->damaged(); }));

    SemanticInstaller& again = start();
    ASSERT_TRUE(ends());
    ASSERT_EQ(again.status(), u"Installed"_s) << qPrintable(again.error().value_or(QString()));
    EXPECT_FALSE(again.damaged());
    // A new encoder, as the refused one has already met its failure. Preparing it and embedding a
    // text shows that the reinstalled weights are really usable.
    const auto loaded = SemanticEncoder::create(manifest);
    ASSERT_NO_THROW(loaded->prepare());
    EXPECT_EQ(loaded->embedText(u"red car"_s).size(), size_t(tiny.shape.embedding));
    EXPECT_FALSE(loaded->loadError());
}

// For a model that cannot be downloaded, install() fails before it starts: the error is there on
// return without running the event loop, the status stays empty, and no folder is created for the
// model.
TEST_F(SemanticInstallerRunTest, AModelNotPublishedOnlySaysSo)
{
    SemanticInstaller large(SemanticModel::so400m());
    large.install();
    EXPECT_FALSE(large.running());
    EXPECT_EQ(large.status(), QString());
    EXPECT_EQ(large.error(), u"SigLIP 2 So400m/16 · 384 isn't published for download yet."_s);
    EXPECT_FALSE(QFileInfo::exists(localPath(SemanticModel::directory(SemanticModel::so400m()))));
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

using test::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

// An install of a model laid out as the hub publishes it: both towers in
// one "model.safetensors" without any metadata, and "tokenizer.json", each
// fetched as it is from a hub of the test's own, with their sizes and
// digests computed here.
class SemanticInstallerHubTest : public test::TempHomeTest {
public:
    // Both towers get the same file specification, which is how the manifest says that they share
    // one file. The hub is given an answer for the tokenizer only; each test sets the answer for
    // the weights itself.
    SemanticInstallerHubTest()
    {
        weights = tiny.hubFile();
        manifest.embeddingDim = tiny.shape.embedding;
        manifest.imageSize = tiny.shape.imageSize;
        manifest.imageEncoder = published(u"model.safetensors"_s, weights);
        manifest.textEncoder = manifest.imageEncoder;
        manifest.tokenizer = published(u"tokenizer.json"_s, tiny.tokenizerJson());
        hub.answer("/hub/tokenizer.json", body(tiny.tokenizerJson()));
    }
    ~SemanticInstallerHubTest() override { installer.reset(); }

    // Describes a file by the bytes passed in, not by what the hub serves. A test can therefore
    // publish the size and digest of one content and serve another. It needs the hub's address, so
    // `hub` has to be declared before the members built with it.
    SemanticModel::FileSpec published(const QString& name, const QByteArray& bytes) const
    {
        return {name, {hub.base().toString() + u"/hub/"_s + name},
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()),
                bytes.size()};
    }
    static Answer body(const QByteArray& bytes, bool cut = false)
    {
        Answer answer;
        answer.body = bytes;
        answer.cut = cut;
        return answer;
    }
    // Runs one install to its end and replaces the installer of any earlier call, whose reference
    // then no longer holds. The wait uses EXPECT because ASSERT needs a function returning void.
    SemanticInstaller& install()
    {
        installer = std::make_unique<SemanticInstaller>(manifest);
        installer->install();
        EXPECT_TRUE(test::spinUntil([&] { return !installer->running(); }, 30s));
        return *installer;
    }
    QString modelFile(const QString& name) const { return localPath(SemanticModel::directory(manifest)) + u'/' + name; }
    // Gives empty bytes for a file that is missing or cannot be opened, so a comparison with
    // expected content fails in both cases.
    QByteArray read(const QString& name) const
    {
        QFile file(modelFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LoopbackHttpServer hub;
    test::TinySigLip tiny;
    QByteArray weights;
    SemanticModel::Manifest manifest = SemanticModel::base();
    std::unique_ptr<SemanticInstaller> installer;
};

// The first answer breaks off halfway and the second supplies the rest as a partial response. The
// unfinished bytes must survive the failed run under the ".part" name, and the next install must
// ask only for what is missing.
TEST_F(SemanticInstallerHubTest, BothTowersComeOnceInTheirOwnFileWhichACutConnectionLeavesForTheNextInstallToContinue)
{
    // Its length announced one byte more than the half it sends; then the
    // rest, as a range.
    const qint64 half = weights.size() / 2;
    Answer rest = body(weights.mid(half));
    rest.status = 206;
    rest.reason = "Partial Content";
    // For weights of 1000 bytes, half is 500 and the header reads "bytes 500-999/1000": the last
    // position is inclusive, hence size minus one, and the full size follows the slash.
    rest.headers = {{"Content-Range", "bytes " + QByteArray::number(half) + '-' + QByteArray::number(weights.size() - 1)
                                          + '/' + QByteArray::number(weights.size())}};
    hub.answerInTurn("/hub/model.safetensors", {body(weights.left(half), true), rest});
    SemanticInstaller& cut = install();
    EXPECT_EQ(cut.status(), u"Failed"_s);
    EXPECT_FALSE(cut.installed());
    EXPECT_EQ(read(u"model.safetensors.part"_s), weights.left(half)) << "what came is kept";
    EXPECT_FALSE(QFileInfo::exists(modelFile(u"model.safetensors"_s)));

    SemanticInstaller& resumed = install();
    EXPECT_EQ(resumed.status(), u"Installed"_s) << qPrintable(resumed.error().value_or(QString()));
    EXPECT_TRUE(resumed.installed());
    EXPECT_EQ(hub.requests("/hub/model.safetensors").size(), 2) << "one file for both towers";
    // The open-ended range starts at the length of the part already on disk, so with 500 bytes
    // kept the request says "bytes=500-".
    EXPECT_EQ(hub.requests("/hub/model.safetensors").last().headers.value("range"),
              "bytes=" + QByteArray::number(half) + "-");
    EXPECT_EQ(read(u"model.safetensors"_s), weights);
    EXPECT_EQ(read(u"tokenizer.json"_s), tiny.tokenizerJson());
    EXPECT_FALSE(QFileInfo::exists(modelFile(u"model.safetensors.part"_s)));
    // Both tower names must resolve to the one shared file, since nothing is unpacked or split in
    // this layout.
    EXPECT_EQ(SemanticModel::modelURL(manifest, u"ImageEncoder"_s), fileURL(modelFile(u"model.safetensors"_s)));
    EXPECT_EQ(SemanticModel::modelURL(manifest, u"TextEncoder"_s), fileURL(modelFile(u"model.safetensors"_s)));
    // The shared file is counted once although two specifications name it; counting it for each
    // tower would double the weights in the total.
    EXPECT_EQ(manifest.downloadBytes(), weights.size() + tiny.tokenizerJson().size());
}

// Each case passes the checks that the others fail, so size, header and digest are each seen to
// refuse a file by themselves. Nothing may remain afterwards, neither the file, nor a part, nor a
// record.
TEST_F(SemanticInstallerHubTest, AFileOfAnotherSizeHeaderOrContentIsDiscardedWithASentenceNamingIt)
{
    QByteArray changed = weights;
    // Alters the last byte only. Size and header stay as published, which leaves the digest as the
    // one check that can notice.
    changed[changed.size() - 1] = char(changed.at(changed.size() - 1) ^ 0x55);
    test::TinySigLip::Tensors visionOnly = tiny.vision;
    // A well-formed file with the vision tensors alone. It is both served and published, so its
    // size and digest agree and the refusal has to come from the missing text tensor that the
    // message names.
    const QByteArray oneTower = test::TinySigLip::safetensors(visionOnly, {}, test::TinySigLip::DType::F32);
    const struct {
        const char* what;
        QByteArray served;
        // The published file: its size and digest, as the manifest says.
        QByteArray published;
        QString says;
    } cases[] = {
        {"another size", weights + "tail", weights, u"model.safetensors has %1 bytes, not the %2 published"_s
                                                       .arg(weights.size() + 4)
                                                       .arg(weights.size())},
        {"a header without the text tower", oneTower, oneTower, u"text_model.embeddings.token_embedding.weight"_s},
        {"a changed file", changed, weights, u"model.safetensors does not match its published checksum"_s},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        manifest.imageEncoder = published(u"model.safetensors"_s, each.published);
        manifest.textEncoder = manifest.imageEncoder;
        hub.answer("/hub/model.safetensors", body(each.served));
        SemanticInstaller& refused = install();
        EXPECT_EQ(refused.status(), u"Failed"_s);
        ASSERT_TRUE(refused.error());
        EXPECT_TRUE(refused.error()->contains(each.says)) << qPrintable(*refused.error());
        EXPECT_FALSE(refused.installed());
        EXPECT_FALSE(QFileInfo::exists(modelFile(u"model.safetensors"_s)));
        // Unlike after a cut connection, the bytes received are wrong and not merely incomplete. A
        // part left here would be continued by the next install and could never match.
        EXPECT_FALSE(QFileInfo::exists(modelFile(u"model.safetensors.part"_s))) << "not continued either";
        EXPECT_FALSE(QFileInfo::exists(modelFile(u"installed.json"_s)));
    }
}

TEST_F(SemanticInstallerHubTest, AFileChangedAfterTheInstallIsRefusedAtLoadAndAnInstallFetchesOnlyIt)
{
    hub.answer("/hub/model.safetensors", body(weights));
    SemanticInstaller& first = install();
    ASSERT_EQ(first.status(), u"Installed"_s) << qPrintable(first.error().value_or(QString()));
    const QJsonObject record = QJsonDocument::fromJson(read(u"installed.json"_s)).object();
    EXPECT_EQ(SemanticModel::Manifest::fromJson(record), manifest) << "the manifest its readers read";
    // The files are stored as fetched, so the recorded digests equal the manifest's. There are two
    // entries, not three, because the towers share a file.
    EXPECT_EQ(record.value(u"digests"_s).toObject().toVariantMap(),
              (QVariantMap{{u"model.safetensors"_s, manifest.imageEncoder.sha256},
                           {u"tokenizer.json"_s, manifest.tokenizer.sha256}}))
        << "the digests it computed, of the files it checked";

    const struct {
        const char* what;
        QString name;
        const char* path;
    } cases[] = {
        {"the weights", u"model.safetensors"_s, "/hub/model.safetensors"},
        {"the tokenizer", u"tokenizer.json"_s, "/hub/tokenizer.json"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QByteArray original = read(each.name);
        {
            QFile changed(modelFile(each.name));
            ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
            // Flips the lowest bit of the middle byte, leaving the length as it was. The scope
            // closes the file so the change is on disk before the encoder looks.
            ASSERT_TRUE(changed.seek(original.size() / 2));
            ASSERT_TRUE(changed.putChar(char(original.at(original.size() / 2) ^ 1)));
        }
        const auto encoder = SemanticEncoder::create(manifest);
        // Stays empty if prepare() does not throw, so a load that wrongly succeeds fails the
        // comparison with the expected sentence.
        QString refused;
        try {
            encoder->prepare();
        } catch (const SemanticModel::Failure& failure) {
            refused = failure.message();
        }
        EXPECT_EQ(refused, each.name + u" has changed since the model was installed, so it is not used. Install "
                                       u"the model again in Settings ▸ Tools ▸ Semantic search."_s);
        ASSERT_TRUE(test::spinUntil([&] { return installer->damaged(); })) << "the installer is told";
        // Damaged and installed are separate states: the record and files are still there, even
        // though the encoder refuses to use them.
        EXPECT_TRUE(installer->installed());

        // The hub's request lists keep growing through the loop, so the counts are taken just
        // before the reinstall and compared as differences.
        const qsizetype weightsAsked = hub.requests("/hub/model.safetensors").size();
        const qsizetype tokenizerAsked = hub.requests("/hub/tokenizer.json").size();
        SemanticInstaller& again = install();
        EXPECT_EQ(again.status(), u"Installed"_s) << qPrintable(again.error().value_or(QString()));
        EXPECT_FALSE(again.damaged());
        // QByteArrayView makes this a comparison of text; comparing two char pointers directly
        // would compare addresses.
        EXPECT_EQ(hub.requests(each.path).size(), (each.path == QByteArrayView("/hub/tokenizer.json") ? tokenizerAsked
                                                                                                     : weightsAsked)
                                                      + 1);
        EXPECT_EQ(hub.requests("/hub/model.safetensors").size() + hub.requests("/hub/tokenizer.json").size(),
                  weightsAsked + tokenizerAsked + 1)
            << "only the changed file is fetched";
        EXPECT_EQ(read(each.name), original);
        // Runs the check of the loaded files directly for both towers, so the repaired folder is
        // verified without building another encoder.
        EXPECT_NO_THROW(SemanticModel::checkFiles(
            manifest, SemanticModel::loadedFiles(manifest, {u"ImageEncoder"_s, u"TextEncoder"_s}, true)));
    }
}

// Varies the mirror setting and who serves the files, and reads from the mirror's request log
// whether it was asked at all. A setting that cannot be used must be passed over, with the install
// going on from the catalogue's addresses.
TEST_F(SemanticInstallerHubTest, AMirrorIsAskedFirstAndTheCatalogueAnswersWhereItFailsABadAddressIsNeverUsed)
{
    LoopbackHttpServer mirror;
    // The mirror's layout: the configured address, then the model's id, then the file name. The
    // trailing slash case expects this same path, without a doubled slash.
    const QByteArray folder = "/org/models/" + manifest.id.toLatin1() + '/';
    // The catalogue's addresses lead to a port nobody listens on, unless a
    // case serves them from the hub.
    QTcpServer closed;
    // Listening briefly lets the system choose a free port. The number has to be read before
    // close(), since a server that is not listening reports port 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString dead = u"http://127.0.0.1:%1/hub/"_s.arg(closed.serverPort());
    closed.close();
    const struct {
        const char* what;
        QString setting;
        bool mirrorServes;
        bool catalogueServes;
        QString status;
        // Two requests mean the weights and the tokenizer were each asked for at the mirror, even
        // when it answers 404 and the catalogue then serves them. One means the run failed at the
        // weights and never reached the tokenizer. Zero means the setting was not used.
        qsizetype mirrorAsked;
    } cases[] = {
        {"a mirror serving the files", mirror.base().toString() + u"/org/models"_s, true, false, u"Installed"_s, 2},
        {"with a slash at its end", mirror.base().toString() + u"/org/models/"_s, true, false, u"Installed"_s, 2},
        {"a mirror without the files", mirror.base().toString() + u"/org/models"_s, false, true, u"Installed"_s, 2},
        {"a query", mirror.base().toString() + u"/org/models?key=1"_s, true, true, u"Installed"_s, 0},
        {"a user name", u"http://someone@127.0.0.1:%1/org/models"_s.arg(mirror.port()), true, true,
         u"Installed"_s, 0},
        {"another scheme", u"ftp://127.0.0.1:%1/org/models"_s.arg(mirror.port()), true, true, u"Installed"_s, 0},
        {"nothing anywhere", mirror.base().toString() + u"/org/models"_s, false, false, u"Failed"_s, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        SemanticModel::remove(manifest);
        const qsizetype mirrorBefore = mirror.requests().size();
        Defaults::standard().set(QString::fromLatin1(SemanticModel::kMirrorKey), each.setting);
        // The hub answers in each case; whether the catalogue works is decided below by pointing
        // its addresses at the hub or at the closed port.
        for (const auto& [name, bytes] : {std::pair{QByteArray("model.safetensors"), weights},
                                          std::pair{QByteArray("tokenizer.json"), tiny.tokenizerJson()}}) {
            Answer gone;
            gone.status = 404;
            mirror.answer(folder + name, each.mirrorServes ? body(bytes) : gone);
            hub.answer("/hub/" + name, body(bytes));
        }
        SemanticModel::Manifest catalogue = manifest;
        for (SemanticModel::FileSpec* spec : {&catalogue.imageEncoder, &catalogue.textEncoder, &catalogue.tokenizer})
            spec->urls = {(each.catalogueServes ? hub.base().toString() + u"/hub/"_s : dead) + spec->name};
        // install() reads the fixture's manifest, so the case's own is swapped in for the run and
        // the original put back right after, ready for the next case.
        const SemanticModel::Manifest kept = std::exchange(manifest, catalogue);
        SemanticInstaller& run = install();
        manifest = kept;
        EXPECT_EQ(run.status(), each.status) << qPrintable(run.error().value_or(QString()));
        const QList<LoopbackHttpServer::Request> asked = mirror.requests().mid(mirrorBefore);
        EXPECT_EQ(asked.size(), each.mirrorAsked);
        if (!asked.isEmpty()) {
            EXPECT_EQ(asked.first().path, folder + "model.safetensors");
        }
        const QJsonObject record = QJsonDocument::fromJson(read(u"installed.json"_s)).object();
        if (each.status == u"Installed"_s) {
            // Fetching through a mirror must not leak into the record: it has to equal the
            // manifest given to the installer, with no mirror address in it.
            EXPECT_EQ(SemanticModel::Manifest::fromJson(record), catalogue) << "the record keeps the catalogue's addresses";
        }
    }
    // The setting was made through the shared Defaults::standard(), so it is taken out again and
    // not left for whatever runs next.
    Defaults::standard().remove(QString::fromLatin1(SemanticModel::kMirrorKey));
}

// Checks when an installer calls its model published. A file needs a digest in any case, and an
// address either of its own or through a usable mirror.
TEST_F(SemanticInstallerHubTest, AModelWithoutAddressesIsPublishedThroughAMirrorButNeverWithoutDigests)
{
    SemanticModel::Manifest unaddressed = manifest;
    for (SemanticModel::FileSpec* spec : {&unaddressed.imageEncoder, &unaddressed.textEncoder, &unaddressed.tokenizer})
        spec->urls.clear();
    SemanticModel::Manifest undigested = manifest;
    // Only one of the files loses its digest and its addresses stay, so a single missing digest is
    // enough to make the whole model unpublished.
    undigested.tokenizer.sha256.clear();
    const QString mirror = hub.base().toString() + u"/org"_s;
    const struct {
        const char* what;
        // A reference to one of the local manifests above, so the table must not outlive them.
        const SemanticModel::Manifest& model;
        // No value means the setting is removed, which also clears what the previous row set. The
        // malformed row has a value, but it lacks a scheme.
        std::optional<QString> setting;
        bool published;
    } cases[] = {
        {"addresses and digests", manifest, std::nullopt, true},
        {"no address", unaddressed, std::nullopt, false},
        {"no address but a mirror", unaddressed, mirror, true},
        {"no address and a malformed mirror", unaddressed, u"127.0.0.1/org"_s, false},
        {"a file without its digest", undigested, mirror, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        if (each.setting)
            Defaults::standard().set(QString::fromLatin1(SemanticModel::kMirrorKey), *each.setting);
        else
            Defaults::standard().remove(QString::fromLatin1(SemanticModel::kMirrorKey));
        SemanticInstaller asked(each.model);
        EXPECT_EQ(asked.published(), each.published);
        // install() is called only where it must refuse, so this test starts no transfer and can
        // check the error at once.
        if (!each.published) {
            asked.install();
            EXPECT_FALSE(asked.running());
            EXPECT_EQ(asked.error(), manifest.title + u" isn't published for download yet."_s);
        }
    }
    Defaults::standard().remove(QString::fromLatin1(SemanticModel::kMirrorKey));
}

} // namespace
} // namespace tarnwick
