#include "ui/settings/SettingsFixture.h"

#include "core/files/FileFormatting.h"
#include "platform/files/NativePath.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticInstaller.h"
#include "search/semantic/SemanticMirror.h"
#include "search/semantic/SemanticModelDigests.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SemanticSearchGroup.h"
#include "ui/settings/StatusLabel.h"

#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/TinySigLip.h"
#include "search/files/DocumentFixtures.h"

#include <QCryptographicHash>
#include <QFile>

namespace tarnwick::test {
namespace {

using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

class SemanticSearchGroupTest : public SettingsWindowTest {
protected:
    LoopbackHttpServer hub;
    std::vector<std::unique_ptr<SemanticInstaller>> made;
    std::unique_ptr<SemanticSearchGroup> shown;

    // The base model as published: every file with its address on the hub
    // and a digest (which these tests never get as far as checking).
    SemanticModel::Manifest published() const
    {
        SemanticModel::Manifest manifest = SemanticModel::base();
        for (SemanticModel::FileSpec* spec : {&manifest.imageEncoder, &manifest.textEncoder, &manifest.tokenizer}) {
            spec->urls = {hub.base().toString() + u'/' + spec->name};
            spec->sha256 = QString(64, u'0');
        }
        return manifest;
    }
    QList<SemanticInstaller*> installers(const QList<SemanticModel::Manifest>& manifests)
    {
        QList<SemanticInstaller*> list;
        for (const SemanticModel::Manifest& manifest : manifests) {
            made.push_back(std::make_unique<SemanticInstaller>(manifest));
            list.append(made.back().get());
        }
        settle();
        runEventLoop(100ms);
        return list;
    }
    SemanticSearchGroup& group(const QList<SemanticInstaller*>& list)
    {
        shown = std::make_unique<SemanticSearchGroup>(defaults, list);
        shown->resize(760, 400);
        shown->show();
        settle();
        return *shown;
    }
    SettingsRow* modelRow(const QString& title) { return row(shown->group(), title); }
};

TEST_F(SemanticSearchGroupTest, WithNothingInstalledBaseIsInUseAndOnlyThePublishedModelOffersADownload)
{
    SemanticSearchGroup& shownGroup = group(installers({published(), SemanticModel::so400m()}));
    EXPECT_EQ(shownGroup.picker().chosen(), 0);
    EXPECT_FALSE(shownGroup.picker().isEnabled());
    EXPECT_EQ(shownGroup.picker().labels(), (QStringList{"Base", "So400m"}));
    auto* download = qobject_cast<SheetButton*>(modelRow(QStringLiteral("SigLIP 2 B/16 · 256"))->control());
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->text(), QStringLiteral("Download ") + formatBytes(355753843));
    EXPECT_EQ(formatBytes(355753843), QStringLiteral("355.8 MB"));
    SettingsRow* large = modelRow(QStringLiteral("SigLIP 2 So400m/16 · 384"));
    auto* unavailable = qobject_cast<StatusLabel*>(large->control());
    ASSERT_NE(unavailable, nullptr);
    EXPECT_EQ(unavailable->text().text(), QStringLiteral("Not available yet"));
    EXPECT_TRUE(large->note().text().endsWith(QStringLiteral(" Not published for download yet.")));
}

TEST_F(SemanticSearchGroupTest, TheModelInUseFallsBackToAnInstalledOneAndAChoiceOfItStoresNothing)
{
    const TinySigLip tiny;
    tiny.install(SemanticModel::base());
    defaults.set(QString::fromLatin1(SemanticSearchGroup::kChoiceKey), SemanticModel::so400m().id);
    SemanticSearchGroup& onlyBase = group(installers(SemanticModel::catalog()));
    EXPECT_EQ(onlyBase.selection(), SemanticModel::base().id) << "the large model is not installed";
    auto* installed = qobject_cast<StatusLabel*>(
        modelRow(QStringLiteral("SigLIP 2 B/16 · 256"))->control()->findChild<StatusLabel*>());
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->text().text().startsWith(QStringLiteral("Installed · ")));
    EXPECT_FALSE(onlyBase.picker().isEnabled());

    tiny.install(SemanticModel::so400m());
    defaults.remove(QString::fromLatin1(SemanticSearchGroup::kChoiceKey));
    // The group reads its installers at every paint: it goes before them.
    shown.reset();
    made.clear();
    SemanticSearchGroup& both = group(installers(SemanticModel::catalog()));
    EXPECT_EQ(both.selection(), SemanticModel::so400m().id) << "the last installed in catalogue order";
    EXPECT_TRUE(both.picker().isEnabled());
    both.choose(SemanticModel::so400m().id);
    EXPECT_FALSE(defaults.text(QString::fromLatin1(SemanticSearchGroup::kChoiceKey))) << "already in use";
    click(both.picker(), 0);
    EXPECT_EQ(defaults.text(QString::fromLatin1(SemanticSearchGroup::kChoiceKey)), SemanticModel::base().id);
    EXPECT_EQ(both.picker().chosen(), 0);

