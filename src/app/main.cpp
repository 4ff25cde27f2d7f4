#include "app/MainWindow.h"
#include "core/FileOpsConflicts.h"
#include "core/FileOpsDelete.h"
#include "core/ItemCopyTask.h"
#include "platform/Defaults.h"
#include "platform/PseudoBundle.h"
#include "platform/SystemBeep.h"
#include "ui/ConflictAlert.h"
#include "ui/ContinueAlert.h"
#include "ui/DeleteConfirmation.h"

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
