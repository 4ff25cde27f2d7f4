// The download video tool, to be looked at under Xvfb. Run with "dark" (or
// "light"), the scene ("compact": the sheet over the window with a YouTube
// link; "idle": the tool tab's page with that link; "running": the page
// while a download runs; "failed": the page after a site asked for a
// sign-in, with four browsers installed; "setup": the page without yt-dlp)
// and the PNG file the view is drawn into. yt-dlp is the tests' stand-in.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/FakeYtDlp.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/DownloadVideoSheet.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    Theme::applyAppearance(arguments.value(1) == u"dark"_s ? AppearanceMode::dark : AppearanceMode::light);
    const QString scene = arguments.value(2, u"idle"_s);
    const QString output = arguments.value(3, u"download.png"_s);

    test::TempFolder temp;
    test::ScopedEnvironment environment;
    test::prepareFakeYtDlp(environment, temp);
    environment.set("XDG_DATA_DIRS", QFile::encodeName(temp.folder(u"share"_s)));
    // The desktop's icons, with only the stand-in browsers beside them.
    QFile::link(u"/usr/share/icons"_s, temp / u"share/icons"_s);
    for (const QString& entry : {u"firefox"_s, u"brave-browser"_s, u"chromium-browser"_s, u"google-chrome"_s})
        temp.file(u"share/applications/"_s + entry + u".desktop"_s, "[Desktop Entry]\n");
    if (scene != u"setup"_s)
        test::installFakeYtDlp(temp / u"bin/yt-dlp"_s);
    const QString bin = temp.folder(u"bin"_s);

    Defaults defaults(temp / u"defaults.json"_s);
    AppState state(Clock::system(), defaults);
    TabModel& left = *state.pane(PaneSide::left).activeTab();
    left.navigate(QUrl::fromLocalFile(temp.folder(u"Videos"_s)));
    const DownloadVideoSheet::Setup setup{
        {&defaults, [bin] { return QFile::exists(bin + u"/yt-dlp"_s) ? QStringList{bin, u"/usr/bin"_s} : QStringList{bin}; }},
        nullptr};

    QWidget* shown = nullptr;
    DownloadVideoSheet* sheet = nullptr;
    std::unique_ptr<ToolTabContent::ScopedBuilder> builder;
    if (scene == u"compact"_s) {
        sheet = new DownloadVideoSheet(state, nullptr, setup);
        shown = sheet;
    } else {
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::downloadVideo, [&](const ToolTabContent::Context& context) {
                sheet = new DownloadVideoSheet(context.app, &context.tool, setup);
                return sheet;
            });
        state.toolTabs().openToolTab(ToolTab::Kind::downloadVideo, QList<QUrl>{}, PaneSide::left);
        shown = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        shown->resize(760, 1100);
    }
    shown->show();
    QTimer::singleShot(500, [&] {
        DownloadSheetModel& model = sheet->model();
        model.setLink(scene == u"running"_s  ? u"https://www.youtube.com/watch?v=hang"_s
                      : scene == u"failed"_s ? u"https://www.youtube.com/watch?v=signin"_s
                                             : u"https://www.youtube.com/watch?v=abc"_s);
        if (scene == u"running"_s || scene == u"failed"_s)
            model.startDownload(false);
    });
    QTimer::singleShot(3000, [&] {
        if (scene == u"compact"_s)
            shown->adjustSize();
        shown->grab().save(output);
        sheet->model().stop();
        application.quit();
    });
    const int status = application.exec();
    delete shown;
    return status;
}
