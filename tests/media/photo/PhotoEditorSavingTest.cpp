/*
 * Runs editor saves on real files in a temporary home and checks the folder, the Trash and the
 * editor's own state afterwards. A typical test writes a picture with photo(), opens it through
 * editorOf(), sets an edit and calls save(), which spins the event loop until the outcome is
 * there; small helpers then read back names, bytes and formats. The fixture plays the editor's
 * host: it hands out the tab that reveals the saved file and records the busy calls. The fault
 * objects and the name taker have to stay in scope for the whole save they are meant to disturb.
 */
#include "media/photo/PhotoEditorController.h"

#include "core/panes/TabModel.h"
#include "media/images/ImageConvert.h"
#include "media/images/HeifImages.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/NameTakenMeanwhile.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

// A folder whose files cannot be written.
class UnwritableFolder final : public FileSystemFaults {
public:
    explicit UnwritableFolder(QString folder) : folder_(std::move(folder)) {}
    int error(Call call, const QString& path) override
    {
        // absolutePath() is the parent folder, so this matches files lying directly in the folder
        // and not those in a subfolder. For /t/photos a write to /t/photos/a.jpg gets EACCES,
        // while one to /t/photos/x/a.jpg gets 0. Renames pass.
        return call == Call::write && QFileInfo(path).absolutePath() == folder_ ? EACCES : 0;
    }

private:
    QString folder_;
};

// A Trash that refuses the one file.
class RefusingTrash final : public FileSystemFaults {
public:
    explicit RefusingTrash(QString file) : file_(std::move(file)) {}
    // Writes go through, so a save gets as far as having its new file before the move of the old
    // one is refused.
    int error(Call call, const QString& path) override { return call == Call::rename && path == file_ ? EPERM : 0; }

private:
    QString file_;
};

class PhotoEditorSavingTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        folder = temp.folder(u"photos"_s);
        tab = std::make_unique<TabModel>(fileURL(folder));
        // The first listing has to be over before a test writes its photo, or the two would
        // overlap.
        ASSERT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
    }

    // The settle timers still asleep end and the renders still running
    // finish, with nobody to tell, before what they use goes.
    void TearDown() override
    {
        // The order counts: timers that come due may still hand work to the pool, so the pool is
        // waited for after them, and results queued for this thread are delivered last.
        clock->advance(std::chrono::seconds(1));
        workPool().waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A painted photo saved as `name` in the format its extension names
    // (PNG without one); a null URL when this machine cannot write it.
    QUrl photo(const QString& name, const char* format = nullptr)
    {
        // The sides differ so that a quarter turn shows in the size: 120 by 80 becomes 80 by 120.
        // The left 60 columns are blue and the rest orange.
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(200, 90, 40));
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 80; ++y)
                image.setPixelColor(x, y, QColor(30, 60, 200));
        const QString path = folder + u'/' + name;
        // The last piece after a dot, in lower case: "photo.JPG" gives "jpg". A name without a dot
        // comes back whole, so "photo" matches neither branch below and ends at the image writer.
        const QString ext = name.section(u'.', -1).toLower();
        if (ext == u"heic") {
            const std::optional<QByteArray> bytes = HeifImages::encode(image, HeifImages::Codec::hevc, 90);
            if (!bytes)
                return {};
            temp.file(u"photos/"_s + name, *bytes);
        } else if (ext == u"webp") {
            temp.file(u"photos/"_s + name, ImageConvert::encode(image, ImageFormat::webp, std::nullopt, name, 0.9));
        } else {
            // With a null format the writer goes by the extension, so a name without one needs the
            // format passed in.
            QImageWriter writer(path, format);
            EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        }
        return fileURL(path);
    }

    std::unique_ptr<PhotoEditorController> editorOf(const QUrl& url)
    {
        // The callbacks capture the fixture, and revealTab lends a pointer the fixture still owns,
        // so the editor must not outlive the test body.
        PhotoEditorController::Host host;
        host.setBusy = [this](bool busy) { busyCalls.push_back(busy); };
        host.revealTab = [this] { return tab.get(); };
        host.refreshAll = [this] { tab->reload(); };
        auto editor = std::make_unique<PhotoEditorController>(url, host, PhotoEditorController::standardRenderer(),
                                                              clock);
        editor->load();
        // Loading is asynchronous; without this wait a test could edit and save before there is a
        // picture.
        EXPECT_TRUE(spinUntil([&] { return !editor->preview().isNull(); }));
        return editor;
    }

    // Saves and waits for the outcome, which may come at once; "Saving…"
    // shows meanwhile.
    static void save(PhotoEditorController& editor, bool asCopy)
    {
        QStringList shown;
        // The connection's context. Declared after the list, it is destroyed first, which cuts the
        // connection before the list the lambda refers to is gone.
        QObject watch;
        QObject::connect(&editor, &PhotoEditorController::statusChanged, &watch,
                         [&] { shown << editor.status(); });
        editor.save(asCopy);
        ASSERT_TRUE(spinUntil([&] { return !editor.saving(); }));
        // Two changes exactly: the one for the running save and the one for its outcome. A failed
        // ASSERT here leaves this helper, not the test that called it.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.front(), u"Saving…"_s);
    }

    QStringList names() const
    {
        // Hidden brings in dotted leftovers of a save, and System brings in links whose target is
        // missing, which Files alone would leave out.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QStringList trashed() const
    {
        return QDir(home.path() + u"/.local/share/Trash/files"_s).entryList(QDir::Files, QDir::Name);
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so comparing it with a real picture's
        // bytes fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray formatOf(const QString& path) { return QImageReader(path).format(); }
    bool selected(const QString& name) const
    {
        // The tab reloads asynchronously, so the selection is waited for. Other selected files
        // would not make this false.
        return spinUntil([&] { return tab->selection().contains(fileURL(folder + u'/' + name)); });
    }

    QString folder;
    std::unique_ptr<TabModel> tab;
    // Shared with the editors. Only TearDown advances it, so a delay measured by this clock does
    // not run out in a test body.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::vector<bool> busyCalls;
};

TEST_F(PhotoEditorSavingTest, SaveReplacesThePhotoUnderItsOwnNameAndTheOldOneGoesToTheTrash)
{
    const QUrl url = photo(u"photo.JPG"_s, "jpeg");
    const QByteArray before = bytesOf(localPath(url));
    // The new file keeps the photo's permissions.
    const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(localPath(url), kept));
    auto editor = editorOf(url);
    PhotoEdit edit;
    edit.exposure = 1;
    edit.quarterTurns = 1;
    editor->setEdit(edit);
    ASSERT_TRUE(editor->dirty());

    save(*editor, false);
    EXPECT_EQ(editor->status(), u"Saved — the previous version is in the Trash"_s);
    EXPECT_EQ(names(), QStringList{u"photo.JPG"_s});
    EXPECT_EQ(trashed(), QStringList{u"photo.JPG"_s});
    EXPECT_EQ(bytesOf(home.path() + u"/.local/share/Trash/files/photo.JPG"_s), before);
    EXPECT_EQ(formatOf(localPath(url)), "jpeg");
    // On Unix, Qt also reports what the current user may do, as ReadUser and WriteUser. Those bits
    // were not in the set given above and are masked out before comparing.
    EXPECT_EQ(QFile::permissions(localPath(url)) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kept);
    EXPECT_TRUE(selected(u"photo.JPG"_s));
    // The editor starts over from the new file: turned, with nothing to undo.
    EXPECT_EQ(editor->edit(), PhotoEdit());
    // The turn and the exposure are in the file's pixels now; an edit kept in the editor would
    // apply them a second time.
    EXPECT_EQ(editor->savedEdit(), PhotoEdit());
    EXPECT_TRUE(editor->history().steps().empty());
    EXPECT_TRUE(editor->history().undone().empty());
    EXPECT_FALSE(editor->history().restoring());
    EXPECT_FALSE(editor->dirty());
    EXPECT_EQ(busyCalls, std::vector<bool>({true, false}));
    // The new file is loaded asynchronously as well, and its swapped sides show that the turn was
    // written.
    ASSERT_TRUE(spinUntil([&] { return editor->source().size() == QSize(80, 120); }));
}

