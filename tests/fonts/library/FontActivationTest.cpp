/*
 * Checks what happens when fonts are switched on and off in a FontLibrary: a font outside the
 * system's font folders gets a symbolic link in the link folder and an entry in the saved state.
 * The tests write real font files, get a library from the fixture and compare its own lists with
 * the links on disk and the JSON state file. A state written by hand has to be in place before
 * library() is called.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include "LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class FontActivation : public test::LibraryFixture {
protected:
    // Where each link of the link folder leads.
    QStringList linkTargets() const
    {
        QStringList targets;
        // QDir::System is needed to list links whose target is gone, since QDir does not count
        // those as files. Entries come in the order of the link names, so the targets are sorted
        // afterwards.
        for (const QFileInfo& link : QDir(linkFolder()).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            targets.append(link.symLinkTarget());
        targets.sort();
        return targets;
    }
    QStringList savedActivated() const
    {
        // Reads the file directly instead of asking the library, so it shows what a later start
        // would find. A missing file or key gives an empty list, and the saved order is kept.
        QFile file(stateFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList paths;
        for (const QJsonValue& path : QJsonDocument::fromJson(file.readAll()).object().value(u"activated"_s).toArray())
            paths.append(path.toString());
        return paths;
    }
};

TEST_F(FontActivation, ASystemFontIsNeitherLinkedNorRecordedYetTheStateIsSortedAndSaved)
{
    writeState(R"({"files":[],"folders":[],"activated":["/z/Z.ttf","/a/A.ttf"]})");
    const QString system = XdgFolders::dataHome() + u"/fonts/Sans.ttf"_s;
    QDir().mkpath(QFileInfo(system).path());
    QFile write(system);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write(sans);
    write.close();
    auto fonts = library();
    QSignalSpy activated(fonts.get(), &FontLibrary::activatedChanged);
    fonts->setActive(true, FontLibrary::faces(fileURL(system)));
    EXPECT_TRUE(linkTargets().isEmpty());
    EXPECT_EQ(activated.count(), 0);
    // The state went in with /z before /a. Nothing was added to it, yet the call still saved it,
    // now sorted.
    EXPECT_EQ(savedActivated(), (QStringList{u"/a/A.ttf"_s, u"/z/Z.ttf"_s}));
    // The font counts as active through its place under the data folder's fonts alone.
    EXPECT_TRUE(fonts->isActive(fileURL(system)));
}

TEST_F(FontActivation, TheTwoFacesOfACollectionRecordItsFileOnce)
{
    // Both faces of the collection carry the same file, so one link and one recorded path serve
    // the two.
    const QString pair = temp.file(u"Pair.ttc"_s, test::collection(sans, serif));
    auto fonts = library();
    const QList<FontFace> faces = FontLibrary::faces(fileURL(pair));
    ASSERT_EQ(faces.size(), 2);
    fonts->setActive(true, faces);
    EXPECT_EQ(fonts->state().activated, QStringList{pair});
    EXPECT_EQ(linkTargets(), QStringList{pair});
    EXPECT_EQ(fonts->lastError(), QString());
}

TEST_F(FontActivation, ASecondOfThreeThatFailsIsNamedInLastErrorAndTheOthersAreKept)
{
    const QString first = temp.file(u"A.ttf"_s, sans);
    // A name of 255 bytes, taken in the link folder by a file of another's:
    // the next free link name (" 2" added) is too long to be made.
    const QString longName = QString(251, u'b') + u".ttf"_s;
    // The name is 251 letters plus the four characters of .ttf, which makes 255; with " 2" it
    // would need 257.
    const QString second = temp.file(longName, serif);
    const QString third = temp.file(u"C.ttf"_s, serif);
    QDir().mkpath(linkFolder());
    QFile taken(linkFolder() + u'/' + longName);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    auto fonts = library();
    QSignalSpy errors(fonts.get(), &FontLibrary::lastErrorChanged);
    fonts->setActive(true, QList<QUrl>{fileURL(first), fileURL(second), fileURL(third)});
    // The message is the file name, a colon with a space, and the reason. A text longer than the
    // name plus 2 therefore proves that a reason follows.
    EXPECT_TRUE(fonts->lastError().startsWith(longName + u": "_s)) << fonts->lastError().toStdString();
    EXPECT_GT(fonts->lastError().size(), longName.size() + 2) << "with the reason";
    EXPECT_EQ(errors.count(), 1);
    // The failure does not end the batch: the third font is still linked and recorded, and the
    // failed one stays out of both the set and the saved file.
    EXPECT_EQ(fonts->activated(), (QSet<QString>{first, third}));
    EXPECT_EQ(savedActivated(), (QStringList{first, third}));
    // The font is already active, but the call still counts as a change and clears the error.
    fonts->setActive(true, QList<QUrl>{fileURL(first)});
    EXPECT_EQ(fonts->lastError(), QString()) << "cleared by the next change";
}

TEST_F(FontActivation, DeactivatingAFileNeverActivatedChangesNothing)
{
    const QString file = temp.file(u"A.ttf"_s, sans);
    auto fonts = library();
    QSignalSpy activated(fonts.get(), &FontLibrary::activatedChanged);
    // Switching off a font that is not on is no error and sends no signal.
    fonts->setActive(false, QList<QUrl>{fileURL(file)});
    EXPECT_TRUE(fonts->activated().isEmpty());
    EXPECT_EQ(fonts->lastError(), QString());
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(FontActivation, ActivatingAddsOnlyFilesOutsideTheLibraryOnceAndRescans)
{
    const QString watched = temp.folder(u"Watched"_s);
    const QString inside = temp.file(u"Watched/Sans.ttf"_s, sans);
    const QString outside = temp.file(u"Elsewhere/Pair.ttc"_s, test::collection(sans, serif));
    auto fonts = library();
    fonts->addFolder(fileURL(watched));
    // addFolder() brings its own scan. It has to be over here, so that scanning() after activate()
    // can only mean a new one.
    finishScan(*fonts);
    // Returns the families of the files passed in at once, without waiting for the scan. The file
    // inside the watched folder is among them but is not added to the state. DejaVu Sans has two
    // faces, one from each file, and DejaVu Serif has one, which makes the three faces found
    // later.
    const QList<FontFamily> families = fonts->activate({fileURL(inside), fileURL(outside)});
    EXPECT_EQ(fonts->state().files, QStringList{outside});
    EXPECT_TRUE(fonts->scanning());
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0].name, u"DejaVu Sans"_s);
    EXPECT_EQ(families[0].faces.size(), 2);
    finishScan(*fonts);
    EXPECT_EQ(fonts->faces().size(), 3);
    fonts->activate({fileURL(outside)});
    EXPECT_EQ(fonts->state().files, QStringList{outside});
    finishScan(*fonts);
}

TEST_F(FontActivation, StartMovesPathsOfTheEarlierDataFolderAndRegistersThemAgain)
{
    const QString home = XdgFolders::dataHome();
    // The font was moved with its data folder; its old link still leads to
    // the old place.
    const QString now = home + u"/Tarnwick/Font Library/Mine/Sans.ttf"_s;
    QDir().mkpath(QFileInfo(now).path());
    QFile write(now);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write(sans);
    write.close();
    const QString old = home + u"/Velloran/Font Library/Mine/Sans.ttf"_s;
    // Shares only its first letters with the old folder name, so it checks that the match ends at
    // a folder boundary and this path stays as it is.
    const QString other = home + u"/VelloranX/Serif.ttf"_s;
    QDir().mkpath(linkFolder());
    ASSERT_TRUE(QFile::link(old, linkFolder() + u"/Sans.ttf"_s));
    writeState(QJsonDocument(QJsonObject{{u"files"_s, QJsonArray{old, other}},
                                         {u"folders"_s, QJsonArray{}},
                                         {u"activated"_s, QJsonArray{old, other}}})
                   .toJson());
    auto fonts = library();
    // The paths are moved and the links renewed before start() returns; only the scan goes on
    // afterwards.
    fonts->start();
    EXPECT_EQ(fonts->state().files, (QStringList{now, other}));
    EXPECT_EQ(fonts->state().activated, (QStringList{now, other}));
    EXPECT_EQ(fonts->activated(), (QSet<QString>{now, other}));
    EXPECT_EQ(linkTargets(), QStringList{now}) << "the old link goes, the new path is linked, a missing file is not";
    // A second library reads the state file afresh, so it sees only what the first one has saved.
    EXPECT_EQ(library()->state().files, (QStringList{now, other})) << "saved";
    finishScan(*fonts);
    // The other file does not exist, so it keeps its entry in the state but adds no face.
    ASSERT_EQ(fonts->faces().size(), 1);
    EXPECT_EQ(localPath(fonts->faces()[0].file), now);
}

} // namespace
} // namespace tarnwick
