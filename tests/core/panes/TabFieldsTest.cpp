/*
 * Checks how a tab loads custom fields and how it writes fields and comments back to files. A load
 * takes the schema from the tab's folder or one above it, runs on the work pool and is applied
 * through the event loop, so the tests settle both before they compare. One helper blocks schema
 * reads to fix the order in which loads end, and another makes a file refuse writes. Commits are
 * checked twice, in the tab's values and in what the file itself holds.
 */
#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "core/files/FinderComment.h"
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "support/PlistFixtures.h"
#include "support/UserXattrTest.h"

#include <QFile>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Values = TabFields::Values;

const QByteArray kTwoFields =
    R"({"fields": [{"id": "client", "name": "Client"}, {"id": "state", "name": "State", "kind": "choice"}]})";

// Waits for the field loads under way and applies their results.
void settleFieldLoads()
{
    // The order matters: a load hands over its result from a pool thread, so events processed
    // before the pool is idle could miss it.
    workPool().waitForDone();
    QCoreApplication::processEvents();
}

// Holds each read of one schema file at its start, in the order the reads
// come, until the test writes the schema the read is to find and lets it
// go: so the test decides which of two loads finishes first. Whatever is
// still held is let go at the end, so no load stays blocked.
class HeldSchemaReads : public FileSystemFaults {
public:
    explicit HeldSchemaReads(QString path) : path_(std::move(path)) {}
    ~HeldSchemaReads() override
    {
        const std::lock_guard lock(mutex_);
        // Sets the flag instead of releasing single numbers, so a read that arrives after this
        // passes as well.
        all_ = true;
        changed_.notify_all();
    }

    int error(Call call, const QString& path) override
    {
        // Other calls and other paths pass at once. The result is 0 on every way out, so this
        // class delays reads but never makes one fail.
        if (call != Call::read || path != path_)
            return 0;
        std::unique_lock lock(mutex_);
        // The number is taken under the mutex, so it is unique to this read: the first gets 0, the
        // second 1.
        const int arrival = arrivals_++;
        changed_.notify_all();
        // Each read waits for its own number, so releasing 1 lets the second read go on while the
        // first stays blocked. Waiting gives up the mutex, which lets further reads arrive.
        changed_.wait(lock, [&] { return all_ || released_.contains(arrival); });
        return 0;
    }

    // Returns once `count` reads have come and are held.
    bool waitForReads(int count)
    {
        std::unique_lock lock(mutex_);
        // The count never goes down, so reads already released still count. After 20 seconds
        // without enough reads the result is false, and the calling test fails instead of hanging.
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrivals_ >= count; });
    }

    // Writes `schema` into the file and lets the read that came `arrival`th
    // (from 0) go on to find it.
    void release(int arrival, const QByteArray& schema)
    {
        QFile file(path_);
        // A failed assertion returns from here before the release, so the read stays held until
        // the destructor frees it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(schema), schema.size());
        // The file is closed before the read is let go, so the read can't find a half-written
        // schema.
        file.close();
        const std::lock_guard lock(mutex_);
        released_.insert(arrival);
        changed_.notify_all();
    }

private:
    QString path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrivals_ = 0;
    QSet<int> released_;
    bool all_ = false;
};

// Makes a file immutable, which refuses every attribute write even to root,
// and mutable again at the end so the folder can be removed.
class ImmutableFile {
public:
    explicit ImmutableFile(const QString& path) : path_(path) { ok_ = setImmutable(true); }
    ~ImmutableFile()
    {
        // Undone only if the flag was really set here, so a file that could not be locked is left
        // as it is.
        if (ok_)
            setImmutable(false);
    }
    bool ok() const { return ok_; }

private:
    bool setImmutable(bool on)
    {
        const int descriptor = ::open(nativePath(path_).constData(), O_RDONLY);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes one bit and keeps the file's other flags. If reading the flags failed, `done` is
        // already false and the next line skips the write, so made-up flags never reach the file.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        return done;
    }

    QString path_;
    bool ok_ = false;
};

class TabFieldsTest : public UserXattrTest {
protected:
    // Returns a tab whose listing and field loads have both ended, so a test that starts a load
    // afterwards knows that the next held read belongs to it.
    std::unique_ptr<TabModel> openTab(const QString& folder)
    {
        auto tab = std::make_unique<TabModel>(fileURL(folder));
        EXPECT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
        settleFieldLoads();
        return tab;
    }

    QStringList fieldIDs(const TabModel& tab)
    {
        QStringList ids;
        for (const FieldDefinition& field : tab.fields().fieldSchema().fields)
            ids.append(field.id);
        return ids;
    }
};

} // namespace