TEST_F(PhotoEditorSavingTest, EachSaveGoesWhereItsFormatSays)
{
    struct Case {
        QString photo;
        bool asCopy;
        bool transparent;
        QStringList written;  // the names written by two saves
        QByteArray format;
    };
    const bool heic = HeifImages::canEncode(HeifImages::Codec::hevc);
    // A save that changes the format gets a new name beside the original, even when no copy was
    // asked for. A hidden background needs transparency, which JPEG lacks, so photo.jpg goes to
    // photo.png. Copies take "edited" before the number, and .jpeg becomes .jpg.
    std::vector<Case> cases{
        {u"photo.jpg"_s, false, true, {u"photo.png"_s, u"photo 2.png"_s}, "png"},
        {u"image.webp"_s, false, false, {u"image.png"_s, u"image 2.png"_s}, "png"},
        {u"photo.jpg"_s, true, false, {u"photo edited.jpg"_s, u"photo edited 2.jpg"_s}, "jpeg"},
        {u"photo.jpeg"_s, true, false, {u"photo edited.jpg"_s, u"photo edited 2.jpg"_s}, "jpeg"},
        {u"photo"_s, false, false, {u"photo.png"_s, u"photo 2.png"_s}, "png"},
    };
    if (heic)
        cases.push_back({u"photo.heic"_s, false, false, {u"photo.jpg"_s, u"photo 2.jpg"_s}, "jpeg"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photo.toStdString());
        // The cases share one folder; files left by an earlier case would shift the numbers in the
        // expected names.
        for (const QString& name : names())
            QFile::remove(folder + u'/' + name);
        const QUrl url = photo(c.photo, c.photo == u"photo"_s ? "png" : nullptr);
        const QByteArray original = bytesOf(localPath(url));
        auto editor = editorOf(url);
        PhotoEdit edit;
        edit.backgroundVisible = !c.transparent;
        edit.saturation = 0.5;
        for (const QString& written : c.written) {
            // Gives each of the two saves a fresh change to write: 0.6, then 0.7.
            edit.saturation += 0.1;
            editor->setEdit(edit);
            save(*editor, c.asCopy);
            EXPECT_EQ(editor->status(), u"Saved as "_s + written);
            EXPECT_EQ(formatOf(folder + u'/' + written), c.format);
            EXPECT_TRUE(selected(written));
            // Editing goes on in the same picture, saved as it is.
            EXPECT_EQ(editor->edit(), edit);
            EXPECT_EQ(editor->savedEdit(), edit);
            EXPECT_FALSE(editor->dirty());
        }
        EXPECT_EQ(bytesOf(localPath(url)), original);
        // The original and the two saved files, with no temporary file left over.
        EXPECT_EQ(names().size(), 3);
        EXPECT_TRUE(trashed().isEmpty());
    }
    // Skipping comes last so that the other cases have run and been checked on a machine without
    // the encoder.
    if (!heic)
        GTEST_SKIP() << "this machine's libheif has no HEVC encoder for photo.heic";
}

TEST_F(PhotoEditorSavingTest, ATiffWithItsBackgroundHiddenStaysTiffAndIsReplaced)
{
    const QUrl url = photo(u"scan.tiff"_s);
    auto editor = editorOf(url);
    PhotoEdit edit;
    // TIFF can hold transparency, so unlike the JPEG case above this save needs no other format
    // and replaces the file in place.
    edit.backgroundVisible = false;
    editor->setEdit(edit);
    save(*editor, false);
    EXPECT_EQ(editor->status(), u"Saved — the previous version is in the Trash"_s);
    EXPECT_EQ(names(), QStringList{u"scan.tiff"_s});
    EXPECT_EQ(trashed(), QStringList{u"scan.tiff"_s});
    EXPECT_EQ(formatOf(localPath(url)), "tiff");
    EXPECT_TRUE(QImage(localPath(url)).hasAlphaChannel());
}

