/*
 * Checks how folders are walked and fonts read, how the quick probe for fonts limits itself, and
 * how a library publishes the results of its scans. The first tests call the readers directly on
 * folders built in the temporary home; the later ones run a library, whose scans work in the
 * background and hand over their result through the event loop. Timing is kept under control by a
 * clock that steps on each reading, by a folder listing that can be held back, and by the
 * fixture's clock, which is advanced by hand.
 */
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"
#include "platform/fonts/FontDescriptors.h"

#include "LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// A clock that moves on by a step each time it is read.
class TickingClock : public Clock {
public:
    explicit TickingClock(Duration step) : step_(step) {}
    // The count goes up before it is used, so the first reading is one step and not zero. Between
    // the first reading and the fourth lie three steps.
    Duration now() const override { return step_ * ++reads_; }
    QDateTime date() const override { return {}; }
    // Finishes at once, so code that sleeps on this clock does not hold up a test.
    QCoro::Task<> sleep(Duration) override { co_return; }
    int reads() const { return reads_; }

private:
    Duration step_;
    mutable int reads_ = 0;
};

// Holds the listing of one folder until it goes, as a slow disk would.
class HeldListing : public FileSystemFaults {
public:
    explicit HeldListing(QString folder) : folder_(std::move(folder)) {}
    int error(Call call, const QString& path) override
    {
        // Runs on the thread that lists the folder. It first reports that it has arrived and then
        // waits; the permit is put back afterwards, so a single release lets any other listing of
        // this folder through as well.
        if (call == Call::list && path == folder_) {
            entered.release();
            go_.acquire();
            go_.release();
        }
        return 0;
    }
    void letGo() override { go_.release(); }

    // Open to the test, which waits on it to know that the scan is really inside the folder.
    QSemaphore entered;

private:
    QString folder_;
    QSemaphore go_;
};

class FontScan : public test::LibraryFixture {
protected:
    static QStringList ids(const QList<FontFace>& faces)
    {
        QStringList found;
        for (const FontFace& face : faces)
            found.append(face.id());
        return found;
    }
    QList<FontFace> inFolder(const QString& folder) const
    {
        FontDescriptors reader;
        return FontLibrary::facesInFolder(fileURL(folder), reader);
    }
};

TEST_F(FontScan, CollectionFacesKeepTheirIndexesWhenOneCannotBeRead)
{
    const QString three = temp.file(u"Three.ttc"_s, test::collection({sans, serif, sans}));
    // The container is well formed, but its one table is nothing a font is described by, so this
    // member gives no face.
    const QByteArray unreadable = FontConvert::writeSFNT({0x00010000, {{FontConvert::tag("abcd"), "wxyz"}}});
    const QString gap = temp.file(u"Gap.ttc"_s, test::collection({sans, unreadable, serif}));
    EXPECT_EQ(ids(FontLibrary::faces(fileURL(three))), (QStringList{three + u"#0"_s, three + u"#1"_s, three + u"#2"_s}));
    const QList<FontFace> faces = FontLibrary::faces(fileURL(gap));
    // Serif keeps index 2 although it is the second face found. Numbering the faces by position
    // would make the id point at the unreadable member.
    EXPECT_EQ(ids(faces), (QStringList{gap + u"#0"_s, gap + u"#2"_s}));
    ASSERT_EQ(faces.size(), 2);
    EXPECT_EQ(faces[1].family, u"DejaVu Serif"_s);
    EXPECT_EQ(faces[1].format, u"TTC"_s);
}

TEST_F(FontScan, AFileOpenForWritingElsewhereIsReadThroughItsDescriptor)
{
    const QString pair = temp.file(u"Pair.ttc"_s, test::collection(sans, serif));
    const QList<FontFace> mapped = FontLibrary::faces(fileURL(pair));
    ASSERT_EQ(mapped.size(), 2);
    // Open to write, the file cannot be leased, so it is not mapped.
    QFile writer(pair);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    EXPECT_EQ(FontLibrary::faces(fileURL(pair)), mapped);
}

