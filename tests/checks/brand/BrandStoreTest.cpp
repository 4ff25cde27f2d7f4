/*
 * Runs the guide store on real folders under a temporary home and checks what is on disk as well
 * as what the calls return. A guide is a folder below the root with a brand.json inside, while the
 * id of the current guide is kept apart, in Defaults. Tests go through save() and addLogo() or
 * write documents by hand, which leaves folder name, id and time free to choose. save() keeps an
 * order that listeners depend on: the document, then the current id, then the signal.
 */
#include "checks/brand/BrandStore.h"
#include "core/files/FolderPaths.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the checks.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList idsOf(const QList<BrandGuide>& guides)
{
    QStringList ids;
    for (const BrandGuide& guide : guides)
        ids.append(guide.id);
    return ids;
}

using test::ReadOnlyFolder;

class BrandStoreTest : public test::TempHomeTest {
protected:
    QString root() const { return temp / u"brands"_s; }

    // A brand.json written by hand into the folder `folder` of the root.
    QString write(const QString& folder, const QByteArray& json) const
    {
        return temp.file(u"brands/"_s + folder + u"/brand.json"_s, json);
    }

    QByteArray guideJson(const QString& id, double updated) const
    {
        return QStringLiteral(R"({"id": "%1", "name": "Guide %1", "updated": %2})").arg(id).arg(updated).toUtf8();
    }

    QString logo(const QString& name) const { return temp.file(u"source/"_s + name, "\x89PNG logo"); }

    // Declared before the store because members are built in this order and the store's
    // constructor takes the defaults.
    Defaults defaults{temp / u"defaults.json"_s};
    BrandStore store{root(), defaults};
};

TEST_F(BrandStoreTest, TheStandardStoreKeepsItsGuidesInTheApplicationsDataFolder)
{
    EXPECT_EQ(BrandStore::brandsFolder(), AppFolders::applicationDataPath() + u"/brands"_s);
    const BrandStore standard;
    EXPECT_EQ(standard.root(), BrandStore::brandsFolder());
    EXPECT_TRUE(QFileInfo(standard.root()).isDir());
}

TEST_F(BrandStoreTest, AnEmptyOrMissingFolderHasNoGuidesAndNoCurrentOne)
{
    EXPECT_TRUE(QFileInfo(root()).isDir()) << "the store makes its folder";
    EXPECT_TRUE(store.list().isEmpty());
    EXPECT_FALSE(store.current());

    // A folder that cannot be made, under a file.
    temp.file(u"plain"_s, "x");
    // The parent is a plain file, so the folder cannot be created. The constructor must get over
    // that, and reading then finds nothing.
    const BrandStore missing(temp / u"plain/brands"_s, defaults);
    EXPECT_TRUE(missing.list().isEmpty());
    EXPECT_FALSE(missing.current());
}

TEST_F(BrandStoreTest, ListingPassesOverEverythingThatIsNoReadableGuide)
{
    write(u"good"_s, guideJson(u"good"_s, 10));
    write(u".hidden"_s, guideJson(u"hidden"_s, 20));
    temp.folder(u"brands/empty"_s);
    temp.file(u"brands/stray.json"_s, guideJson(u"stray"_s, 30));
    write(u"noid"_s, R"({"name": "No id", "updated": 40})");
    write(u"numeric"_s, R"({"id": 7})");
    write(u"broken"_s, R"({"id": "broken")");
    temp.folder(u"brands/folderjson/brand.json"_s);
    // The folder's own name is ordinary here; it is the id inside the document that points out of
    // the root.
    write(u"escape"_s, guideJson(u"../escape"_s, 50));
    write(u"dot"_s, guideJson(u".."_s, 50));
    write(u"empty-id"_s, guideJson({}, 50));
    write(u"nul"_s, R"({"id": "a\u0000b", "updated": 50})");
    // A hostile brand.json is not read whole.
    temp.file(u"brands/huge/brand.json"_s, QByteArray(17 << 20, ' ') + guideJson(u"huge"_s, 60));

    // Newest first, 20 before 10, and a folder with a leading dot counts as well. The rejected
    // documents that have a time carry a later one, so a wrongly accepted guide would show up in
    // front.
    EXPECT_EQ(idsOf(store.list()), (QStringList{u"hidden"_s, u"good"_s}));
}