TEST_F(PhotoEditorSavingTest, ANameTakenByAnyEntryIsPassedOver)
{
    const QUrl url = photo(u"photo.jpg"_s);
    // A link to nothing holds its name; another program takes the next one
    // between the choice and the rename.
    ASSERT_TRUE(QFile::link(u"/nowhere/at/all"_s, folder + u"/photo edited.jpg"_s));
    auto editor = editorOf(url);
    PhotoEdit edit;
    edit.exposure = 1;
    editor->setEdit(edit);
    // With the first name held by the link and the second taken during the save, the copy must end
    // at number 3, and the other program's file must keep its content.
    const test::NameTakenMeanwhile taker(folder + u"/photo edited 2.jpg"_s);
    save(*editor, true);
    EXPECT_EQ(editor->status(), u"Saved as photo edited 3.jpg"_s);
    EXPECT_EQ(bytesOf(folder + u"/photo edited 2.jpg"_s), "someone else's");
    EXPECT_EQ(formatOf(folder + u"/photo edited 3.jpg"_s), "jpeg");
}

TEST_F(PhotoEditorSavingTest, AFailingWriteOrARefusingTrashLeavesThePhotoUntouched)
{
    const QUrl url = photo(u"photo.jpg"_s);
    const QByteArray original = bytesOf(localPath(url));
    auto editor = editorOf(url);
    PhotoEdit edit;
    edit.exposure = -1;
    editor->setEdit(edit);
    // The fault object is made anew in each round and covers both ways of saving, since either one
    // writes into this folder.
    for (const bool asCopy : {false, true}) {
        const UnwritableFolder unwritable(folder);
        save(*editor, asCopy);
        EXPECT_TRUE(editor->status().startsWith(u"Could not save: "_s)) << editor->status().toStdString();
        // The first letter is left out so that either case matches.
        EXPECT_TRUE(editor->status().contains(u"ermission"_s)) << editor->status().toStdString();
    }
    {
        const RefusingTrash refusing(localPath(url));
        save(*editor, false);
        EXPECT_TRUE(editor->status().startsWith(u"Could not save: "_s)) << editor->status().toStdString();
        EXPECT_TRUE(editor->status().contains(u"photo.jpg"_s)) << editor->status().toStdString();
    }
    // Nothing beside the photo, nothing in the Trash, and the edit is still
    // to be saved.
    EXPECT_EQ(names(), QStringList{u"photo.jpg"_s});
    EXPECT_EQ(bytesOf(localPath(url)), original);
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_EQ(editor->edit(), edit);
    EXPECT_TRUE(editor->dirty());
    // Three failed saves later, the history still holds the single step made by setEdit.
    EXPECT_EQ(editor->history().steps().size(), 1u);
}

TEST_F(PhotoEditorSavingTest, EditsMadeWhileASaveRunsStayUnsaved)
{
    const QUrl url = photo(u"photo.png"_s);
    auto editor = editorOf(url);
    PhotoEdit first;
    first.contrast = 0.3;
    editor->setEdit(first);
    // Called directly, since the helper would wait for the end. The event loop does not run again
    // until the second edit is set.
    editor->save(true);
    PhotoEdit later = first;
    later.vignette = 0.5;
    editor->setEdit(later);
    ASSERT_TRUE(spinUntil([&] { return !editor->saving(); }));
    EXPECT_EQ(editor->status(), u"Saved as photo edited.png"_s);
    // The saved state is the edit the save started with, not the one current when it finished;
    // taking the latter would mark the vignette as saved.
    EXPECT_EQ(editor->savedEdit(), first);
    EXPECT_TRUE(editor->dirty());
}

} // namespace
} // namespace tarnwick
