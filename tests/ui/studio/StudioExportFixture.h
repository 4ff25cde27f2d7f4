#pragma once

#include "capture/studio/StudioError.h"
#include "capture/studio/StudioModel.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/studio/StudioExportFooter.h"
#include "ui/studio/StudioSheet.h"

#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace tarnwick::test {

// Stands in for the studio's renderer, on the work thread the model runs
// it on: it keeps what each export was handed and, as told, writes the
// destination, fails with the engine's sentence, or waits for Stop.
class FakeRenderer {
public:
    struct Call {
        QUrl destination;
        StudioStyle style;
        std::optional<MediaConvert::GIFOptions> gif;
        QList<CaptionLine> captions;
    };
    enum class Outcome { write, fail, waitForStop };

    std::atomic<Outcome> outcome = Outcome::write;
    // Runs on the work thread before the outcome (someone takes the name).
    std::function<void(const QUrl& destination)> meanwhile;

    StudioModel::Exporter exporter()
    {
        return [this](const StudioRender::Project& project, const QUrl& destination, const StudioStyle& style,
                      const std::optional<MediaConvert::GIFOptions>& gif, const std::function<void(double)>& progress,
                      const std::function<bool()>& isCancelled) {
            {
                const std::lock_guard held(lock_);
                calls_.append({destination, style, gif, project.captions});
            }
            if (meanwhile)
                meanwhile(destination);
            progress(0.5);
            switch (outcome.load()) {
            case Outcome::write: {
                // By the name's bytes: a name need not be UTF-8.
                const int file = ::open(nativePath(destination).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                const bool written = file >= 0 && ::write(file, "rendered", 8) == 8;
                if (file >= 0)
                    ::close(file);
                if (!written)
                    throw StudioRender::StudioError::failed(QStringLiteral("the test could not write"));
                progress(1.0);
                return;
            }
            case Outcome::fail: throw StudioRender::StudioError::failed(QStringLiteral("nothing left after trimming and cuts"));
            case Outcome::waitForStop: {
                // Bounded, so a broken test ends instead of hanging.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!isCancelled() && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                throw StudioRender::StudioError::cancelled();
            }
            }
        };
    }

    QList<Call> calls() const
    {
        const std::lock_guard held(lock_);
        return calls_;
    }

private:
    mutable std::mutex lock_;
    QList<Call> calls_;
};

// The studio sheet over a real application state, shown as a sheet at its
// own size, opening a recording ffmpeg made in the temporary folder "v".
class StudioExportTest : public PaneWidgetTest {
protected:
    using Phase = StudioModel::Phase;

    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override
    {
        if (sheet) {
            sheet->stopWork();
            spinUntil([this] { return sheet->model().phase().kind != Phase::Kind::exporting; });
        }
    }

    QString clip(const QString& name, const QStringList& input = {"-f", "lavfi", "-i", "color=gray:s=64x48:r=10:d=1"})
    {
        temp.folder(QStringLiteral("v"));
        const QString path = temp / (QStringLiteral("v/") + name);
        EXPECT_TRUE(makeWithFfmpeg(path, input + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                                             "yuv420p"}));
        return path;
    }
    // The sheet on the recording `name`, loaded, exporting through the fake.
    StudioSheet& open(const QString& name, bool fake = true)
    {
        list(PaneSide::left, QStringLiteral("v"), {name});
        sheet = new StudioSheet(state(), nullptr);
        window.layout()->addWidget(sheet);
        showWindow(StudioSheet::kWidth, StudioSheet::kHeight);
        EXPECT_TRUE(spinUntil([this] { return sheet->model().phase().kind == Phase::Kind::ready; }));
        if (fake)
            sheet->model().setExporter(renderer.exporter());
        settle();
        return *sheet;
    }
    StudioModel& model() const { return sheet->model(); }
    StudioExportFooter& footer() const { return sheet->footer(); }
    static void press(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }
    // Presses the export button and waits for the export's end.
    Phase exportNow()
    {
        press(footer().mainButton());
        spinUntil([this] { return model().phase().kind != Phase::Kind::exporting; });
        settle();
        return model().phase();
    }
    QString inV(const QString& name) const { return temp / (QStringLiteral("v/") + name); }

    FakeRenderer renderer;
    StudioSheet* sheet = nullptr;
    int dismissed = 0;
};

} // namespace tarnwick::test