TEST_F(BrandStoreTest, GuidesListNewestFirstAndEqualTimesKeepTheFoldersOrder)
{
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
        write(id, guideJson(id, id == u"c"_s ? 300 : 100));
    QStringList sameTime;
    // The order of entries depends on the file system, so it is read and not assumed. Four guides
    // share the time 100, and their order holds only if the sort is stable.
    for (const QString& name : directoryContents(root()).names) {
        if (name != u"c"_s)
            sameTime.append(name);
    }
    EXPECT_EQ(idsOf(store.list()), QStringList{u"c"_s} + sameTime);
}

TEST_F(BrandStoreTest, TwoSavesInARowListTheSecondFirstAndMakeItCurrent)
{
    const BrandGuide first(u"first"_s, u"First"_s);
    const BrandGuide second(u"second"_s, u"Second"_s);
    // Saved in reverse first, so that the later save has to move `second` to the front. The stamps
    // must differ even when saves follow at once, or the folder order would decide.
    store.save(second);
    store.save(first);
    EXPECT_EQ(store.current()->id, u"first"_s);
    store.save(second);
    EXPECT_EQ(idsOf(store.list()), (QStringList{u"second"_s, u"first"_s}));
    EXPECT_EQ(defaults.text(u"currentBrandID"_s), u"second"_s);
    EXPECT_EQ(store.current()->id, u"second"_s);
}

TEST_F(BrandStoreTest, ASaveWritesACopyUpdatedNowThenMakesItCurrentThenSignals)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.updated = 5;
    bool heard = false;
    // changes() belongs to the class and not to this store, and the lambda refers to locals of the
    // test, so the connection has to be cut before they go out of scope.
    const QMetaObject::Connection connection =
        QObject::connect(&BrandStore::changes(), &BrandStoreChanges::changed, [&] {
            heard = true;
            // Listeners read again: the new document and the current id are there.
            const std::optional<BrandGuide> onDisk = BrandGuide::fromJson(contentsOf(root() + u"/G/brand.json"_s));
            ASSERT_TRUE(onDisk);
            EXPECT_GT(onDisk->updated, 5);
            EXPECT_EQ(defaults.text(u"currentBrandID"_s), u"G"_s);
        });
    const double before = BrandGuide::now();
    store.save(guide);
    QObject::disconnect(connection);
    // If the signal did not come, the checks inside the lambda would not run and nothing else
    // would tell.
    EXPECT_TRUE(heard);
    EXPECT_EQ(guide.updated, 5) << "the caller's value is not changed";
    const std::optional<BrandGuide> saved = store.current();
    ASSERT_TRUE(saved);
    EXPECT_GE(saved->updated, before);
    BrandGuide expected = guide;
    expected.updated = saved->updated;
    EXPECT_EQ(*saved, expected);
    EXPECT_EQ(contentsOf(root() + u"/G/brand.json"_s), saved->toJson());
    // Nothing but the document is left in the folder.
    EXPECT_EQ(directoryContents(root() + u"/G"_s).names, QStringList{u"brand.json"_s});
}

