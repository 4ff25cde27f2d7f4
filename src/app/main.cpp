#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveTemporaryFolders.h"
#include "app/MainWindow.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "platform/sound/SystemBeep.h"
#include "platform/store/Defaults.h"
#include "platform/text/PseudoBundle.h"

#include <QApplication>

using namespace tarnwick;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tarnwick"));

    // Read once: the language of the whole session is fixed before any window exists.
    installTranslations(Defaults::standard().flag(QStringLiteral("VLPseudoLanguage")));
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [] { Defaults::standard().flush(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [] { Archive::removeTemporaryFolders(); });

    // The engine cannot reach the windowing system's sound. Its questions
    // are not installed here: the main window's prompter answers them.
    beepSound = QApplication::beep;

    // Before any window: the boost follows whichever window becomes main.
    DisplayBoostWatcher::shared().install();
    // Tabs walk into archives as into folders.
    FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());

    MainWindow window;
    window.show();
    return QApplication::exec();
}
