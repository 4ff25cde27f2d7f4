/*
 * Checks that copying files replaces the clipboard with their URLs and calls the given callback
 * once, before the clipboard changes. Both tests work on the application's real clipboard, so each
 * first puts known content there.
 */
#include "core/fileops/FileOpsPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// Qt may return no data object at all, which counts as an empty list here.
QList<QUrl> clipboardUrls()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->urls() : QList<QUrl>();
}

TEST(FileOpsPasteboardTest, ForgetsTheCutThenWritesFileUrlsInOrder)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("old text"));
    const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/data/b.txt")),
                              QUrl::fromLocalFile(QStringLiteral("/data/a folder")),
                              QUrl::fromLocalFile(QStringLiteral("/data/ça.txt"))};
    QString clipboardWhenCutCleared;
    int cutClears = 0;

    // The callback reads the clipboard at the moment it runs; seeing the old text there proves the
    // order of the two steps.
    FileOps::copyToPasteboard(urls, [&] {
        ++cutClears;
        clipboardWhenCutCleared = QGuiApplication::clipboard()->text();
    });

    EXPECT_EQ(cutClears, 1);
    EXPECT_EQ(clipboardWhenCutCleared, QStringLiteral("old text")) << "the cut is forgotten before the rewrite";
    EXPECT_EQ(clipboardUrls(), urls);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/uri-list")));
}

TEST(FileOpsPasteboardTest, AnEmptyListLeavesTheClipboardEmpty)
{
    // Gives the empty call something to clear, so that an already empty clipboard can't pass the
    // test.
    FileOps::copyToPasteboard({QUrl::fromLocalFile(QStringLiteral("/data/a.txt"))}, [] {});
    int cutClears = 0;

    FileOps::copyToPasteboard({}, [&] { ++cutClears; });

    EXPECT_EQ(cutClears, 1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || data->formats().isEmpty());
}

} // namespace
