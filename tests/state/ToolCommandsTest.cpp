/*
 * Checks when the catalogue's tools count as ready and what the Tools menu's commands leave in the
 * state: a sheet, a notice, a pane tool or an archive. A test makes its files in the temporary
 * folder first, then select() shows "w" with the given names selected, and only after that does it
 * ask ready() or run a command. The order matters because readiness is answered from the pane's
 * listing and selection, not from a fresh look at the disk.
 */
#include "actions/tools/AllTools.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/chrome/WindowBars.h"
#include "state/selection/SelectionCommands.h"
#include "state/tools/ToolTabs.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The catalogue's entries and the Tools menu's commands on a state over the
// folder "w" shown in the left pane; tools open as sheets, so the sheet
// they set stays to be seen.
class ToolCommandsTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        // The lambda captures this fixture, so TearDown clears the hook again; a beep after the
        // fixture is gone would otherwise count into a destroyed object.
        beepSound = [this] { ++beeps; };
        defaults.set(u"toolsAsTabs"_s, false);
        temp.folder("w");
    }
    void TearDown() override { beepSound = nullptr; }

    TabModel& tab() { return *state().left().activeTab(); }
    void select(const QStringList& names) { show(tab(), "w", names); }
    // Builds addresses from names alone, so a test can ask about files that are not selected, or
    // no longer on the disk.
    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> list;
        for (const QString& name : names)
            list.append(url("w/" + name));
        return list;
    }
    // The catalogue's answer is dereferenced unchecked, so the key must be one the catalogue
    // holds.
    bool ready(const char* key, const QStringList& names)
    {
        return state().toolTabs().isToolReady(*AllTools::item(QString::fromLatin1(key)), urls(names));
    }

    int beeps = 0;
};

TEST_F(ToolCommandsTest, TheReadinessTableOverRealSelections)
{
    temp.file("w/Photos.TAR.GZ", "x");
    temp.folder("w/Delivery");
    QStringList texts;
    // Cutting at the last slash turns a path ending in "w/note 3.txt" into "note 3.txt", the form
    // select() and ready() take.
    for (int index = 0; index < 10; ++index)
        texts.append(temp.file(QStringLiteral("w/note %1.txt").arg(index), "text").section(u'/', -1));
    temp.file("w/shot.png", solidPicture(8, 8, Qt::red, "PNG"));
    select({});

    // Nothing selected: only the state's own tests may pass.
    for (const AllTools::Group& group : AllTools::groups()) {
        for (const AllTools::Item& item : group.items) {
            // An entry without a condition is ready for an empty list, and so is one that asks
            // about the recorder, which is idle here; a condition on files has to fail.
            const bool fromState = item.ready == AllTools::Readiness::recorderIdle;
            EXPECT_EQ(state().toolTabs().isToolReady(item, {}), !item.ready || fromState) << item.key.toStdString();
        }
    }
    // The upper-case ending shows that archive names are matched without regard to case.
    EXPECT_TRUE(ready("extractHere", {"Photos.TAR.GZ"}));
    EXPECT_FALSE(ready("extractHere", {"note 1.txt"}));
    EXPECT_TRUE(ready("preflight", {"Delivery"}));
    EXPECT_FALSE(ready("convert", {"Delivery"}));
    // Ten texts and one picture at the end: a single fitting file among eleven is enough, and
    // without it upscale is refused.
    const QStringList mixed = texts + QStringList{"shot.png"};
    for (const char* key : {"upscale", "editImage", "slideshow"})
        EXPECT_TRUE(ready(key, mixed)) << key;
    EXPECT_FALSE(ready("upscale", texts));

    // A recording running: the three record entries wait, the capture not.
    state().recorder().setPhase(ScreenRecorder::Phase::of(ScreenRecorder::Phase::recording));
    for (const char* key : {"recordRegion", "recordWindow", "recordFullScreen"})
        EXPECT_FALSE(ready(key, {})) << key;
    EXPECT_TRUE(ready("captureRegion", {}));
    // The phase is idle again, so the start in flight is the sole reason left for holding the
    // record entry back.
    state().recorder().setPhase(ScreenRecorder::Phase::of(ScreenRecorder::Phase::idle));
    state().recorder().setStartInFlight(true);
    EXPECT_FALSE(ready("recordRegion", {}));
}

TEST_F(ToolCommandsTest, WhetherASourceIsAFolderComesFromTheListingNeverTheDisk)
{
    temp.folder("w/Delivery");
    temp.file("w/notes.txt", "text");
    temp.folder("elsewhere/Unlisted");
    // Lists "w" while Delivery still exists. Removing the folder before this step would leave
    // nothing in the listing to answer from.
    select({});
    // Asked on the main thread at every selection change, the readiness must
    // not wait on a disk: a folder gone since its listing still counts as
    // listed, and a folder no pane lists is not looked up.
    ASSERT_TRUE(QDir(temp / "w/Delivery").removeRecursively());
    EXPECT_TRUE(ready("preflight", {"Delivery"}));
    EXPECT_FALSE(state().toolTabs().isToolReady(*AllTools::item(u"preflight"_s), {url("elsewhere/Unlisted")}));
    EXPECT_FALSE(ready("preflight", {"notes.txt"}));
}

