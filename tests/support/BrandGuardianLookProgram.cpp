// The brand guardian as the window's sheet before any guide exists, then
// as a sheet and as a tool tab after checking real layouts (a PDF that
// carries the brand's legal line, one that does not and a picture), each
// written to a PNG to be looked at under Xvfb ("<name>-new.png",
// "<name>-sheet.png", "<name>-tab.png", "<name>-narrow.png"). Run with
// "dark" after the name for the dark appearance.
#include "checks/brand/BrandStore.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "support/LookWindow.h"
#include "state/tools/ToolTabs.h"
#include "support/PdfPages.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

// Works in stages driven by the event loop: the poll waits for the folder to load, build() then
// fills the three windows with checks, and the poll goes on until the checks are done before the
// pictures are taken and the loop is ended.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> stem = test::lookOutput(argc, argv);
    if (!stem)
        return 2;
    const QString output = *stem;

    QTemporaryDir temporary;
    // Set before the brands folder is first asked for, so that a data path taken from this
    // variable leads into the temporary folder.
    qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_s).toLocal8Bit());
    const QString folder = temporary.filePath(u"Layouts"_s);
    QDir().mkpath(folder);
    const auto at = [&folder](const QString& name) { return QUrl::fromLocalFile(folder + u'/' + name); };
    // The poster carries "© Acme Ltd", the same text build() gives the guide as its legal line,
    // and the flyer leaves it out, so the two can get different results.
    test::writePdf(folder + u"/Summer Poster.pdf"_s, {test::PdfPage{{u"Summer sale"_s, u"© Acme Ltd"_s}, Qt::red}});
    test::writePdf(folder + u"/Flyer A5 without the legal line.pdf"_s, {test::PdfPage{{u"Autumn sale"_s}, Qt::blue}});
    QImage banner(900, 300, QImage::Format_RGB32);
    banner.fill(QColor(u"#FF7F00"_s));
    banner.save(folder + u"/Web banner.png"_s);

    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    // Kept as a reference to the folder's own tab, because opening tool tabs later changes which
    // tab of the pane is active.
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    tab.navigate(QUrl::fromLocalFile(folder));

    // First the sheet of someone without a guide.
    QWidget* newWindow = test::lookWindow(1000, 760);
    newWindow->layout()->addWidget(new BrandGuardianSheet(state, nullptr));
    newWindow->show();

    QWidget* sheetWindow = nullptr;
    QWidget* tabWindow = nullptr;
    QWidget* narrowWindow = nullptr;
    QList<BrandGuardianSheet*> checked;
    const auto build = [&] {
        // Taken before the guide is saved below, while the sheet still stands for someone without
        // one.
        newWindow->grab().save(output + u"-new.png"_s);
        BrandGuide guide(u"ACME"_s, u"Acme"_s);
        guide.legalText = {u"© Acme Ltd"_s};
        BrandGuide::Color red;
        red.hex = u"#D0021B"_s;
        red.name = u"Acme Red"_s;
        red.role = u"primary"_s;
        guide.colors = {red};
        guide.fonts = {u"Inter"_s};
        BrandStore(BrandStore::brandsFolder(), defaults).save(guide);
        const QList<QUrl> layouts{at(u"Summer Poster.pdf"_s), at(u"Flyer A5 without the legal line.pdf"_s),
                                  at(u"Web banner.png"_s)};
        // Selected before the sheet is built, so that the sheet finds the files as the pane's
        // selection when it opens.
        tab.setSelection(QSet<QUrl>(layouts.cbegin(), layouts.cend()));
        sheetWindow = test::lookWindow(1000, 760);
        auto* sheet = new BrandGuardianSheet(state, nullptr);
        sheetWindow->layout()->addWidget(sheet);
        sheetWindow->layout()->setAlignment(sheet, Qt::AlignHCenter | Qt::AlignTop);
        sheetWindow->show();
        checked.append(sheet);
        // The tool tabs opened below take the pane's selection away from
        // the sheet's own first check: it is given the files.
        sheet->state().checkLayouts(layouts);
        state.toolTabs().openToolTab(ToolTab::Kind::brandGuardian, layouts, PaneSide::left);
        // The active tab is asked for again after each openToolTab(), since the tab just opened is
        // the one this view has to show.
        auto* host = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        tabWindow = test::lookWindow(1280, 780);
        tabWindow->layout()->addWidget(host);
        tabWindow->show();
        checked.append(host->findChild<BrandGuardianSheet*>());
        state.toolTabs().openToolTab(ToolTab::Kind::brandGuardian, layouts, PaneSide::left);
        auto* narrowHost = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        narrowWindow = test::lookWindow(440, 780);
        narrowWindow->layout()->addWidget(narrowHost);
        narrowWindow->show();
        checked.append(narrowHost->findChild<BrandGuardianSheet*>());
    };
    QTimer poll;
    bool built = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The first stage waits until the folder has finished loading and has items. The flag is
        // set before the delayed call, because the poll ticks about six times in those 600 ms and
        // would otherwise schedule build() again.
        if (!built) {
            if (tab.isLoading() || tab.fileItems().isEmpty())
                return;
            built = true;
            QTimer::singleShot(600, build);
            return;
        }
        // Until build() has run the list is empty. It then holds the sheet, the tool tab and the
        // narrow tab, which must all be finished.
        if (checked.size() < 3)
            return;
        for (BrandGuardianSheet* sheet : checked) {
            // Three reports are expected of each sheet, one for each layout file. A sheet that is
            // not running may simply not have begun, so the count is needed as well.
            if (!sheet || sheet->state().running() || sheet->state().reports().size() < 3)
                return;
        }
        // Stopped first, or the next tick would find everything finished again and schedule a
        // second round of pictures.
        poll.stop();
        QTimer::singleShot(800, [&] {
            sheetWindow->grab().save(output + u"-sheet.png"_s);
            tabWindow->grab().save(output + u"-tab.png"_s);
            narrowWindow->grab().save(output + u"-narrow.png"_s);
            QApplication::quit();
        });
    });
    poll.start(100);
    const int code = QApplication::exec();
    // The windows go before main returns, as their views refer to the state, a local that is
    // destroyed only then. Deleting a window that was never built is harmless, because its pointer
    // is still null.
    delete newWindow;
    delete sheetWindow;
    delete tabWindow;
    delete narrowWindow;
    return code;
}