    // Remove takes the model out of the count.
    QList<SheetButton*> buttons = modelRow(QStringLiteral("SigLIP 2 B/16 · 256"))->control()->findChildren<SheetButton*>();
    ASSERT_EQ(buttons.size(), 1);
    click(*buttons.first());
    ASSERT_TRUE(spinUntil([&] { return !made.front()->installed(); }));
    settle();
    EXPECT_EQ(both.selection(), SemanticModel::so400m().id);
    EXPECT_FALSE(both.picker().isEnabled());
}

TEST_F(SemanticSearchGroupTest, StopReturnsToDownloadWithoutAnErrorAndAFailureShowsTheLastErrorRow)
{
    const SemanticModel::Manifest manifest = published();
    Answer slow;
    slow.body = QByteArray(4000, 'z');
    slow.pace = 5ms;
    hub.answer("/" + manifest.imageEncoder.name.toLatin1(), slow);
    group(installers({manifest, SemanticModel::so400m()}));
    SemanticInstaller& base = *made.front();
    base.install();
    ASSERT_TRUE(spinUntil([&] { return hub.bodyBytesSent() > 10; }));
    settle();
    QList<SheetButton*> buttons = modelRow(manifest.title)->control()->findChildren<SheetButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Stop"));
    click(*buttons.first());
    ASSERT_TRUE(spinUntil([&] { return !base.running(); }));
    settle();
    EXPECT_FALSE(base.error());
    EXPECT_EQ(modelRow(QStringLiteral("Last error")), nullptr);
    EXPECT_TRUE(qobject_cast<SheetButton*>(modelRow(manifest.title)->control()));

    Answer missing;
    missing.status = 404;
    hub.answer("/" + manifest.imageEncoder.name.toLatin1(), missing);
    base.install();
    ASSERT_TRUE(spinUntil([&] { return !base.running(); }));
    settle();
    SettingsRow* failure = modelRow(QStringLiteral("Last error"));
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->note().text(), QStringLiteral("Could not download ImageEncoder.safetensors.zip (HTTP 404)."));
    EXPECT_FALSE(base.installed());
    EXPECT_TRUE(QDir(localPath(SemanticModel::folder())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral(".download-"))
                    .isEmpty())
        << "the download folder goes";
}

TEST_F(SemanticSearchGroupTest, AnInstallTriesEachAddressChecksTheDigestsAndUnpacksTheModel)
{
    const TinySigLip tiny;
    SemanticModel::Manifest manifest = SemanticModel::base();
    const std::pair<SemanticModel::FileSpec*, std::pair<QByteArray, QByteArray>> files[] = {
        {&manifest.imageEncoder, {"ImageEncoder.safetensors", tiny.imageFile()}},
        {&manifest.textEncoder, {"TextEncoder.safetensors", tiny.textFile()}},
        {&manifest.tokenizer, {"tokenizer.json", tiny.tokenizerJson()}},
    };
    for (const auto& [spec, member] : files) {
        const QString zip = temp / spec->name;
        writeZip(zip, {member});
        QFile read(zip);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray bytes = read.readAll();
        spec->sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        spec->bytes = bytes.size();
        // The first address is gone; the second holds the file.
        spec->urls = {hub.base().toString() + QStringLiteral("/gone/") + spec->name,
                      hub.base().toString() + QStringLiteral("/mirror/") + spec->name};
        hub.answer("/mirror/" + spec->name.toLatin1(), [&] {
            Answer answer;
            answer.body = bytes;
            return answer;
        }());
    }
    SemanticSearchGroup& shownGroup = group(installers({manifest, SemanticModel::so400m()}));
    SemanticInstaller& base = *made.front();
    click(*qobject_cast<SheetButton*>(modelRow(manifest.title)->control()));
    ASSERT_TRUE(spinUntil([&] { return !base.running(); }, 30s));
    settle();
    EXPECT_FALSE(base.error()) << qPrintable(base.error().value_or(QString()));
    EXPECT_TRUE(base.installed());
    EXPECT_TRUE(SemanticModel::isInstalled(manifest));
    EXPECT_EQ(hub.requests("/gone/" + manifest.imageEncoder.name.toLatin1()).size(), 1);
    EXPECT_EQ(shownGroup.selection(), manifest.id);

    // A digest that is not the published one installs nothing.
    SemanticModel::remove(manifest);
    manifest.tokenizer.sha256 = QString(64, u'0');
    shown.reset();
    made.clear();
    group(installers({manifest, SemanticModel::so400m()}));
    made.front()->install();
    ASSERT_TRUE(spinUntil([&] { return !made.front()->running(); }, 30s));
    settle();
    EXPECT_FALSE(made.front()->installed());
    ASSERT_NE(modelRow(QStringLiteral("Last error")), nullptr);
    EXPECT_TRUE(modelRow(QStringLiteral("Last error"))->note().text().contains(QStringLiteral("tokenizer.zip")))
        << qPrintable(modelRow(QStringLiteral("Last error"))->note().text());
}