TEST_F(ToolCommandsTest, TheComparePairIsTheStatesNotTheList)
{
    temp.file("w/a.txt", "a");
    temp.file("w/b.txt", "b");
    select({"a.txt"});
    // The list names two files but one is selected, so there is no pair; below, an empty list is
    // ready because two are selected.
    EXPECT_FALSE(ready("compareFiles", {"a.txt", "b.txt"}));
    select({"a.txt", "b.txt"});
    EXPECT_TRUE(ready("compareFiles", {}));
    EXPECT_TRUE(ready("visualDiff", {}));
}

TEST_F(ToolCommandsTest, ChoosingAChecksumStoresItOnceAndOpensTheSheetEachTime)
{
    temp.file("w/a.txt", "a");
    select({"a.txt"});
    QSignalSpy stored(&state(), &AppState::checksumAlgorithmChanged);
    QSignalSpy opened(&state(), &AppState::sheetChanged);
    state().selection().showChecksum(Checksum::Algorithm::sha1);
    state().setSheet(std::nullopt);
    // The algorithm is already SHA-1, so nothing is stored a second time, yet the sheet opens
    // again. The sheet signal counts three: opened, cleared, opened.
    state().selection().showChecksum(Checksum::Algorithm::sha1);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(state().checksumAlgorithm(), Checksum::Algorithm::sha1);
    EXPECT_EQ(state().sheet(), SheetKind::checksum);
    EXPECT_EQ(opened.count(), 3);
    // The default is SHA-256: choosing it writes nothing.
    state().setChecksumAlgorithm(Checksum::Algorithm::sha256);
    // Drops the signal caused by going back from SHA-1 to SHA-256, so that the count covers the
    // two commands below alone.
    stored.clear();
    state().selection().showChecksum(Checksum::Algorithm::sha256);
    state().selection().showChecksum(Checksum::Algorithm::sha256);
    EXPECT_EQ(stored.count(), 0);
}

TEST_F(ToolCommandsTest, AskWithTheFieldHiddenPostsTheNoticeForSixSeconds)
{
    state().bars().setHeaderHidden({HeaderElement::filter});
    state().selection().askAssistant();
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, u"Assistant"_s);
    EXPECT_EQ(state().notice()->text, u"The top bar field is hidden — turn it on in Settings ▸ Top Bar."_s);
    EXPECT_TRUE(state().notice()->failed);
    // The two steps bracket the limit: the notice is still there after 5.9 seconds and gone after
    // 6.1.
    advance(std::chrono::milliseconds(5900));
    EXPECT_TRUE(state().notice());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(state().notice());
}

TEST_F(ToolCommandsTest, EditImageTakesTheFirstPictureAndOtherwiseChangesNothing)
{
    temp.folder("w/A folder");
    temp.file("w/b.png", solidPicture(4, 4, Qt::blue, "PNG"));
    temp.file("w/c.txt", "c");
    select({"c.txt", "A folder"});
    state().selection().editImage();
    EXPECT_FALSE(state().sheet());
    EXPECT_FALSE(state().editorTarget());
    // The folder is passed over although it is selected too; the picture becomes the target.
    select({"A folder", "b.png"});
    state().selection().editImage();
    EXPECT_EQ(state().editorTarget(), url("w/b.png"));
    EXPECT_EQ(state().sheet(), SheetKind::imageEditor);
}

TEST_F(ToolCommandsTest, TheJournalIsShownAgainNotToggledOff)
{
    state().selection().showJournal();
    // A toggle would hide the journal here. The repeated command and then the catalogue's entry
    // must both leave it showing.
    state().selection().showJournal();
    EXPECT_EQ(state().left().tool(), PaneTool::journal());
    state().toolTabs().runTool(*AllTools::item(u"journal"_s));
    EXPECT_EQ(state().left().tool(), PaneTool::journal());
}

TEST_F(ToolCommandsTest, CompressAsPacksTheSelectionAndSelectsTheArchive)
{
    temp.file("w/a.txt", "alpha");
    temp.file("w/b.txt", "beta");
    select({"a.txt", "b.txt"});
    // Two sources give the general name Archive, and tgz is spelled .tar.gz. A single source lends
    // its own name instead, as Cover.txt does for Cover.iso in the next test.
    runTask(state().selection().compressSelection(ArchiveFormat::tgz));
    deliverListings();
    EXPECT_TRUE(QFileInfo::exists(temp / "w/Archive.tar.gz"));
    EXPECT_TRUE(tab().selectedURLs().contains(url("w/Archive.tar.gz")));
    EXPECT_EQ(beeps, 0);

    // Nothing selected: the archive tool refuses, with a beep.
    select({});
    runTask(state().selection().compressSelection(ArchiveFormat::zip));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(QFileInfo::exists(temp / "w/Archive.zip"));
}

TEST_F(ToolCommandsTest, ADiskImageIsAnIsoImageBesideTheSelection)
{
    temp.file("w/Cover.txt", "cover");
    select({"Cover.txt"});
    runTask(state().selection().compressSelection(ArchiveFormat::dmg));
    deliverListings();
    const QString image = temp / "w/Cover.iso";
    ASSERT_TRUE(QFileInfo::exists(image)) << "no ISO image";
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An ISO 9660 volume descriptor starts at sector 16, and 16 × 2048 is 0x8000. Its first byte
    // is the type, so the identifier "CD001" begins one byte later.
    file.seek(0x8001);
    EXPECT_EQ(file.read(5), "CD001");
}

} // namespace
} // namespace tarnwick::test