// Hundreds of fonts are read on several threads, a window at a time: the
// faces are those each file gives alone, in the order the walk met them.
TEST_F(FontScan, AFolderOfManyFontsGivesEachFilesFacesInTheWalksOrder)
{
    const QByteArray pair = test::collection(sans, serif);
    for (int at = 0; at < 300; ++at) {
        const QString folder = u"Many/Folder %1/"_s.arg(at % 7);
        temp.file(folder + u"Font %1.ttf"_s.arg(at), at % 3 == 0 ? serif : sans);
        if (at % 50 == 0)
            temp.file(folder + u"Pair %1.ttc"_s.arg(at), pair);
        if (at % 60 == 0)
            temp.file(folder + u"Broken %1.otf"_s.arg(at), "not a font");
    }
    // Opening a pipe to read waits until someone writes, so a scan that tried to read this one
    // would hang.
    ASSERT_EQ(::mkfifo(nativePath(temp / u"Many/Folder 3/Pipe.ttf"_s).constData(), 0600), 0);
    QList<FontFace> expected;
    // The expected list comes from the same walk, but with one file read at a time, so it fixes
    // both the faces and their order.
    walkFolders(nativePath(temp / u"Many"_s), [&](const WalkEntry& entry) {
        if (entry.isRegularFile())
            expected.append(FontLibrary::faces(fileURL(entry.path())));
        return TreeStep::goOn;
    });
    // 300 single fonts, and two faces from each of the six pairs at 0, 50, 100, 150, 200 and 250.
    // The broken files and the pipe add none.
    ASSERT_EQ(expected.size(), 300 + 2 * 6);
    EXPECT_EQ(inFolder(temp / u"Many"_s), expected);
}

TEST_F(FontScan, AWindowedReaderReadsWhatAMappedOneReads)
{
    const QByteArray path = nativePath(temp.file(u"Pair.ttc"_s, test::collection(sans, serif)));
    FontDescriptors mapped;
    FontDescriptors windowed(FontDescriptors::Access::windowed);
    // The two ways of reading must agree on the whole descriptors, entry by entry, and not just on
    // how many there are.
    const QList<std::optional<FontDescriptor>> faces = mapped.ofFile(path);
    ASSERT_EQ(faces.size(), 2);
    EXPECT_EQ(windowed.ofFile(path), faces);
}

TEST_F(FontScan, TheWalkTakesFontExtensionsAnyCasePassesHiddenOnesAndEntersPackages)
{
    temp.file(u"Fonts/Demo.TTF"_s, sans);
    temp.file(u"Fonts/Demo.ttf.txt"_s, sans);
    temp.file(u"Fonts/.old/Old.ttf"_s, sans);
    temp.file(u"Fonts/.Hidden.ttf"_s, sans);
    temp.file(u"Fonts/Viewer.app/Contents/Resources/Inside.otf"_s, serif);
    temp.file(u"Fonts/Sub/Deeper/Serif.woff"_s, "not a font"); // no faces, no failure
    QStringList found = ids(inFolder(temp / u"Fonts"_s));
    found.sort();
    // What is left out shows the rules: Demo.ttf.txt has another last extension, the hidden file
    // and hidden folder are passed over, and the .woff is tried but holds no font.
    EXPECT_EQ(found, (QStringList{temp / u"Fonts/Demo.TTF#0"_s, temp / u"Fonts/Viewer.app/Contents/Resources/Inside.otf#0"_s}));
    EXPECT_TRUE(inFolder(temp / u"Missing"_s).isEmpty());
}

TEST_F(FontScan, LinksAreFollowedOnlyToFilesInsideTheFolderAndOnlyRegularFilesAreRead)
{
    const QString outside = temp.file(u"Elsewhere/Secret.ttf"_s, sans);
    const QString inside = temp.file(u"Fonts/Real.ttf"_s, serif);
    temp.folder(u"Elsewhere/Folder"_s);
    temp.file(u"Elsewhere/Folder/Far.ttf"_s, sans);
    // Three links with different fates: Out.ttf leads to a file outside the folder and is dropped,
    // In.ttf leads to one inside and is kept, and the link to a folder is not entered.
    ASSERT_EQ(::symlink(nativePath(outside).constData(), nativePath(temp / u"Fonts/Out.ttf"_s).constData()), 0);
    ASSERT_EQ(::symlink(nativePath(inside).constData(), nativePath(temp / u"Fonts/In.ttf"_s).constData()), 0);
    ASSERT_EQ(::symlink(nativePath(temp / u"Elsewhere/Folder"_s).constData(),
                        nativePath(temp / u"Fonts/Folder"_s).constData()),
              0);
    // A named pipe that would hold a reader that waited on it.
    ASSERT_EQ(::mkfifo(nativePath(temp / u"Fonts/Pipe.ttf"_s).constData(), 0600), 0);
    QStringList found = ids(inFolder(temp / u"Fonts"_s));
    found.sort();
    // In.ttf and Real.ttf are the same file, yet both are listed, each under its own path.
    EXPECT_EQ(found, (QStringList{temp / u"Fonts/In.ttf#0"_s, temp / u"Fonts/Real.ttf#0"_s}));
}

