#pragma once

#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/compressor/PhotoPDF.h"
#include "platform/process/ProcessRunner.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/VideoClips.h"
#include "ui/PaneFixture.h"
#include "ui/compress/CompressDeck.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolTabHeader.h"

#include <QBuffer>
#include <QImage>
#include <QThread>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tarnwick::test {

// The compress deck of a real tool tab over files made in "w" of the left
// pane, opened in the right pane (whose tab is "the other pane"), with its
// own estimate preview, a clock the test moves for the estimate's wait, and
// the real reductions, which wait while `hold` is set.
class CompressDeckTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        temp.folder(QStringLiteral("w"));
        temp.folder(QStringLiteral("out"));
    }
    // The page goes before the preview and the clock it uses.
    void TearDown() override { delete deck; }

    // A JPEG of `side` pixels of a pattern that compresses like a photo.
    QUrl jpeg(const QString& name, int side = 320, int seed = 3)
    {
        QImage picture(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.setPixel(x, y, qRgb((x * seed + y) % 256, (x ^ y) % 256, (y * seed) % 256));
        return picture_(name, picture, "jpeg", 95);
    }
    QUrl picture_(const QString& name, const QImage& picture, const char* format, int quality = -1)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format, quality);
        return fileURL(temp.file(QStringLiteral("w/") + name, bytes));
    }
    QUrl png(const QString& name, int side = 64)
    {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        return picture_(name, picture, "png");
    }
    QUrl tiff(const QString& name, int side = 64)
    {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 40));
        return picture_(name, picture, "tiff");
    }
    QUrl file(const QString& name, const QByteArray& bytes = "x") { return fileURL(temp.file(QStringLiteral("w/") + name, bytes)); }
    QUrl pdf(const QString& name, int pages = 1)
    {
        writePhotoPDF(temp / (QStringLiteral("w/") + name), pages);
        return url(QStringLiteral("w/") + name);
    }
    // A HEIC picture where this machine's libheif encodes one; none else.
    std::optional<QUrl> heic(const QString& name)
    {
        const QUrl source = jpeg(QStringLiteral("heic-source.jpg"), 64);
        const auto made = ProcessRunner::run(QStringLiteral("/usr/bin/heif-enc"),
                                             {QStringLiteral("-o"), temp / (QStringLiteral("w/") + name),
                                              localPath(source)},
                                             {});
        QFile::remove(localPath(source));
        if (made.status != 0 || !QFile::exists(temp / (QStringLiteral("w/") + name)))
            return std::nullopt;
        return url(QStringLiteral("w/") + name);
    }
    // A word-processing package with one text member, zipped.
    QUrl docx(const QString& name)
    {
        temp.file(QStringLiteral("docx/[Content_Types].xml"), "<Types/>");
        temp.file(QStringLiteral("docx/word/document.xml"), "<w:document>" + QByteArray(2000, 'w') + "</w:document>");
        const auto made = ProcessRunner::run(QStringLiteral("/usr/bin/zip"),
                                             {QStringLiteral("-qr"), temp / (QStringLiteral("w/") + name),
                                              QStringLiteral(".")},
                                             {.directory = temp / QStringLiteral("docx")});
        EXPECT_EQ(made.status, 0);
        return url(QStringLiteral("w/") + name);
    }
    QUrl clip(const QString& name, Clip shape = {})
    {
        EXPECT_TRUE(makeClip(temp / (QStringLiteral("w/") + name), shape));
        return url(QStringLiteral("w/") + name);
    }
    QList<QUrl> jpegs(int count)
    {
        QList<QUrl> made;
        for (int index = 1; index <= count; ++index)
            made.append(jpeg(QStringLiteral("photo %1.jpg").arg(index), 96, index + 2));
        return made;
    }

    // The page over `sources`; the right pane shows `other` (a folder under
    // the temporary folder, or a path inside an archive there).
    CompressDeck& open(const QList<QUrl>& sources, const QString& other = QStringLiteral("out"))
    {
        list(PaneSide::left, QStringLiteral("w"));
        TabModel& right = *state().pane(PaneSide::right).activeTab();
        right.navigate(url(other));
        settle();
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::compress, sources, PaneSide::right));
        settle();
        tool = state().pane(PaneSide::right).activeTab()->toolTab().get();
        ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(tool));
        AppState& app = state();
        CompressSheet::Host host{tool, {}, [&app] { return app.pane(app.activeSide()).activeTab(); },
                                 [&app] { return app.pane(app.otherSide()).activeTab(); }};
        CompressSheet::Services services;
        services.defaults = &defaults;
        services.clock = estimateClock;
        services.preview = &preview;
        services.journal = &state().journal();
        services.reducer = [this, standard = CompressionJob::standardReducer()](
                               const QUrl& source, qint64 target, const CompressionJob::Request& request,
                               const std::function<void(double)>& progress, const CancelFlag& flag) {
            ++started;
            while (hold)
                QThread::msleep(5);
            return standard(source, target, request, progress, flag);
        };
        deck = new CompressDeck(std::move(host), std::move(services), new ToolTabHeader(state(), *tool),
                                [this](FileOps::FolderQuestion question, QWidget*) { return answer(question); },
                                &window);
        window.layout()->addWidget(deck);
        showWindow(width, 1000);
        // The sizes of the sources land from a pool thread.
        EXPECT_TRUE(spinUntil([&] { return deck->sheet().files().isEmpty() || deck->sheet().totalBytes() > 0; }));
        settle();
        return *deck;
    }

    // The folder chooser: records the question and answers `picked` once
    // `release` is set.
    QCoro::Task<std::optional<QUrl>> answer(FileOps::FolderQuestion question)
    {
        asked.append(question);
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return picked;
    }

    // Lets the estimate's wait pass and waits for its result.
    void estimated()
    {
        ASSERT_TRUE(spinUntil([&] {
            estimateClock->advance(std::chrono::milliseconds(300));
            return !deck->sheet().estimating();
        }));
        settle();
    }

    // Starts the run and waits for it to end.
    void runToEnd()
    {
        deck->sheet().run();
        ASSERT_TRUE(spinUntil([&] { return !deck->sheet().job().running(); }, std::chrono::seconds(60)));
        settle();
    }

    std::shared_ptr<ManualClock> estimateClock = std::make_shared<ManualClock>();
    Compressor::CompressPreview preview;
    std::atomic<bool> hold = false;
    std::atomic<int> started = 0;
    QList<FileOps::FolderQuestion> asked;
    bool release = true;
    std::optional<QUrl> picked;
    ToolTab* tool = nullptr;
    QPointer<CompressDeck> deck;
    int dismissed = 0;
    int width = 800;
};

} // namespace tarnwick::test