TEST_F(BrandStoreTest, AFailedSaveKeepsTheDocumentTheCurrentGuideAndIsNotSignalled)
{
    store.save(BrandGuide(u"other"_s, u"Other"_s));
    BrandGuide guide(u"G"_s, u"Acme"_s);
    store.save(guide);
    // Makes `other` current again, so that a failing save of G would be noticed if it changed the
    // current id. The spy starts after these saves and counts from zero.
    store.save(BrandGuide(u"other"_s, u"Other"_s));
    const QByteArray before = contentsOf(root() + u"/G/brand.json"_s);
    QSignalSpy changes(&BrandStore::changes(), &BrandStoreChanges::changed);

    guide.name = u"Renamed"_s;
    {
        const ReadOnlyFolder readOnly(root() + u"/G"_s);
        try {
            store.save(guide);
            ADD_FAILURE() << "the save went through";
        } catch (const BrandStore::Failure& failure) {
            EXPECT_TRUE(failure.message().contains(u"Renamed"_s)) << failure.message().toStdString();
        }
    }
    // The folder is writable again; this time the save fails because JSON has no way to write NaN.
    guide.colorTolerance = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(store.save(guide), BrandStore::Failure);

    EXPECT_EQ(contentsOf(root() + u"/G/brand.json"_s), before);
    EXPECT_EQ(directoryContents(root() + u"/G"_s).names, QStringList{u"brand.json"_s});
    EXPECT_EQ(defaults.text(u"currentBrandID"_s), u"other"_s);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(BrandStoreTest, WithTheCurrentFolderRemovedTheNewestGuideIsCurrent)
{
    write(u"old"_s, guideJson(u"old"_s, 100));
    write(u"new"_s, guideJson(u"new"_s, 200));
    write(u"gone"_s, guideJson(u"gone"_s, 50));
    defaults.set(u"currentBrandID"_s, u"gone"_s);
    // The oldest of the three is current because its id is stored; time decides only once that
    // guide is gone.
    EXPECT_EQ(store.current()->id, u"gone"_s);
    ASSERT_TRUE(QDir(root() + u"/gone"_s).removeRecursively());
    EXPECT_EQ(store.current()->id, u"new"_s);
    EXPECT_EQ(defaults.text(u"currentBrandID"_s), u"gone"_s) << "kept until the next save or pick";
}

TEST_F(BrandStoreTest, AFolderNamedUnlikeItsIdListsTheDocumentsIdAndSavesUnderIt)
{
    write(u"folder-name"_s, guideJson(u"real-id"_s, 100));
    const QList<BrandGuide> guides = store.list();
    ASSERT_EQ(guides.size(), 1);
    EXPECT_EQ(guides.front().id, u"real-id"_s);
    store.save(guides.front());
    EXPECT_TRUE(QFileInfo::exists(root() + u"/real-id/brand.json"_s));
    // Saving goes by the id, so it makes the folder real-id and leaves the hand-written document
    // as it was.
    EXPECT_EQ(contentsOf(root() + u"/folder-name/brand.json"_s), guideJson(u"real-id"_s, 100));
}

TEST_F(BrandStoreTest, ALogoTakesTheFirstFreeNumberedNameAndTheSourceStays)
{
    const QByteArray kept1 = "first logo", kept2 = "second logo";
    temp.file(u"brands/G/logo.png"_s, kept1);
    temp.file(u"brands/G/logo 2.png"_s, kept2);
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.logoFiles = {u"logo.png"_s, u"logo 2.png"_s};
    const QString source = logo(u"logo.png"_s);

    // The number goes before the extension and starts at 2: logo.png and logo 2.png are taken, so
    // logo 3.png is the first free name.
    store.addLogo(source, guide);
    EXPECT_EQ(guide.logoFiles, (QStringList{u"logo.png"_s, u"logo 2.png"_s, u"logo 3.png"_s}));
    EXPECT_EQ(contentsOf(root() + u"/G/logo 3.png"_s), "\x89PNG logo");
    EXPECT_EQ(contentsOf(root() + u"/G/logo.png"_s), kept1);
    EXPECT_EQ(contentsOf(root() + u"/G/logo 2.png"_s), kept2);
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(QFileInfo::exists(root() + u"/G/brand.json"_s)) << "adding a logo does not save";

    // A dangling link takes its name: nothing is written behind it.
    ASSERT_EQ(::symlink(qPrintable(temp / u"nowhere.png"_s), qPrintable(root() + u"/G/logo 4.png"_s)), 0);
    store.addLogo(source, guide);
    EXPECT_EQ(guide.logoFiles.back(), u"logo 5.png"_s);
    EXPECT_FALSE(QFileInfo::exists(temp / u"nowhere.png"_s));
    EXPECT_TRUE(QFileInfo(root() + u"/G/logo 4.png"_s).isSymLink());

    // A name without an extension counts on without a dot.
    const QString plain = logo(u"mark"_s);
    store.addLogo(plain, guide);
    store.addLogo(plain, guide);
    EXPECT_EQ(guide.logoFiles.mid(4), (QStringList{u"mark"_s, u"mark 2"_s}));
}

TEST_F(BrandStoreTest, ALogoOfANewGuideMakesItsFolderAndALinkedSourceIsCopiedAsAFile)
{
    const QString source = logo(u"mark.svg"_s);
    const QString link = temp / u"source/link.svg"_s;
    ASSERT_TRUE(QFile::link(source, link));
    BrandGuide guide(u"New"_s, u"New brand"_s);
    store.addLogo(link, guide);
    // The copy is named after the link, not after mark.svg behind it, while its content is the
    // target's.
    EXPECT_EQ(guide.logoFiles, QStringList{u"link.svg"_s});
    const QFileInfo copy(root() + u"/New/link.svg"_s);
    EXPECT_FALSE(copy.isSymLink());
    EXPECT_EQ(contentsOf(copy.filePath()), "\x89PNG logo");
}

TEST_F(BrandStoreTest, AFailedLogoLeavesTheGuideAndTheFolderAsTheyWere)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.logoFiles = {u"a.png"_s};
    temp.folder(u"brands/G"_s);
    {
        const ReadOnlyFolder readOnly(root() + u"/G"_s);
        EXPECT_THROW(store.addLogo(logo(u"logo.png"_s), guide), BrandStore::Failure);
    }
    // The folder can be written again here, so these failures come from the source: one is
    // missing, the other is a folder.
    EXPECT_THROW(store.addLogo(temp / u"source/missing.png"_s, guide), BrandStore::Failure);
    EXPECT_THROW(store.addLogo(temp.folder(u"source/folder.png"_s), guide), BrandStore::Failure);
    EXPECT_EQ(guide.logoFiles, QStringList{u"a.png"_s});
    EXPECT_TRUE(directoryContents(root() + u"/G"_s).names.isEmpty());
}

