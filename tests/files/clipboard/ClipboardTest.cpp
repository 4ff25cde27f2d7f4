/*
 * Puts one set of formats after another on the real clipboard and checks whether
 * Clipboard::canPaste accepts it. Each step replaces the contents of the step before.
 */
#include "files/clipboard/Clipboard.h"
#include "support/TempFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(ClipboardTest, FilesTextAndPicturesCanBePastedOtherFormatsCannot)
{
    test::TempFolder temp;
    const QString file = temp.file("a.txt");
    // One local file among the URLs is enough, even after a web link, but a web link alone is not.
    // HTML and RTF without plain text beside them are refused.
    const struct {
        const char* label;
        QList<std::pair<QString, QByteArray>> formats;
        bool canPaste;
    } cases[] = {
        {"file URL", {{"text/uri-list", QUrl::fromLocalFile(file).toEncoded() + "\r\n"}}, true},
        {"web link then file", {{"text/uri-list", "https://example.com/\r\n" + QUrl::fromLocalFile(file).toEncoded()}}, true},
        {"web link", {{"text/uri-list", "https://example.com/a.txt\r\n"}}, false},
        {"text", {{"text/plain", "hello"}}, true},
        {"TIFF", {{"image/tiff", "II*\0"}}, true},
        {"PNG", {{"image/png", "\x89PNG"}}, true},
        {"PDF", {{"application/pdf", "%PDF-1.4"}}, false},
        {"rich text", {{"text/html", "<b>hi</b>"}, {"text/rtf", "{\\rtf1}"}}, false},
        {"empty", {}, false},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    for (const auto& step : cases) {
        auto* data = new QMimeData;
        for (const auto& [format, bytes] : step.formats)
            data->setData(format, bytes);
        // The clipboard takes ownership of the data, so each step needs a new object and nothing
        // here deletes it.
        clipboard->setMimeData(data);
        EXPECT_EQ(Clipboard::canPaste(), step.canPaste) << step.label;
    }
    clipboard->clear();
    EXPECT_FALSE(Clipboard::canPaste());
}

} // namespace