TEST_F(SemanticSearchGroupTest, TheMirrorFieldStoresAUsableAddressAndRefusesAMalformedOneWithItsReason)
{
    const QString key = QString::fromLatin1(SemanticModel::kMirrorKey);
    // Left in the settings by hand: shown with its reason, and never used.
    defaults.set(key, QStringLiteral("https://models.example.org/tarnwick#top"));
    group(installers({published(), SemanticModel::so400m()}));
    EXPECT_EQ(shown->mirrorField().text(), QStringLiteral("https://models.example.org/tarnwick#top"));
    EXPECT_EQ(shown->mirrorRow().note().text(),
              QStringLiteral("The mirror address must not have a query (?…) or a fragment (#…). It is not used."));

    const struct {
        const char* typed;
        bool stored;
        QString note;  // its start
    } cases[] = {
        {"https://models.example.org/tarnwick", true, QStringLiteral("A server of your organisation")},
        {"http://10.0.0.7:8080/models/", true, QStringLiteral("A server of your organisation")},
        {"https://models.example.org/tarnwick?token=1", false,
         QStringLiteral("The mirror address must not have a query (?…) or a fragment (#…). It is not used.")},
        {"ftp://models.example.org/tarnwick", false,
         QStringLiteral("The mirror address must start with https:// or http://. It is not used.")},
        {"https://someone:secret@models.example.org", false,
         QStringLiteral("The mirror address must not hold a user name or password. It is not used.")},
        {"models.example.org/tarnwick", false,
         QStringLiteral("The mirror address isn't a full web address (https://…). It is not used.")},
        {"https:///tarnwick", false, QStringLiteral("The mirror address names no server. It is not used.")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        shown->mirrorField().clear();
        QTest::keyClicks(&shown->mirrorField(), QString::fromUtf8(each.typed));
        settle();
        if (each.stored) {
            EXPECT_EQ(defaults.text(key), QString::fromUtf8(each.typed));
        } else {
            EXPECT_FALSE(defaults.text(key)) << "a malformed address is never stored";
        }
        EXPECT_TRUE(shown->mirrorRow().note().text().startsWith(each.note)) << qPrintable(shown->mirrorRow().note().text());
    }
    shown->mirrorField().selectAll();
    QTest::keyClick(&shown->mirrorField(), Qt::Key_Backspace);
    EXPECT_FALSE(defaults.text(key)) << "emptied, no mirror is used";
    EXPECT_TRUE(shown->mirrorRow().note().text().startsWith(QStringLiteral("A server of your organisation")));
}

TEST_F(SemanticSearchGroupTest, AModelALoadFoundChangedOffersToBeInstalledAgain)
{
    const SemanticModel::Manifest manifest = published();
    TinySigLip().install(manifest);
    group(installers({manifest, SemanticModel::so400m()}));
    SemanticInstaller& base = *made.front();
    ASSERT_TRUE(spinUntil([&] { return base.installed(); }));
    {
        QFile weights(localPath(SemanticModel::directory(manifest)) + QStringLiteral("/ImageEncoder.safetensors"));
        ASSERT_TRUE(weights.open(QIODevice::ReadWrite));
        ASSERT_TRUE(weights.seek(100));
        ASSERT_TRUE(weights.putChar('\x7f'));
    }
    EXPECT_THROW(SemanticEncoder::create(manifest)->prepareImage(), SemanticModel::Failure);
    ASSERT_TRUE(spinUntil([&] { return base.damaged(); }));
    settle();
    QWidget* control = modelRow(manifest.title)->control();
    auto* changed = control->findChild<StatusLabel*>();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->text().text(), QStringLiteral("Changed since it was installed"));
    QList<SheetButton*> buttons = control->findChildren<SheetButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Install Again"));
    click(*buttons.first());
    ASSERT_TRUE(spinUntil([&] { return !base.running(); }, 30s));
    EXPECT_EQ(base.error(), QStringLiteral("Could not download ImageEncoder.safetensors.zip (HTTP 404)."))
        << "the install ran: the hub holds nothing";
    SemanticModel::forgetDamage(manifest);
}

} // namespace
} // namespace tarnwick::test
