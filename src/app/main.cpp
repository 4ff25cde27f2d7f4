#include "app/LaunchFolders.h"
#include "app/LaunchSequence.h"
#include "app/MainWindow.h"
#include "app/ProgramIcon.h"
#include "app/SingleInstance.h"
#include "core/files/ThumbnailCache.h"
#include "core/journal/OperationJournal.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/Typography.h"
#include "media/previews/EmbeddedPreviewGenerator.h"
#include "platform/audio/MediaAudioPlayer.h"
#include "platform/files/NativePath.h"
#include "platform/log/LogFile.h"
#include "platform/sound/SystemBeep.h"
#include "platform/store/AppFolders.h"
#include "platform/store/AppFonts.h"
#include "platform/store/Defaults.h"
#include "platform/store/LegacyAppFolders.h"
#include "platform/store/XdgFolders.h"
#include "platform/threads/CryptoToTheEnd.h"
#include "platform/text/PseudoBundle.h"
#include "remote/servers/FolderSourceWithServers.h"
#include "platform/time/Clock.h"
#include "state/QuitCoordinator.h"
#include "state/AppLanguage.h"
#include "state/AppState.h"
#include "state/SavedServerActions.h"
#include "state/opening/OpeningCommands.h"
#include "state/servers/Servers.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/kit/ScrollerFader.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

using namespace tarnwick;

namespace {

// Folders given at a start open as new tabs of the active pane.
void openFolders(AppState& state, const QByteArrayList& folders)
{
    QList<QUrl> urls;
    for (const QByteArray& folder : folders)
        urls.append(fileURL(folder));
    state.opening().openHandedFolders(urls);
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread or library starts OpenSSL.
    keepCryptoToTheEnd();
    // Read when Qt Multimedia first starts, so before anything can play.
    useFfmpegMediaBackend();
    // No OpenGL context is made here: the shared one comes with the first
    // view that draws with OpenGL (shareOpenGL), as the web engine comes
    // with the first page (PageWebModule).
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tarnwick"));
    QApplication::setWindowIcon(programIcon());

    // One program per session: a later start hands its folders to the one
    // running and ends before it touches a setting.
    const QByteArrayList folders = launchFolders(argc, argv);
    SingleInstance instance;
    if (instance.start(folders) == SingleInstance::Start::handedOver)
        return 0;

    // Before anything opens a file in the product folders.
    LegacyAppFolders::migrate({XdgFolders::dataHome(), XdgFolders::cacheHome()});
    AppFonts::registerAll();
    // The visual search's timings (never a file's name) are kept in the logs
    // folder, where a report of a slow search can be read afterwards.
    LogFile::copyCategory("tarnwick.visualsearch", AppFolders::logs() + QStringLiteral("/visual-search.log"));

    // Read once: the language of the whole session is fixed before any window
    // exists. A chosen language becomes the default locale, so Qt's own texts
    // and formats follow it too; "system" keeps the system's locale.
    const AppLanguage language = AppLanguage::stored(Defaults::standard());
    const QString translations = AppLanguage::translationsFolder();
    const QString code =
        language.resolvedCode(AppLanguage::available(translations), AppLanguage::systemPreferredLanguages());
    AppLanguage::rememberLaunchLanguage(code);
    if (language != AppLanguage::system)
        QLocale::setDefault(QLocale(code));
    installTranslations(Defaults::standard().flag(QStringLiteral("VLPseudoLanguage")), translations);
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [] { Defaults::standard().flush(); });

    // The engine cannot reach the windowing system's sound. Its questions
    // are not installed here: the main window's prompter answers them.
    beepSound = QApplication::beep;

    // Before any window: overlay scroll bars that stay while scrolling.
    ScrollerFader::shared().install();
    // Before any window draws an icon in a drawn style.
    Glyphs::registerDrawnStyles();
    // Before any window: the boost follows whichever window becomes main.
    DisplayBoostWatcher::shared().install();
    // Scene and EPS files show the picture they store before any decoder
    // is asked about them.
    ThumbnailCache::shared().setGenerator(std::make_shared<EmbeddedPreviewGenerator>(ThumbnailGenerator::system()));
    // Tabs walk into archives and saved servers as into folders.
    FolderSource::install(std::make_shared<const ServerBrowser::FolderSourceWithServers>());

    // Fonts from the theme before anything is laid out, and again once
    // launching has finished; every theme change reloads them.
    Typography::start();

    // The one application state, made before the window that shows it; it
    // applies the restored appearance mode itself.
    AppState state(Clock::system(), Defaults::standard(),
                   [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    state.watchJournal(OperationJournal::shared());
    state.servers().setServerActions(std::make_unique<SavedServerActions>());
    MainWindow window(state);
    // The last save, written out at once, and the temporary folders emptied.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.quitCoordinator().willTerminate(); });
    window.show();
    // Once the window shows, from the event loop: the launch's own work.
    LaunchSequence launch(window, [](AppearanceMode mode) { Theme::applyAppearance(mode); });
    QTimer::singleShot(0, &launch, &LaunchSequence::run);
    openFolders(state, folders);
    QObject::connect(&instance, &SingleInstance::openRequested, &window, [&state, &window](const QByteArrayList& more) {
        openFolders(state, more);
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });
    return QApplication::exec();
}