TEST_F(TabFieldsTest, ATabLoadsItsFolderSchemaAndTheTextValuesOfItsFiles)
{
    // The schema lies one level above the tab's folder, so the tab must look upwards to find it.
    temp.file(FieldSchema::kFileName, kTwoFields);
    const QString tagged = temp.file("project/brief.txt", "x");
    temp.file("project/plain.txt", "x");
    // Writes the attribute directly to store a value that is not text. "hours" is an integer and
    // not in the schema either, so only "client" may show up below.
    setRaw(tagged, "user.com.moorcrest.fields",
           binaryPlist(temp, xmlPlist({{"client", "<string>Acme</string>"},
                                       {"hours", "<integer>12</integer>"}})));

    auto tab = openTab(temp / "project");
    EXPECT_EQ(fieldIDs(*tab), (QStringList{"client", "state"}));
    EXPECT_EQ(tab->fields().fieldValues(),
              (Values{{fileURL(tagged), {{"client", "Acme"}}}}));
}

TEST_F(TabFieldsTest, AFolderWhoseSchemaHasNoFieldsReadsNoValues)
{
    temp.file(FieldSchema::kFileName, kTwoFields);
    // The nearer schema wins although it is empty: the two fields of the folder above must not
    // show through.
    temp.file("blocked/" + QString(FieldSchema::kFileName), R"({"fields": []})");
    const QString tagged = temp.file("blocked/brief.txt", "x");
    // The file does hold a value, so an empty result below comes from the schema and not from a
    // bare file.
    ASSERT_TRUE(setFieldValue("Acme", "client", fileURL(tagged)));

    auto tab = openTab(temp / "blocked");
    EXPECT_TRUE(tab->fields().fieldSchema().fields.isEmpty());
    EXPECT_TRUE(tab->fields().fieldValues().isEmpty());
}

TEST_F(TabFieldsTest, OfTwoLoadsOnlyTheLaterOneApplies)
{
    const QByteArray first = R"({"fields": [{"id": "first", "name": "First"}]})";
    const QByteArray second = R"({"fields": [{"id": "second", "name": "Second"}]})";
    for (const bool laterFinishesFirst : {false, true}) {
        SCOPED_TRACE(laterFinishesFirst ? "the later load finishes first" : "in order");
        // The schema lies above the tab's folder, so making it does not
        // change the folder the tab watches.
        const QString base = temp.folder(laterFinishesFirst ? "b" : "a");
        temp.file((laterFinishesFirst ? "b" : "a") + QStringLiteral("/shown/one.txt"), "x");
        auto tab = openTab(base + "/shown");
        const QString schema = base + u'/' + FieldSchema::kFileName;

        HeldSchemaReads reads(schema);
        tab->loadFields();
        // Waiting here makes the first load arrival 0 and the second arrival 1; started back to
        // back, they could reach the file in either order.
        ASSERT_TRUE(reads.waitForReads(1));
        tab->loadFields();
        ASSERT_TRUE(reads.waitForReads(2));

        if (laterFinishesFirst) {
            reads.release(1, second);
            ASSERT_TRUE(spinUntil([&] { return fieldIDs(*tab) == QStringList{"second"}; }));
            // The older load now reads a valid schema and ends last, yet its result must not
            // replace the one already shown.
            reads.release(0, first);
        } else {
            reads.release(0, first);
            // One active thread means the first load has ended while the second is still held.
            // Processing events then gives the outdated result its chance to be applied, and the
            // fields must still be empty.
            ASSERT_TRUE(spinUntil([] { return workPool().activeThreadCount() == 1; }));
            QCoreApplication::processEvents();
            EXPECT_TRUE(fieldIDs(*tab).isEmpty());
            reads.release(1, second);
        }
        settleFieldLoads();
        EXPECT_EQ(fieldIDs(*tab), QStringList{"second"});
    }
}

TEST_F(TabFieldsTest, ALoadForAFolderTheTabLeftIsDropped)
{
    temp.file(FieldSchema::kFileName, kTwoFields);
    temp.folder("left");
    temp.folder("other");
    auto tab = openTab(temp / "left");
    ASSERT_EQ(fieldIDs(*tab), (QStringList{"client", "state"}));
    // The next load of "left" is held until the tab shows another folder.
    HeldSchemaReads reads(temp / ("left/" + QString(FieldSchema::kFileName)));
    tab->loadFields();
    ASSERT_TRUE(reads.waitForReads(1));
    tab->navigate(fileURL(temp / "other"));
    ASSERT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
    // Writes a schema into the folder already left. If the late result were applied, the tab would
    // show "stale" instead of the fields that "other" gets from above.
    reads.release(0, R"({"fields": [{"id": "stale", "name": "Stale"}]})");
    settleFieldLoads();
    EXPECT_EQ(fieldIDs(*tab), (QStringList{"client", "state"}));
}

