// The tool-tab pages of batch rename, the advanced selection and the
// checksum tool beside the pane they were opened from, to be looked at
// under Xvfb: renaming with a prefix and the whole list open, selecting by
// "IMG", checksums with the first file's digest pasted. Run with "dark" (or "light") for the appearance, then
// "rename", "select", "checksum" or "sheet" (the batch rename sheet), and
// optionally "scroll" to show the lower half of the page.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/panes/PaneView.h"
#include "ui/rename/BatchRenameSheet.h"
#include "ui/rename/BatchRenameSheetModel.h"
#include "ui/checksum/ChecksumPage.h"
#include "ui/checksum/ChecksumSheetModel.h"
#include "ui/deck/DeckField.h"
#include "ui/rename/BatchRenamePage.h"
#include "ui/selection/AdvancedSelectPage.h"
#include "ui/theme/ApplyAppearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;

// Builds the scene first, then lets two timers started together act on it once the event loop
// runs: at 1.5 s one opens the tool, at 2.5 s the other fills in the page the first one made. Both
// lambdas use main's locals by reference, which holds because exec() runs inside main.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QByteArray which = argc > 2 ? QByteArray(argv[2]) : QByteArray("rename");
    const bool scroll = argc > 3 && QByteArray(argv[3]) == "scroll";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("Trip"));
    QDir().mkpath(folder);
    for (const char* name : {"holiday.jpg", "IMG_0001.jpg", "IMG_0002.jpg", "beach at dusk.png", "notes.txt",
                             "route.gpx", "IMG_0003.JPG", "ferry.mov", "tickets.pdf", "map.png"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        file.open(QIODevice::WriteOnly);
        // Size and fill come from the name's first two letters: 'h' is 104, 104 % 7 is 6, so
        // holiday.jpg gets 7 * 4096 = 28672 bytes of 'o'. The three IMG files therefore have
        // identical contents.
        file.write(QByteArray(4096 * (name[0] % 7 + 1), name[1]));
    }
    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    const QUrl trip = QUrl::fromLocalFile(folder);
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        state.pane(side).activeTab()->navigate(trip);

    // Declared after the state, so the window and the panes it owns, which were handed that state,
    // are destroyed before it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tool pages"));
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The sheet scene has no panes: the row stays empty until the first timer adds the sheet, and
    // the window paints the theme's base colour behind it.
    if (which == "sheet") {
        QPalette back = window.palette();
        back.setColor(QPalette::Window, Theme::base().resolve());
        window.setPalette(back);
        window.setAutoFillBackground(true);
    } else {
        row->addWidget(new PaneView(state, PaneSide::left));
        row->addWidget(new PaneView(state, PaneSide::right));
    }
    window.resize(1600, 1000);
    window.show();

    const auto at = [folder](const char* name) { return QUrl::fromLocalFile(folder + u'/' + QString::fromLatin1(name)); };
    QTimer::singleShot(1500, [&] {
        const QList<QUrl> photos{at("holiday.jpg"), at("IMG_0001.jpg"), at("IMG_0002.jpg"), at("IMG_0003.JPG"),
                                 at("beach at dusk.png")};
        state.setActiveSide(PaneSide::right);
        if (which == "sheet") {
            // The sheet is given only the state and no file list, so the selection is made before
            // it is constructed.
            state.pane(PaneSide::left).activeTab()->setSelection(QSet<QUrl>(photos.begin(), photos.end()));
            auto* sheet = new BatchRenameSheet(state);
            row->addWidget(sheet, 0, Qt::AlignTop | Qt::AlignLeft);
            // The rule is read, changed and set back whole, so fields other than the prefix keep
            // the values the model gave them.
            RenameRule rule = sheet->model().rule();
            rule.prefix = QStringLiteral("2026 ");
            sheet->model().setRule(rule);
            return;
        }
        // The left pane stays visible with its own selection while the tool opens on the right.
        // The rename and checksum tools get their files from the lists passed below.
        state.pane(PaneSide::left).activeTab()->setSelection({at("IMG_0001.jpg"), at("notes.txt")});
        if (which == "rename") {
            state.toolTabs().openToolTab(ToolTab::Kind::batchRename, photos, PaneSide::right);
        } else if (which == "select") {
            state.toolTabs().openToolTab(ToolTab::Kind::advancedSelect, QList<QUrl>{}, PaneSide::right);
        } else {
            // Any other second argument ends up here too, but the expected digest is filled in
            // later for "checksum" alone.
            state.toolTabs().openToolTab(ToolTab::Kind::checksum,
                              QList<QUrl>{at("holiday.jpg"), at("notes.txt"), at("ferry.mov")}, PaneSide::right);
        }
    });
    QTimer::singleShot(2500, [&] {
        for (auto* deck : window.findChildren<ToolDeckScaffold*>()) {
            if (which == "rename") {
                // A deck's parent is the page itself; the cast gives null for another kind of
                // page, which is then skipped.
                if (auto* page = qobject_cast<BatchRenamePage*>(deck->parentWidget()))
                    page->prefixField().editor().setText(QStringLiteral("2026 "));
                for (auto* button : deck->findChildren<QAbstractButton*>()) {
                    // Only the start of the label is compared, so whatever follows "Show all" does
                    // not matter.
                    if (button->text().startsWith(QStringLiteral("Show all")))
                        button->click();
                }
            }
            if (which == "checksum") {
                if (auto* page = qobject_cast<ChecksumPage*>(deck->parentWidget())) {
                    ChecksumSheetModel& model = page->model();
                    // The digest comes from the model's own results, so it has to be computed by
                    // now; the second between the two timers leaves time for that.
                    model.setExpected(model.results().value(model.files().first()));
                }
            }
            if (which == "select") {
                if (auto* page = qobject_cast<AdvancedSelectPage*>(deck->parentWidget()))
                    page->textField().editor().setText(QStringLiteral("IMG"));
            }
            // The wait lets the layout take in the changes made above, as the scroll bar's maximum
            // is only right afterwards. With the deck as context, the call is dropped if the deck
            // is destroyed first.
            if (scroll)
                QTimer::singleShot(600, deck, [deck] {
                    deck->scrollArea().verticalScrollBar()->setValue(deck->scrollArea().verticalScrollBar()->maximum());
                });
        }
    });
    return QApplication::exec();
}