TEST_F(FontScan, TheProbeFindsAFontAtOnceButNeverEntersAPackage)
{
    temp.file(u"Package/Viewer.app/Inside.otf"_s, serif);
    TickingClock clock(1ms);
    // The full scan enters a package such as Viewer.app, but the probe does not, so a folder can
    // hold fonts that the probe does not report.
    EXPECT_FALSE(FontLibrary::containsFonts(fileURL(temp / u"Package"_s), 3000, 0.5, clock));
    temp.file(u"First/A.otf"_s, serif);
    TickingClock once(1ms);
    EXPECT_TRUE(FontLibrary::containsFonts(fileURL(temp / u"First"_s), 3000, 0.5, once));
    EXPECT_EQ(once.reads(), 1) << "only the start was read";
    EXPECT_FALSE(FontLibrary::containsFonts(fileURL(temp / u"Missing"_s), 3000, 0.5, clock));
}

TEST_F(FontScan, TheProbeStopsAtItsEntryBudgetOrAtAHundredthEntryPastItsTime)
{
    // More files than the budget of 3,000, so the budget and not the end of the folder stops the
    // look.
    for (int n = 0; n < 5000; ++n)
        temp.file(u"Many/"_s + QString::number(n) + u".txt"_s);
    const QUrl many = fileURL(temp / u"Many"_s);
    TickingClock still(0ms);
    EXPECT_FALSE(FontLibrary::containsFonts(many, 3000, 0.5, still));
    // The start, then every 100th of the 2,999 entries counted before the
    // 3,000th, which ends the look.
    EXPECT_EQ(still.reads(), 1 + 29);
    // The start is read at 200 ms. The readings at entries 100, 200 and 300 come 0.2, 0.4 and 0.6
    // s later, and the third is the first to pass the limit of 0.5 s.
    TickingClock slow(200ms);
    EXPECT_FALSE(FontLibrary::containsFonts(many, 3000, 0.5, slow));
    EXPECT_EQ(slow.reads(), 1 + 3) << "0.6 s had passed at the 300th entry";
    TickingClock none(0ms);
    EXPECT_FALSE(FontLibrary::containsFonts(many, 0, 0.5, none));
    EXPECT_EQ(none.reads(), 1) << "a budget of none still looks at one entry";
}

TEST_F(FontScan, ARescanPublishesFoldersBuiltInRootsAndSingleFilesAFileInBothTwice)
{
    const QString watched = temp.folder(u"Watched"_s);
    const QString both = temp.file(u"Watched/Sans.ttf"_s, sans);
    const QString google = temp.folder(u"google-fonts"_s);
    temp.file(u"google-fonts/Serif/Serif.ttf"_s, serif);
    auto fonts = library({google});
    FontLibraryState state;
    state.folders = {watched};
    state.files = {both};
    fonts->setState(state);
    fonts->rescan();
    finishScan(*fonts);
    // Watched folders come first, then the built-in roots, then the single files. The font that is
    // both in a folder and added by itself is listed twice, and both entries stay in its family,
    // which has two faces.
    EXPECT_EQ(ids(fonts->faces()), (QStringList{both + u"#0"_s, google + u"/Serif/Serif.ttf#0"_s, both + u"#0"_s}));
    ASSERT_EQ(fonts->families().size(), 2);
    EXPECT_EQ(fonts->families()[0].name, u"DejaVu Sans"_s);
    EXPECT_EQ(fonts->families()[0].faces.size(), 2);
}