TEST_F(BrandStoreTest, LogoLocationsFollowTheNamesWhetherTheFilesAreThereOrNot)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    EXPECT_TRUE(store.logoURLs(guide).isEmpty());
    // The first two are plain names and give locations in this order. The other four are dropped
    // because they hold a separator, mean the parent folder or are empty.
    guide.logoFiles = {u"logo.png"_s, u"removed.svg"_s, u"../../escape.png"_s, u".."_s, u"a/b.png"_s, {}};
    temp.file(u"brands/G/logo.png"_s, "x");
    EXPECT_EQ(store.logoURLs(guide), (QList<QUrl>{fileURL(root() + u"/G/logo.png"_s),
                                                  fileURL(root() + u"/G/removed.svg"_s)}));
}

TEST_F(BrandStoreTest, AnIdThatIsNoSingleFolderNameIsRefusedSkippedAndIgnored)
{
    // Where a guide named "../outside" would land.
    temp.file(u"outside/brand.json"_s, guideJson(u"outside"_s, 900));
    const QByteArray outsideBefore = contentsOf(temp / u"outside/brand.json"_s);
    write(u"kept"_s, guideJson(u"kept"_s, 100));
    // The _s literal keeps its length, so the NUL inside the sixth id survives. 256 letters are
    // one more than the 255 that common file systems allow in a name.
    for (const QString& id : {u"../outside"_s, u".."_s, u"."_s, QString(), u"a/b"_s, u"a\0b"_s, QString(256, u'x')}) {
        BrandGuide guide(id, u"Hostile"_s);
        try {
            store.save(guide);
            ADD_FAILURE() << "saved " << id.toStdString();
        } catch (const BrandStore::Failure& failure) {
            EXPECT_TRUE(failure.message().contains(u"Hostile"_s)) << failure.message().toStdString();
        }
        EXPECT_THROW(store.addLogo(logo(u"logo.png"_s), guide), BrandStore::Failure);
        EXPECT_TRUE(guide.logoFiles.isEmpty());
        // Set by hand, since addLogo() refused: even a plain logo name must give no location when
        // the id is refused.
        guide.logoFiles = {u"logo.png"_s};
        EXPECT_TRUE(store.logoURLs(guide).isEmpty());
        EXPECT_FALSE(store.guide(id)) << id.toStdString();
    }
    ASSERT_TRUE(store.guide(u"kept"_s));
    EXPECT_EQ(store.guide(u"kept"_s)->id, u"kept"_s);
    EXPECT_FALSE(store.guide(u"missing"_s));
    EXPECT_EQ(contentsOf(temp / u"outside/brand.json"_s), outsideBefore);
    EXPECT_EQ(directoryContents(temp / u"outside"_s).names, QStringList{u"brand.json"_s});
    EXPECT_EQ(directoryContents(root()).names, QStringList{u"kept"_s});
    EXPECT_FALSE(defaults.text(u"currentBrandID"_s));

    // Seen from the root, ../outside is a real folder with a readable document of time 900. The
    // stored id must not lead there, so current() falls back to the newest guide in the root.
    defaults.set(u"currentBrandID"_s, u"../outside"_s);
    EXPECT_EQ(store.current()->id, u"kept"_s);
}

} // namespace
} // namespace tarnwick
