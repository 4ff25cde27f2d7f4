#pragma once

#include "core/panes/TabModel.h"
#include "core/theme/ThemeFixture.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// A convert model over real files of a temporary folder, taken in from the
// active pane's selection and prepared as the tool's first appearance does.
// Programs are looked for only in `tools`, so a test decides whether an MP3
// encoder is there.
class ConvertOptionsTest : public CurrentThemeTest {
protected:
    ConvertOptionsTest()
    {
        use(plainTheme());
        activeTab = std::make_unique<TabModel>(fileURL(temp.folder(QStringLiteral("in"))));
        otherPane = std::make_unique<TabModel>(fileURL(temp.folder(QStringLiteral("out"))));
        host.activeSelection = [this] { return selection; };
        host.activeTab = [this] { return activeTab.get(); };
        host.otherPaneTab = [this] { return otherPane.get(); };
    }

    // A file in the "in" folder.
    QUrl file(const QString& name, const QByteArray& content = "x") { return fileURL(temp.file(QStringLiteral("in/") + name, content)); }
    QUrl picture(const QString& name) { return file(name, solidPicture(8, 8, Qt::red, "PNG")); }

    // A model prepared on `files`, everything it looks up in the background
    // come back.
    std::unique_ptr<ConvertSheetModel> prepared(const QList<QUrl>& files,
                                                ConversionJob::Engines engines = ConversionJob::Engines::standard())
    {
        selection = files;
        auto model = std::make_unique<ConvertSheetModel>(host, std::move(engines), QStringList{tools});
        model->prepare();
        settle(*model);
        return model;
    }

    static void settle(ConvertSheetModel& model)
    {
        EXPECT_TRUE(spinUntil([&] {
            return model.prepared() && !model.sorting() && !model.checkingDestination() && !model.lookingForEncoder();
        }));
    }

    // An executable stand-in called `name` among the tools.
    void install(const QString& name)
    {
        QFile program(QDir(tools).filePath(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nexit 0\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Shows `view` in a window of `width`, laid out.
    static void show(QWidget& view, int width = 560)
    {
        view.resize(width, view.sizeHint().height());
        view.show();
        view.adjustSize();
        view.resize(width, view.heightForWidth(width) > 0 ? view.heightForWidth(width) : view.sizeHint().height());
        QCoreApplication::processEvents();
    }

    TempHome home;
    TempFolder temp;
    QString tools = temp.folder(QStringLiteral("tools"));
    ConvertHost host;
    QList<QUrl> selection;
    std::unique_ptr<TabModel> activeTab;
    std::unique_ptr<TabModel> otherPane;
};

} // namespace tarnwick::test
