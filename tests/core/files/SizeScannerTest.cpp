/*
 * Checks the disk usage scan from measuring to display: the tree of sizes, the partial trees
 * published on the way, the status line, the treemap, removal from a tree and the category of a
 * file. A scan gets its stop question, its two callbacks and its clock from the caller, so the
 * tests decide when it ends and how time passes. Sizes are compared with the blocks the file
 * system reports for the same files, not with their lengths. A stopped scan must still return a
 * tree whose sums agree.
 */
#include "core/files/SizeCategory.h"
#include "core/files/SizeScanner.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"

#include "support/ChildRun.h"
#include "support/FolderTree.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// lstat measures a link itself and not its target. st_blocks counts units of 512 bytes whatever
// block size the file system uses. If the call fails, the zeroed status makes the result 0 next to
// the reported failure.
qint64 blocks(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return qint64(status.st_blocks) * 512;
}

// Keeps the order of the children, which the tests rely on to check the sorting.
QStringList names(const std::shared_ptr<SizeNode>& node)
{
    QStringList result;
    for (const auto& child : node->children)
        result.append(child->name);
    return result;
}

// Every folder's sums are its children's, and every child points at it.
void expectConsistent(const std::shared_ptr<SizeNode>& node)
{
    if (!node->isFolder)
        return;
    qint64 size = 0, files = 0;
    for (const auto& child : node->children) {
        size += child->size;
        files += child->files;
        EXPECT_EQ(child->parent.lock(), node) << child->name.toStdString();
        expectConsistent(child);
    }
    // A folder without children is left out, because such a node can carry counts of its own, as
    // the placeholder in a partial tree does.
    if (!node->children.isEmpty()) {
        EXPECT_EQ(node->size, size) << node->name.toStdString();
        EXPECT_EQ(node->files, files) << node->name.toStdString();
    }
}

class SizeScannerTest : public TempFolderTest {
protected:
    // Runs a scan with the fixture's clock and keeps what the callbacks report: updates adds up
    // over the scans of a test, while the other two fields hold the latest report.
    std::shared_ptr<SizeNode> scan(const QString& root, SizeScanner::IsCancelled stop = [] { return false; })
    {
        return SizeScanner::scan(
            QUrl::fromLocalFile(root), [&](const auto&) { ++updates; },
            [&](const std::optional<QUrl>& folder, qint64 count) {
                lastFolder = folder;
                skipped = count;
            },
            stop, clock);
    }

    // Stands still unless a test moves it, so time cannot trigger further partial trees by chance.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    int updates = 0;
    std::optional<QUrl> lastFolder;
    // Starts at a count no scan can report, so a 0 afterwards proves that the callback ran.
    qint64 skipped = -1;
};

TEST_F(SizeScannerTest, AnEmptyMissingOrStoppedRootIsAnEmptyRoot)
{
    temp.folder("Empty");
    temp.file("Full/a.txt", "a");
    struct Case {
        QString root;
        bool stop;
    };
    // An empty folder, a missing one and a stop at the first question look alike to the caller: a
    // folder node without content or parent, and no null pointer.
    for (const Case& c : {Case{temp / "Empty", false}, Case{temp / "missing", false},
                          Case{temp / "Full", true}}) {
        const auto root = scan(c.root, [&] { return c.stop; });
        EXPECT_EQ(root->size, 0) << c.root.toStdString();
        EXPECT_EQ(root->files, 0);
        EXPECT_TRUE(root->children.isEmpty());
        EXPECT_TRUE(root->isFolder);
        EXPECT_FALSE(root->parent.lock());
    }
    EXPECT_EQ(scan(temp / "Empty")->name, "Empty");
    // The path "/" has no last part to take a name from. Stopping at once keeps the test from
    // walking the machine's own file system.
    EXPECT_EQ(scan("/", [] { return true; })->name, "/");
}

