#include "app/MainWindow.h"
#include "platform/Defaults.h"
#include "platform/PseudoBundle.h"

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

    MainWindow window;
    window.show();
    return QApplication::exec();
}