TEST_F(TabFieldsTest, FieldCommitsTrimAndABlankCommitRemovesTheField)
{
    temp.file(FieldSchema::kFileName, kTwoFields);
    const QString path = temp.file("work/brief.txt", "x");
    const QUrl file = fileURL(path);
    ASSERT_TRUE(setFieldValue("draft", "state", file));
    auto tab = openTab(temp / "work");

    // Committing with no edit under way writes nothing.
    tab->fields().setFieldDraft("ignored");
    tab->commitFieldEdit();
    EXPECT_EQ(fieldValue("client", file), std::nullopt);

    tab->beginFieldEdit(file, "client");
    EXPECT_EQ(tab->fields().fieldDraft(), "");
    EXPECT_EQ(tab->fields().editingField(), (TabFields::FieldEdit{file, "client"}));
    tab->fields().setFieldDraft("  Acme \n");
    tab->commitFieldEdit();
    EXPECT_EQ(tab->fields().editingField(), std::nullopt);
    EXPECT_EQ(tab->fields().fieldDraft(), "");
    // The commit adds "client" beside the "state" value stored before the tab opened, so a write
    // must keep the file's other fields.
    EXPECT_EQ(tab->fields().fieldValues(), (Values{{file, {{"client", "Acme"}, {"state", "draft"}}}}));
    EXPECT_EQ(fieldValue("client", file), "Acme");

    tab->beginFieldEdit(file, "client");
    EXPECT_EQ(tab->fields().fieldDraft(), "Acme");
    tab->fields().setFieldDraft("   ");
    tab->commitFieldEdit();
    // The direct setter trims too: a lone tab character counts as blank and removes "state".
    tab->setFieldValue("\t", "state", file);
    EXPECT_TRUE(tab->fields().fieldValues().isEmpty());
    // With its last field removed the file loses the whole attribute, not just the entries in it.
    EXPECT_EQ(raw(path, "user.com.moorcrest.fields"), std::nullopt);
}

TEST_F(TabFieldsTest, ACommentCommitStoresTheTrimmedTextAndRefreshes)
{
    const QString path = temp.file("notes/plan.txt", "x");
    const QUrl file = fileURL(path);
    auto tab = openTab(temp / "notes");
    // Looks the file up anew on each call, since the refresh replaces the items. The fallback text
    // differs from both expected comments, so a missing file can't pass as an empty comment.
    auto comment = [&] {
        for (const FileItem& item : tab->items()) {
            if (item.url == file)
                return item.comment;
        }
        return QString("(not listed)");
    };

    tab->commitCommentEdit(); // no edit: nothing happens
    for (const auto& [draft, stored] : QList<std::pair<QString, QString>>{{"  Call back  \n", "Call back"},
                                                                            {" \n\t", ""}}) {
        tab->fields().setCommentDraft(draft);
        tab->fields().setEditingComment(file);
        tab->commitCommentEdit();
        EXPECT_EQ(tab->fields().editingComment(), std::nullopt);
        EXPECT_EQ(tab->fields().commentDraft(), "");
        EXPECT_EQ(readFinderComment(path), stored);
        // The file holds the comment at once, but the listed item gets it from a refresh that ends
        // later, hence the wait.
        EXPECT_TRUE(spinUntil([&] { return comment() == stored; })) << comment().toStdString();
    }
}

TEST_F(TabFieldsTest, ARefusedWriteLeavesWhatTheFileHoldsAndReportsTheFile)
{
    temp.file(FieldSchema::kFileName, kTwoFields);
    const QString path = temp.file("locked/brief.txt", "x");
    const QUrl file = fileURL(path);
    ASSERT_TRUE(setFieldValue("Acme", "client", file));
    auto tab = openTab(temp / "locked");
    ASSERT_EQ(tab->fields().fieldValues(), (Values{{file, {{"client", "Acme"}}}}));

    QList<QUrl> failed;
    QObject::connect(tab.get(), &TabModel::fieldWriteFailed,
                     [&](const QUrl& url) { failed.append(url); });
    // Locked only after the value is stored and loaded, as the flag would refuse that write too.
    // Being declared last, it is destroyed first, which makes the file mutable before the folder
    // is removed.
    const ImmutableFile locked(path);
    // Setting the flag needs support from the file system and a privilege the test run may lack,
    // so the test is skipped without them.
    if (!locked.ok())
        GTEST_SKIP() << "the file system of " << temp.path().toStdString()
                     << " cannot make a file immutable";

    tab->beginFieldEdit(file, "client");
    tab->fields().setFieldDraft("Globex");
    tab->commitFieldEdit();
    tab->setFieldValue("approved", "state", file);
    // Neither the new "client" nor the added "state" may appear: the tab shows what the file
    // holds, not what was typed.
    EXPECT_EQ(tab->fields().fieldValues(), (Values{{file, {{"client", "Acme"}}}}));
    EXPECT_EQ(fieldValue("client", file), "Acme");

    tab->fields().setCommentDraft("Never stored");
    tab->fields().setEditingComment(file);
    tab->commitCommentEdit();
    EXPECT_EQ(readFinderComment(path), "");
    // One report for each refused write: the edited field, the field set directly and the comment.
    EXPECT_EQ(failed, (QList<QUrl>{file, file, file}));
}
