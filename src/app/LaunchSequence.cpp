#include "app/LaunchSequence.h"

#include "app/MainWindow.h"
#include "capture/recorder/CaptureDevices.h"
#include "capture/recorder/RecordingOptions.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/Typography.h"
#include "fonts/library/FontLibrary.h"
#include "llm/clients/OllamaClient.h"
#include "platform/desktop/DesktopNotifier.h"
#include "remote/google/GoogleSession.h"
#include "remote/google/MeetingCenter.h"
#include "remote/google/GoogleSignInPresenter.h"
#include "remote/transfers/DirectTransferCenter.h"
#include "remote/transfers/TransferLog.h"
#include "search/indexer/BackgroundIndexer.h"
#include "state/opening/ViewHandlers.h"
#include "state/recording/RecordingSequence.h"
#include "ui/fonts/FontMenu.h"
#include "ui/panes/WorkCopyBar.h"
#include "ui/player/PlayerWindow.h"
#include "ui/preview/QuickLook.h"
#include "ui/recorder/RecorderWindows.h"

#include <QGuiApplication>
#include <QWindow>

namespace tarnwick {
namespace {

// The client lives in the task's frame for as long as its request runs.
QCoro::Task<> lookAtInstalledModels(QUrl base)
{
    const OllamaClient client(std::move(base));
    co_await client.installedModels();
}

} // namespace

LaunchSequence::LaunchSequence(MainWindow& window, AppState::AppearanceApplier applyAppearance, QObject* parent)
    : QObject(parent), window_(window), applyAppearance_(std::move(applyAppearance))
{
}

void LaunchSequence::run()
{
    if (ran_)
        return;
    ran_ = true;
    AppState& state = window_.state();
    Typography::start();
    setTransferLogFile(transferLogFileInLogs());
    applyStoredAppearance();
    state.setPrompter(&window_.prompter());
    QuickLook::install(state);
    FontMenu::install(state);
    state.handlers().setSyncFolderHandler([](AppState& app) { WorkCopyBar::synchronizeFolder(app); });
    state.recording().setWindows(
        std::make_shared<RecorderWindows>(RecordingOptions::shared(), CaptureDevices::standard()));
    state.handlers().setSequencePlayerHandler(
        [](const QUrl& url, AppState& app) { PlayerWindow::shared().open(url, app); });
    window_.raise();
    window_.activateWindow();
    lookAtInstalledModels(OllamaClient::base(state.d()));
    // Other computers find this one only while it listens; the user turned
    // that on by opening direct transfer once.
    if (state.d().flag(QStringLiteral("directTransfer.enabled")))
        DirectTransferCenter::shared().startListening();
    // Nothing is indexed in the first minutes, while the user settles in.
    BackgroundIndexer::shared().startAtLaunch(kIndexingDelay);
    FontLibrary::shared().start();
    // Google sign-in goes through the desktop's browser; the stored session
    // comes from the keyring into the meeting settings.
    GoogleSession& google = GoogleSession::shared();
    google.setPresentSignIn(
        [](const GoogleSession::AuthorizationFor& page) { return GoogleSignInPresenter::shared().present(page); },
        [] { GoogleSignInPresenter::shared().cancel(); });
    google.start();
    // Today's and tomorrow's meetings from the chosen source, kept fresh;
    // a click on a reminder's note brings the window forward.
    MeetingCenter::shared().start();
    connect(&DesktopNotifier::shared(), &DesktopNotifier::opened, this, [this] {
        if (window_.isMinimized())
            window_.showNormal();
        window_.raise();
        window_.activateWindow();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { applyStoredAppearance(); }, Qt::QueuedConnection);
    });
}

void LaunchSequence::applyStoredAppearance()
{
    if (applyAppearance_)
        applyAppearance_(AppearanceMode::load(window_.state().d()));
}

} // namespace tarnwick
