// The brand guardian's drop zones as a drag shows them, written to PNGs to
// be looked at under Xvfb: a sheet whose guide has colours with the pointer
// over the guide zone ("<name>-guide.png") and over the layouts zone
// ("<name>-layouts.png"), then a tool tab of 1280 × 780 whose new guide
// has nothing to check against while a guide is read
// ("<name>-reading.png"). Run with "dark" after the name for the dark
// appearance.
#include "checks/brand/BrandStore.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/LookWindow.h"
#include "support/PdfPages.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

void dragOver(QWidget& sheet, int y, const QMimeData& data)
{
    QDragEnterEvent event(QPoint(sheet.width() / 2, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&sheet, &event);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> stem = test::lookOutput(argc, argv);
    if (!stem)
        return 2;
    const QString output = *stem;

    QTemporaryDir temporary;
    qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_s).toLocal8Bit());
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    const QString book = temporary.filePath(u"Acme Brand Book.pdf"_s);
    test::writePdf(book, {test::PdfPage{{u"Acme brand guidelines"_s}}});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(book)});

    BrandGuide guide(u"ACME"_s, u"Acme Corporation"_s);
    BrandGuide::Color red;
    red.hex = u"#D0021B"_s;
    red.name = u"Acme Red"_s;
    guide.colors = {red};
    BrandStore(BrandStore::brandsFolder(), defaults).save(guide);
    QWidget* sheetWindow = test::lookWindow(1000, 760);
    auto* sheet = new BrandGuardianSheet(state, nullptr);
    sheetWindow->layout()->addWidget(sheet);
    sheetWindow->layout()->setAlignment(sheet, Qt::AlignHCenter | Qt::AlignTop);
    sheetWindow->show();

    QWidget* tabWindow = nullptr;
    QTimer::singleShot(600, [&] {
        dragOver(*sheet, 120, data);
        sheetWindow->grab().save(output + u"-guide.png"_s);
        dragOver(*sheet, 520, data);
        sheetWindow->grab().save(output + u"-layouts.png"_s);

        state.toolTabs().openToolTab(ToolTab::Kind::brandGuardian, QList<QUrl>{QUrl::fromLocalFile(book)}, PaneSide::left);
        auto* host = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        tabWindow = test::lookWindow(1280, 780);
        tabWindow->layout()->addWidget(host);
        tabWindow->show();
        auto* inTab = host->findChild<BrandGuardianSheet*>();
        inTab->state().setGuide(BrandGuardianState::freshGuide(u"New brand"_s));
        inTab->state().setAnalyzing(u"Reading Acme Brand Book.pdf…"_s);
        QTimer::singleShot(600, [&, inTab] {
            dragOver(*inTab, 600, data);
            tabWindow->grab().save(output + u"-reading.png"_s);
            QApplication::quit();
        });
    });
    const int code = QApplication::exec();
    delete sheetWindow;
    delete tabWindow;
    return code;
}
