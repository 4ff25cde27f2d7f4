// The checksum sheet and the comment sheet side by side, to be looked at
// under Xvfb: the checksum sheet over four files (one unreadable, a digest
// pasted into Verify, MD5 chosen for the weak note), the comment sheet over
// one file with a comment. Run with "dark" for the dark appearance.
#include "core/files/FinderComment.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/checksum/ChecksumSheet.h"
#include "ui/checksum/ChecksumSheetModel.h"
#include "ui/comment/CommentSheet.h"
#include "ui/kit/SheetTextField.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;

// Prepares the files and the window at once, then works by timers: the checksum sheet after 1000
// ms, the comment sheet at about 1300 and the pasted digest at about 1800.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("Delivery"));
    QDir().mkpath(folder);
    for (const char* name : {"poster-final.png", "trailer_v3_graded_master.mov", "notes.txt", "locked.bin"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        file.open(QIODevice::WriteOnly);
        // Each file is 4096 copies of its name's first letter; p, t, n and l differ, so the
        // contents and their digests do too.
        file.write(QByteArray(4096, name[0]));
    }
    // Comes after the writing, since an ordinary user can no longer open the file once all its
    // permissions are gone.
    QFile::setPermissions(folder + QStringLiteral("/locked.bin"), {});
    writeFinderComment(QStringLiteral("Approved by the client on Friday; print at 300 dpi."),
                       folder + QStringLiteral("/poster-final.png"));
    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    tab.navigate(QUrl::fromLocalFile(folder));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Small sheets"));
    QPalette back = window.palette();
    back.setColor(QPalette::Window, Theme::base().resolve());
    window.setPalette(back);
    // Without this a child-style fill would not be requested from the palette colour set just
    // above.
    window.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&window);
    row->setSpacing(24);
    window.resize(1300, 600);
    window.show();

    const auto at = [folder](const char* name) { return QUrl::fromLocalFile(folder + u'/' + QString::fromLatin1(name)); };
    QTimer::singleShot(1000, [&] {
        tab.setSelection({at("poster-final.png"), at("trailer_v3_graded_master.mov"), at("notes.txt"), at("locked.bin")});
        auto* checksum = new ChecksumSheet(state, nullptr);
        row->addWidget(checksum, 0, Qt::AlignTop);
        // A single letter that is no hex digit cannot match a digest, so Verify has an unmatched
        // entry until the timer below replaces it.
        checksum->model().setExpected(QStringLiteral("x"));
        // With the sheet as context, the timer is dropped if the sheet goes first. The first
        // file's digest is read from the results at that moment and pasted in upper case, such as
        // "3FA9" for "3fa9", into both the field and the model.
        QTimer::singleShot(800, checksum, [checksum] {
            const QString first = checksum->model().results().value(checksum->model().files().first());
            checksum->verifyField().setText(first.toUpper());
            checksum->model().setExpected(first.toUpper());
        });
        QTimer::singleShot(300, [&] {
            // The selection narrows to one file only after the checksum sheet was built over four,
            // because the comment sheet is built from the same state.
            tab.setSelection({at("poster-final.png")});
            row->addWidget(new CommentSheet(state), 0, Qt::AlignTop);
        });
    });
    return QApplication::exec();
}