TEST_F(FontScan, AnEmptyLibraryPublishesNothingAndAnUnchangedResultNotifiesNoOne)
{
    // The built-in root does not exist yet, so a missing root gives an empty result; adding a file
    // below creates it.
    auto fonts = library({temp / u"google-fonts"_s});
    fonts->rescan();
    finishScan(*fonts);
    EXPECT_TRUE(fonts->faces().isEmpty());
    EXPECT_TRUE(fonts->families().isEmpty());

    temp.file(u"google-fonts/Sans.ttf"_s, sans);
    // The spies start after the first scan, so they count what the next two scans send.
    QSignalSpy faces(fonts.get(), &FontLibrary::facesChanged);
    QSignalSpy families(fonts.get(), &FontLibrary::familiesChanged);
    fonts->rescan();
    finishScan(*fonts);
    EXPECT_EQ(faces.count(), 1);
    EXPECT_EQ(families.count(), 1);
    // Nothing on disk has changed, so this scan finds equal faces and families and both counts
    // must stay at one.
    fonts->rescan();
    finishScan(*fonts);
    EXPECT_EQ(faces.count(), 1);
    EXPECT_EQ(families.count(), 1);
}

TEST_F(FontScan, AnOlderScanEndingLastNeverReplacesANewerOne)
{
    const QString slow = temp.folder(u"Slow"_s);
    temp.file(u"Slow/Sans.ttf"_s, sans);
    const QString quick = temp.folder(u"Quick"_s);
    temp.file(u"Quick/Serif.ttf"_s, serif);
    auto fonts = library();
    FontLibraryState state;
    state.folders = {slow};
    fonts->setState(state);
    QSignalSpy scanning(fonts.get(), &FontLibrary::scanningChanged);
    // On the heap so that the hold can be ended in the middle of the test by deleting it, while
    // the library is still in use.
    auto* held = new HeldListing(slow);
    fonts->rescan();
    // Waits until the first scan is inside the slow folder. Without this the state could change
    // before that scan had begun its listing.
    ASSERT_TRUE(held->entered.tryAcquire(1, int(test::kEventWait.count())));
    state.folders = {quick};
    fonts->setState(state);
    fonts->rescan();
    // The newer scan publishes while the older one is still held, so results do not wait for scans
    // begun before them.
    ASSERT_TRUE(test::spinUntil([&] { return fonts->families().size() == 1; }));
    EXPECT_EQ(fonts->families()[0].name, u"DejaVu Serif"_s);
    EXPECT_TRUE(fonts->scanning()) << "the first scan still runs";
    // Lets the older scan finish last. Its Sans result is out of date and must not replace Serif.
    delete held;
    finishScan(*fonts);
    ASSERT_EQ(fonts->families().size(), 1);
    EXPECT_EQ(fonts->families()[0].name, u"DejaVu Serif"_s);
    // The two scans overlap, so the flag goes up once and comes down once, after the last of them
    // has ended.
    EXPECT_EQ(scanning.count(), 2);
}

TEST_F(FontScan, ChangesCloseTogetherGiveOneRescanAndALaterOneASecond)
{
    auto fonts = library({temp.folder(u"google-fonts"_s)});
    QSignalSpy scanning(fonts.get(), &FontLibrary::scanningChanged);
    fonts->scheduleRescan();
    clock->advance(100ms);
    fonts->scheduleRescan();
    clock->advance(100ms);
    fonts->scheduleRescan();
    // The requests came at 0, 100 and 200 ms and the time is now 399 ms. The wait counts from the
    // first request; if each one started it again, the scan would not be due until 600 ms.
    clock->advance(199ms);
    // The fixture's clock does not run the event loop, so a scan started too early needs real time
    // here to show itself.
    test::runEventLoop(20ms);
    EXPECT_EQ(scanning.count(), 0) << "nothing before 0.4 s after the first";
    EXPECT_TRUE(fonts->rescanPending());
    clock->advance(1ms);
    // Two signals make one whole scan, on and off, so the three requests gave a single one.
    ASSERT_TRUE(test::spinUntil([&] { return scanning.count() == 2; }));
    EXPECT_FALSE(fonts->rescanPending());
    clock->advance(100ms); // 0.5 s after the first change
    // This request comes after the first scan has ended and starts a wait of its own, from 500 to
    // 900 ms.
    fonts->scheduleRescan();
    clock->advance(400ms);
    ASSERT_TRUE(test::spinUntil([&] { return scanning.count() == 4; }));
    // Gives a scan too many the time to appear before the count is checked again.
    test::runEventLoop(20ms);
    EXPECT_EQ(scanning.count(), 4);
}

} // namespace
} // namespace tarnwick
