#pragma once

#include "core/panes/TabModel.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

namespace tarnwick::test {

// Engines that write "<name>.out" beside the file (or into the folder
// given), fail a file whose name starts with "bad", and let only as many
// files through as `open` allows: the rest wait, so a run can be held at a
// known point.
class HeldEngines {
public:
    ~HeldEngines() { release(1 << 20); }

    void release(int files)
    {
        {
            const std::lock_guard hold(lock_);
            allowed_ += files;
        }
        wake_.notify_all();
    }

    ConversionJob::Engines engines()
    {
        ConversionJob::Engines e;
        e.image = [this](const QUrl& file, ImageFormat, const std::optional<QUrl>& folder, double, const ConversionJob::Cancel&) {
            return make(file, folder);
        };
        e.model = [this](const QUrl& file, ModelConvert::Format, const QUrl& folder, const ConversionJob::Cancel&) {
            return make(file, folder).value(0);
        };
        e.imagesToPDF = [](const QList<QUrl>&, const QUrl& output, const ConversionJob::Cancel&) {
            QFile made(localPath(output));
            if (!made.open(QIODevice::NewOnly))
                throw Error(QStringLiteral("taken"));
        };
        return e;
    }

private:
    QList<QUrl> make(const QUrl& file, const std::optional<QUrl>& folder)
    {
        {
            std::unique_lock hold(lock_);
            wake_.wait(hold, [&] { return started_ < allowed_; });
            ++started_;
        }
        if (file.fileName().startsWith(QStringLiteral("bad")))
            throw Error(file.fileName() + QStringLiteral(": damaged"));
        const QString into = folder ? localPath(*folder) : QFileInfo(localPath(file)).path();
        QFile made(into + u'/' + file.fileName() + QStringLiteral(".out"));
        if (!made.open(QIODevice::NewOnly))
            throw Error(file.fileName() + QStringLiteral(": taken"));
        return {fileURL(made.fileName())};
    }

    std::mutex lock_;
    std::condition_variable wake_;
    int allowed_ = 1 << 20;
    int started_ = 0;

public:
    // From now on nothing passes until `release`.
    void hold()
    {
        const std::lock_guard guard(lock_);
        allowed_ = started_;
    }
};

// A convert model over files made in the temporary folder's "in", with a
// usable destination once it has settled.
class ConvertModelTest : public TempHomeTest {
protected:
    std::unique_ptr<ConvertSheetModel> model(const QStringList& names)
    {
        QList<QUrl> files;
        for (const QString& name : names)
            files.append(fileURL(temp.file(QStringLiteral("in/") + name, "x")));
        ConvertHost host;
        host.activeSelection = [files] { return files; };
        host.dismiss = [this] { ++dismissed; };
        auto made = std::make_unique<ConvertSheetModel>(host, engines.engines(), QStringList{}, &defaults);
        made->prepare();
        EXPECT_TRUE(spinUntil([&] { return made->prepared(); }));
        settle(*made);
        return made;
    }

    static void settle(ConvertSheetModel& model)
    {
        EXPECT_TRUE(spinUntil([&] { return !model.sorting() && !model.checkingDestination(); }));
    }

    // Starts the Convert action and waits until it has started.
    static void start(ConvertSheetModel& model)
    {
        model.convert();
        EXPECT_TRUE(spinUntil([&] { return model.job().running(); }));
    }

    static void finish(ConvertSheetModel& model)
    {
        EXPECT_TRUE(spinUntil([&] { return !model.job().running(); }));
        runEventLoop(std::chrono::milliseconds(20));
    }

    HeldEngines engines;
    Defaults defaults{temp / QStringLiteral("defaults.json")};
    int dismissed = 0;
};

} // namespace tarnwick::test
