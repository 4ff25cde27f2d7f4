/*
 * Checks the model that presents a file search's hits as table rows. The tests run a real
 * FileSearchRunner over a temporary folder, and its resultsChanged signal drives the model's
 * hitsChanged, which turns new hits into row insertions or a new search into a reset. The model
 * reads the runner's own list of results, so it has to be connected before a search starts and
 * must not outlive the runner.
 */
#include "ui/findfiles/FindFilesResultsModel.h"

#include "core/files/FileFormatting.h"
#include "platform/files/NativePath.h"
#include "search/files/FileSearchRunner.h"

#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class FindFilesResultsModelTest : public ::testing::Test {
protected:
    // Returns once the search has ended; the event loop runs meanwhile, so the model gets its
    // signals on the way. A failed assertion here leaves only this helper, not the test that
    // called it.
    void run(const QString& pattern, const QString& folder)
    {
        SearchQuery query;
        query.namePattern = pattern;
        runner.start(query, {fileURL(temp / folder)});
        ASSERT_TRUE(test::spinUntil([&] { return !runner.isRunning(); }));
    }

    // A model following the runner as the view connects it.
    std::unique_ptr<FindFilesResultsModel> following()
    {
        auto model = std::make_unique<FindFilesResultsModel>(runner.results());
        // With the model as the receiver, Qt drops the connection when the model is destroyed.
        QObject::connect(&runner, &FileSearchRunner::resultsChanged, model.get(), &FindFilesResultsModel::hitsChanged);
        return model;
    }

    // Members are destroyed in reverse order, so the runner goes before the folder it searches.
    test::TempFolder temp;
    FileSearchRunner runner;
};

TEST_F(FindFilesResultsModelTest, BatchesArriveAsRowInsertionsAndANewSearchResetsOnce)
{
    for (int index = 0; index < 300; ++index)
        temp.file(QStringLiteral("Tree/%1/hit%2.txt").arg(index % 7).arg(index));
    const std::unique_ptr<FindFilesResultsModel> held = following();
    FindFilesResultsModel& model = *held;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Every insertion continues where the rows end, and the new rows read
    // the runner's hits at once.
    QList<QString> seen;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        // The rows seen so far are also the next row's number, so a gap, an overlap or an
        // insertion in the middle fails here.
        EXPECT_EQ(first, seen.size());
        for (int row = first; row <= last; ++row)
            seen.append(model.data(model.index(row, FindFilesResultsModel::name)).toString());
    });

    run(u"hit*"_s, u"Tree"_s);

    ASSERT_EQ(runner.results().size(), 300);
    // More than one insertion shows that hits arrive in batches rather than all at the end.
    EXPECT_GT(inserted.size(), 1);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(model.rowCount(), 300);
    QList<QString> names;
    for (const FileItem& hit : runner.results())
        names.append(hit.name);
    // Equal lists also show that hits keep the places they were inserted at.
    EXPECT_EQ(seen, names);

    inserted.clear();
    // After the reset rows count from 0 again, and so must the list that the insertion check
    // compares with.
    seen.clear();
    // Of hit0 to hit299 this pattern fits hit1, hit10 to hit19 and hit100 to hit199, 111 names in
    // all.
    run(u"hit1*"_s, u"Tree"_s);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.rowCount(), runner.results().size());
    EXPECT_GT(model.rowCount(), 0);
}

TEST_F(FindFilesResultsModelTest, FoldersShowADashAndEverythingElseItsBytes)
{
    struct Case {
        bool isDirectory;
        bool isSymlink;
        qint64 size;
        QString shown;
    } cases[] = {
        {true, false, 4096, u"—"_s},
        // A link that leads to a folder is a link: its own size.
        {true, true, 2048, formatBytes(2048)},
        {false, false, 1'500'000, formatBytes(1'500'000)},
        {false, true, 12, formatBytes(12)},
    };
    // The dash needs a directory that is not a link; the folder's own 4096 bytes are not shown.
    for (const Case& step : cases) {
        FileItem item;
        item.isDirectory = step.isDirectory;
        item.isSymlink = step.isSymlink;
        item.size = step.size;
        EXPECT_EQ(FindFilesResultsModel::sizeText(item), step.shown) << step.isDirectory << step.isSymlink;
    }
}

TEST_F(FindFilesResultsModelTest, DraggedRowsCarryTheirFilesURLsInResultOrderNonUtf8NamesIntact)
{
    const QByteArray folder = nativePath(temp.folder(u"Drag"_s));
    // The byte E9 followed by a hyphen is not valid UTF-8. The file is therefore created with a
    // raw system call, as a QString could not carry the name unchanged in ordinary UTF-8
    // conversion.
    const QByteArray odd = folder + "/caf\xe9-note.txt";
    const int descriptor = ::open(odd.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    temp.file(u"Drag/plain-note.txt"_s);
    temp.file(u"Drag/sub/deep-note.txt"_s);
    const std::unique_ptr<FindFilesResultsModel> held = following();
    FindFilesResultsModel& model = *held;
    run(u"*note*"_s, u"Drag"_s);
    ASSERT_EQ(model.rowCount(), 3);

    // Cells picked in any order, several per row.
    const QModelIndexList picked{model.index(2, 1), model.index(0, 2), model.index(2, 0), model.index(1, 0)};
    // The caller owns the object that mimeData returns.
    std::unique_ptr<QMimeData> mime(model.mimeData(picked));
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(u"text/uri-list"_s));
    QList<QUrl> expected;
    for (const FileItem& hit : runner.results())
        expected.append(hit.url);
    // The cells name rows 2, 0, 2 and 1, yet each file appears once and in the order of the
    // results.
    EXPECT_EQ(mime->urls(), expected);
    QList<QByteArray> paths;
    for (const QUrl& url : mime->urls())
        paths.append(nativePath(url));
    // Compared as bytes, since a name decoded with a replacement character would no longer lead to
    // the file.
    EXPECT_TRUE(paths.contains(odd));
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
}

} // namespace
} // namespace tarnwick
