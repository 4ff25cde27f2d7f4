// The settings window on one of its account and tool pages, to be looked at
// under Xvfb, in a home folder of its own: two Drive accounts (one with My
// Drive, Transfers and shared drives), rclone over a configuration with a
// OneDrive and a Dropbox remote, OneDrive on the shelf. Arguments: the
// section ("googleDrive", "meetings", "recording", "shareShelf"), "dark"
// for the dark appearance, and "end" to scroll to the page's end. The
// Google session starts as at launch, so the Meetings page can sign in.
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "remote/google/GoogleSession.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/settings/SettingsPageView.h"
#include "ui/settings/SettingsView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    for (const char* folder : {"GoogleDrive-ana@example.com/My Drive/Transfers",
                               "GoogleDrive-ana@example.com/Shared drives/Design",
                               "GoogleDrive-ana@example.com/Shared drives/Studio", "GoogleDrive-work@example.org"})
        QDir().mkpath(home.filePath(QString::fromUtf8(folder)));
    const QString config = home.filePath(QStringLiteral("rclone.conf"));
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write("[work]\ntype = onedrive\n\n[photos]\ntype = dropbox\n");
    file.close();
    qputenv("RCLONE_CONFIG", config.toLocal8Bit());

    QApplication application(argc, argv);
    const QString section = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shareShelf");
    const bool dark = argc > 2 && QByteArray(argv[2]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    Defaults defaults(home.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    state.sharing().setShareDestinationShown(ShareDestination::oneDrive, true);
    GoogleSession::shared().start();
    SettingsFrame frame(SettingsPages::Services::standard());
    frame.show(state, section);
    if (argc > 3 && QByteArray(argv[3]) == "end") {
        QTimer::singleShot(1500, [&frame] {
            QScrollBar* bar = frame.view()->page().scrollArea().verticalScrollBar();
            bar->setValue(bar->maximum());
        });
    }
    return QApplication::exec();
}
