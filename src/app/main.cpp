#include "app/MainWindow.h"
#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/FileOpsDelete.h"
#include "core/fileops/ItemCopyTask.h"
#include "platform/sound/SystemBeep.h"
#include "platform/store/Defaults.h"
#include "platform/text/PseudoBundle.h"
#include "ui/alerts/ConflictAlert.h"
#include "ui/alerts/ContinueAlert.h"
#include "ui/alerts/DeleteConfirmation.h"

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

    // The engine cannot draw: its questions and sounds are installed here.
    // Name clashes are asked with plain alerts until the themed dialog exists.
    FileOps::fallbackConflictPresenter = ConflictAlert::present;
    FileOps::continuePresenter = ContinueAlert::present;
    FileOps::deletionPresenter = DeleteConfirmation::present;
    beepSound = QApplication::beep;

    MainWindow window;
    window.show();
    return QApplication::exec();
}