// Disk blocks, not lengths: a sparse gigabyte holds almost nothing, a link
// to a large file adds nothing, and a file with two names counts twice.
TEST_F(SizeScannerTest, MeasuresAllocatedBlocksOfEveryPathButLinks)
{
    const QString data = temp.file("Root/Docs/data.bin", QByteArray(200'000, 'd'));
    const QString hidden = temp.file("Root/Docs/.secret", QByteArray(5'000, 's'));
    const QString small = temp.file("Root/small.txt", "x");
    const QString sparse = temp.file("Root/sparse.img");
    // Extends the length to 1 GiB without writing data, so length and allocated blocks are far
    // apart.
    ASSERT_EQ(::truncate(QFile::encodeName(sparse).constData(), 1LL << 30), 0);
    const QString large = temp.file("large.bin", QByteArray(1'000'000, 'l'));
    ASSERT_EQ(::symlink(QFile::encodeName(large).constData(), QFile::encodeName(temp / "Root/to large").constData()), 0);
    // Points at a folder above the scanned one; a scan that followed it would come back to Root
    // again and again.
    ASSERT_EQ(::symlink(QFile::encodeName(temp.path()).constData(), QFile::encodeName(temp / "Root/to all").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(data).constData(), QFile::encodeName(temp / "Root/again.bin").constData()), 0);

    const auto root = scan(temp / "Root");
    // data.bin, .secret, small.txt, sparse.img and again.bin, the second name of data.bin. The two
    // symbolic links are not among them.
    EXPECT_EQ(root->files, 5);
    EXPECT_EQ(root->size, 2 * blocks(data) + blocks(hidden) + blocks(small) + blocks(sparse));
    // A cross-check without blocks(): following the link to the large file or taking the sparse
    // file's length would go past this bound.
    EXPECT_LT(root->size, 1'000'000);
    ASSERT_EQ(names(root).size(), 4) << names(root).join(", ").toStdString();
    EXPECT_EQ(root->children.first()->name, "Docs"); // largest first: data and .secret
    EXPECT_EQ(root->find(QUrl::fromLocalFile(temp / "Root/to large")), nullptr);
    const auto docs = root->find(QUrl::fromLocalFile(temp / "Root/Docs"));
    ASSERT_TRUE(docs);
    EXPECT_TRUE(docs->isFolder);
    EXPECT_EQ(names(docs), QStringList({"data.bin", ".secret"}));
    expectConsistent(root);
    EXPECT_EQ(lastFolder, std::nullopt);
    // Links left out of the tree are not reported as skipped.
    EXPECT_EQ(skipped, 0);
}

TEST_F(SizeScannerTest, APackageIsOneLeafCountingTheFilesInside)
{
    const QString a = temp.file("Root/Tool.app/Contents/MacOS/tool", QByteArray(9'000, 't'));
    const QString b = temp.file("Root/Tool.app/Contents/Info.plist", "plist");
    const QString c = temp.file("Root/Tool.app/.hidden", "h");
    // A link inside the package to its own Contents; followed, it would count the tool and the
    // plist twice.
    ASSERT_EQ(::symlink("Contents", QFile::encodeName(temp / "Root/Tool.app/Current").constData()), 0);

    const auto root = scan(temp / "Root");
    ASSERT_EQ(root->children.size(), 1);
    const auto package = root->children.first();
    // The node is no folder although the path is one. That is what lets sizeCategory judge it by
    // its suffix and answer app.
    EXPECT_FALSE(package->isFolder);
    EXPECT_TRUE(package->children.isEmpty());
    EXPECT_EQ(package->files, 3);
    EXPECT_EQ(package->size, blocks(a) + blocks(b) + blocks(c));
    EXPECT_EQ(sizeCategory(package->url, package->isFolder), SizeCategory::app);
}

TEST_F(SizeScannerTest, AFolderOnAnotherDeviceIsCountedButNotEntered)
{
    const QString mountPoint = temp.folder("Root/Volume");
    temp.file("Root/here.txt", "here");
    // Mounting needs privileges the test may lack. A tmpfs has a device number of its own, which
    // makes the folder a border for the scan.
    if (::mount("tarnwick-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "mounting a tmpfs is refused here";
    // Written after the mount, so that it lies on the other device; a file made before would only
    // be hidden beneath it.
    temp.file("Root/Volume/inside.bin", QByteArray(100'000, 'i'));
    // The mount is taken away before the checks, because a failed ASSERT leaves the test at once
    // and would leave it in place.
    const auto root = scan(temp / "Root");
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);

    const auto volume = root->find(QUrl::fromLocalFile(mountPoint));
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->isFolder);
    EXPECT_EQ(volume->size, 0);
    EXPECT_EQ(volume->files, 0);
    EXPECT_TRUE(volume->children.isEmpty());
    // Only here.txt counts. The file on the other device shows up neither in the files nor in the
    // sizes, but its folder is reported as skipped.
    EXPECT_EQ(root->files, 1);
    EXPECT_EQ(skipped, 1);
}

TEST_F(SizeScannerTest, StoppingInsideAFolderKeepsWhatItMeasured)
{
    for (int index = 0; index < 40; ++index)
        temp.file(QStringLiteral("Root/Big/%1.bin").arg(index), QByteArray(5'000, 'b'));
    int asked = 0;
    // The scan is told to go on 20 times and measures 19 files, so one of those questions is not
    // spent on a file. The count is exact because the scan asks before it measures.
    const auto root = scan(temp / "Root", [&] { return ++asked > 20; });
    ASSERT_EQ(root->children.size(), 1);
    const auto big = root->children.first();
    EXPECT_TRUE(big->isFolder);
    EXPECT_EQ(big->files, 19);
    EXPECT_EQ(root->files, 19);
    expectConsistent(root);
}

// A clock that moves half a second whenever it is read, so that every
// chance to publish is taken.
class HurryingClock : public ManualClock {
public:
    // Returns the time before the step, so the first reading is the clock's start. The method must
    // be const to override the base, hence the cast; the object itself is not const where it is
    // created, which makes changing it legal.
    Duration now() const override
    {
        const Duration time = ManualClock::now();
        const_cast<HurryingClock*>(this)->advance(500ms);
        return time;
    }
};

TEST_F(SizeScannerTest, PartialTreesHoldTheFinishedEntriesAndAPlaceholder)
{
    for (int index = 0; index < 40; ++index)
        temp.file(QStringLiteral("Root/B/%1").arg(index), "b");
    temp.file("Root/A/one", "a");

    // A clock that stands still lets only the first partial tree out.
    scan(temp / "Root");
    EXPECT_EQ(updates, 1);

    // Calls the scanner directly instead of through the fixture, as the trees themselves are kept
    // and another clock is used.
    QList<std::shared_ptr<SizeNode>> partials;
    const auto root = SizeScanner::scan(
        QUrl::fromLocalFile(temp / "Root"), [&](const auto& partial) { partials.append(partial); },
        [](const auto&, qint64) {}, [] { return false; }, std::make_shared<HurryingClock>());
    ASSERT_GE(partials.size(), 3);
    for (const auto& partial : partials) {
        qint64 files = 0;
        for (const auto& child : partial->children)
            files += child->files;
        // A partial tree already adds up at its top, placeholder included. It is also a separate
        // object from the final root, so a reader can hold it while the scan goes on.
        EXPECT_EQ(partial->files, files);
        EXPECT_NE(partial, root);
    }
    // Inside B at its 16th file: no entry finished yet, or A finished first.
    const bool sawPlaceholder = std::any_of(partials.cbegin(), partials.cend(), [&](const auto& partial) {
        return std::any_of(partial->children.cbegin(), partial->children.cend(), [&](const auto& child) {
            return child->name == "B" && child->children.isEmpty() && child->files > 0 && child->files < 40;
        });
    });
    EXPECT_TRUE(sawPlaceholder);
    EXPECT_EQ(root->files, 41);
}

TEST(SizeScannerStatusTest, TellsProgressOrAStall)
{
    // The expected texts group digits the English way, as in 1,234. The default locale belongs to
    // the whole process, so the C locale is set at the end for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        qint64 files;
        std::optional<QString> folder;
        double silence;
        QString text;
    };
    const QString stall = QStringLiteral("No reply from the disk for %1 s — waiting for “Photos”. Stop keeps what’s scanned so far.");
    // From 20 s of silence on, the text speaks of a stall, with the seconds cut and not rounded:
    // 25.7 gives 25. It needs a folder to name; without one even 40 s of silence shows plain
    // progress.
    for (const Case& c : {
             Case{1234, QString("Photos"), 19.9, QStringLiteral("Scanning… 1,234 files · Photos")},
             Case{1, std::nullopt, 0, QStringLiteral("Scanning… 1 file")},
             Case{7, QString("Photos"), 20, stall.arg(20)},
             Case{7, QString("Photos"), 25.7, stall.arg(25)},
             Case{7, std::nullopt, 40, QStringLiteral("Scanning… 7 files")},
         })
        EXPECT_EQ(SizeScanner::statusText(c.files, c.folder, c.silence), c.text) << c.silence;
    QLocale::setDefault(QLocale::c());
}

TEST(SizeScannerTreemapTest, SquarifiesLargestFirstAndFillsTheRectangle)
{
    // The values add up to 24, the area of 6 by 4, so a value is its own area. The two sixes share
    // a column 3 wide and are 3 by 2 there. With the 4 added, the column would be 4 wide and the 4
    // itself only 1 high, a worse shape, so a new row begins.
    const QList<QRectF> rects = SizeScanner::treemap({6, 6, 4, 3, 2, 2, 1}, QRectF(0, 0, 6, 4));
    ASSERT_EQ(rects.size(), 7);
    EXPECT_EQ(rects.at(0), QRectF(0, 0, 3, 2));
    EXPECT_EQ(rects.at(1), QRectF(0, 2, 3, 2));
    const std::array<double, 7> values{6, 6, 4, 3, 2, 2, 1};
    double area = 0;
    for (qsizetype index = 0; index < rects.size(); ++index) {
        const QRectF& rect = rects.at(index);
        EXPECT_NEAR(rect.width() * rect.height(), values.at(index), 1e-9) << index;
        // The rectangle is widened by a hair because the positions are sums of rounded divisions.
        EXPECT_TRUE(QRectF(0, 0, 6, 4).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(rect)) << index;
        area += rect.width() * rect.height();
    }
    EXPECT_NEAR(area, 24, 1e-9);

    // When nothing can be drawn, as with a total of 0 or no width, the result still holds one
    // empty rectangle per value, so indexes keep matching the input.
    EXPECT_EQ(SizeScanner::treemap({0, 0}, QRectF(0, 0, 6, 4)), QList<QRectF>(2, QRectF()));
    EXPECT_EQ(SizeScanner::treemap({5}, QRectF(0, 0, 0, 4)), QList<QRectF>(1, QRectF()));
    EXPECT_EQ(SizeScanner::treemap({5}, QRectF(1, 2, 6, 4)), QList<QRectF>({QRectF(1, 2, 6, 4)}));
    EXPECT_TRUE(SizeScanner::treemap({}, QRectF(0, 0, 6, 4)).isEmpty());
}

TEST(SizeNodeTest, RemovingADeepFileLowersEveryFolderOnTheWay)
{
    auto file = std::make_shared<SizeNode>();
    file->url = QUrl::fromLocalFile("/r/a/b/c.txt");
    file->size = 100;
    file->files = 1;
    auto other = std::make_shared<SizeNode>();
    other->url = QUrl::fromLocalFile("/r/a/b/d.txt");
    other->size = 50;
    other->files = 1;
    const auto b = SizeNode::folder(QUrl::fromLocalFile("/r/a/b"), 150, 2, {file, other});
    const auto a = SizeNode::folder(QUrl::fromLocalFile("/r/a"), 150, 2, {b});
    // Its path begins with the same letters as /r/a and it comes first among the root's children.
    // A search that compared bare text without the slash would go down the wrong folder.
    const auto sibling = SizeNode::folder(QUrl::fromLocalFile("/r/ab"), 0, 0, {});
    const auto root = SizeNode::folder(QUrl::fromLocalFile("/r"), 150, 2, {sibling, a});

    EXPECT_EQ(root->find(QUrl::fromLocalFile("/r/a/b/c.txt")), file);
    // A path that is not in the tree removes nothing, whether the search fails deep inside or at
    // the root, and the sums stay as they are.
    EXPECT_EQ(root->remove(QUrl::fromLocalFile("/r/a/b/nothing")), std::nullopt);
    EXPECT_EQ(root->remove(QUrl::fromLocalFile("/elsewhere")), std::nullopt);
    EXPECT_EQ(root->size, 150);

    EXPECT_EQ(root->remove(QUrl::fromLocalFile("/r/a/b/c.txt")), (SizeNode::Removed{100, 1}));
    // Taking 100 from 150 leaves 50 in b, a and root alike, and one file of two.
    for (const auto& node : {b, a, root}) {
        EXPECT_EQ(node->size, 50) << node->name.toStdString();
        EXPECT_EQ(node->files, 1);
    }
    EXPECT_EQ(b->children, QList<std::shared_ptr<SizeNode>>({other}));
    EXPECT_EQ(root->find(QUrl::fromLocalFile("/r/a/b/c.txt")), nullptr);
}

TEST(SizeCategoryTest, ComesFromTheLowerCasedExtension)
{
    struct Case {
        const char* path;
        bool isFolder;
        SizeCategory category;
    };
    // Being a folder decides before the extension does, so Photos.app is a folder here and
    // Tool.APP an app. A name without an extension falls to other.
    for (const Case& c : {
             Case{"/x/Photos.app", true, SizeCategory::folder},
             Case{"/x/Tool.APP", false, SizeCategory::app},
             Case{"/x/a.JPG", false, SizeCategory::image},
             Case{"/x/a.braw", false, SizeCategory::video},
             Case{"/x/a.opus", false, SizeCategory::audio},
             Case{"/x/a.json", false, SizeCategory::document},
             Case{"/x/a.tgz", false, SizeCategory::archive},
             Case{"/x/a.weird", false, SizeCategory::other},
             Case{"/x/Makefile", false, SizeCategory::other},
         })
        EXPECT_EQ(sizeCategory(QUrl::fromLocalFile(c.path), c.isFolder), c.category) << c.path;
}

} // namespace

namespace {

// A tree large enough for helper threads gives the same tree, in listing
// order, as one thread would; stopped, it keeps what was measured up to the
// folder in hand, whole, and nothing after it.
TEST_F(SizeScannerTest, ATreeMeasuredSideBySideIsTheTreeOfOneThread)
{
    qint64 blocksOfAll = 0;
    for (int folder = 0; folder < 12; ++folder) {
        for (int file = 0; file < 300; ++file) {
            // Twelve folders with three subfolders of 100 files each. The length grows with the
            // folder's number, from 1 byte in F0 to 1101 in F11, so the folders can differ in
            // size.
            const QString path = temp.file(QStringLiteral("Root/F%1/%2/%3.txt").arg(folder).arg(file % 3).arg(file),
                                           QByteArray(folder * 100 + 1, 'f'));
            blocksOfAll += blocks(path);
        }
    }
    temp.file("Root/Tool.app/Contents/tool", "t");
    const auto root = scan(temp / "Root");
    EXPECT_EQ(root->files, 12 * 300 + 1);
    EXPECT_EQ(root->size, blocksOfAll + blocks(temp / "Root/Tool.app/Contents/tool"));
    ASSERT_EQ(root->children.size(), 13);
    for (const auto& folder : root->children) {
        if (folder->name == "Tool.app")
            continue;
        EXPECT_EQ(folder->files, 300) << folder->name.toStdString();
        EXPECT_EQ(folder->children.size(), 3) << folder->name.toStdString();
    }
    expectConsistent(root);

    // The order the root lists its folders in, as the scan met them.
    QStringList listed;
    // Skipping at each entry keeps the walk on the top level, so the list holds the root's own
    // entries in the order they are met.
    walkFolders(QFile::encodeName(temp / "Root"), [&](const WalkEntry& entry) {
        listed << displayText(entry.name());
        return TreeStep::skipFolder;
    });
    // Both limits lie well below the 3,601 files, so the scan ends midway, once earlier and once
    // later in the listing.
    for (const int stopAt : {1000, 2100}) {
        int asked = 0;
        const auto stopped = scan(temp / "Root", [&] { return ++asked > stopAt; });
        expectConsistent(stopped);
        EXPECT_LT(stopped->files, 12 * 300 + 1);
        QStringList kept;
        for (const auto& child : stopped->children)
            kept << child->name;
        // The nodes come sorted by size and the listing does not, so both are sorted by name
        // before they are compared as sets.
        kept.sort();
        // A prefix of the listing: nothing measured after the folder in hand.
        QStringList prefix = listed.mid(0, kept.size());
        prefix.sort();
        EXPECT_EQ(kept, prefix) << stopAt;
    }
}

// A tree deeper than the descriptors the process may hold is measured whole:
// no level the walk could not open for itself counts as empty.
TEST_F(SizeScannerTest, ATreeDeeperThanTheOpenFileLimitIsMeasuredWhole)
{
    const DeepTree made = deepTree(temp.folder("Deep"), 300, 100);
    ASSERT_EQ(made.files, 300);
    // The low limit on open files holds for a whole process, so the scan runs in a child and sends
    // its two numbers back as text. A crash or a run beyond 60 s leaves no result.
    const std::optional<QByteArray> measured = runInChild(
        [&] {
            const auto root = SizeScanner::scan(
                QUrl::fromLocalFile(temp / "Deep"), [](const auto&) {}, [](const auto&, qint64) {},
                [] { return false; });
            return QByteArray::number(root->files) + ' ' + QByteArray::number(root->size);
        },
        {.time = 60s, .openFiles = 128});
    ASSERT_TRUE(measured) << "the scan crashed or did not end";
    // Files and allocated bytes are compared together: a level taken for empty would lower the
    // numbers without any other sign.
    EXPECT_EQ(*measured, QByteArray::number(made.files) + ' ' + QByteArray::number(made.allocated));
}

} // namespace
