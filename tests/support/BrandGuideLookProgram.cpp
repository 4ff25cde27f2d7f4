// The brand guardian's active guide header, its open guide menu and the
// guide card's colour rows, tints, colour entry and rules, each written to
// a PNG to be looked at under Xvfb ("<name>-header.png", "<name>-menu.png"
// of the whole screen with the menu open, "<name>-rows.png"). Run with
// "dark" after the name for the dark appearance.
#include "checks/brand/BrandStore.h"
#include "checks/brand/GuideColours.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "support/LookWindow.h"
#include "ui/brand/BrandColourEntry.h"
#include "ui/brand/BrandColourRow.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/brand/BrandGuideHeader.h"
#include "ui/brand/BrandRulesList.h"
#include "ui/brand/BrandTintsList.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using test::colour;

BrandGuide acme()
{
    // Red carries CMYK, Pantone and share bounds, while the colours after it have little more than
    // a hex value, a name and a role, so full and plain entries can be compared side by side.
    BrandGuide guide(u"ACME"_s, u"Acme Worldwide"_s);
    BrandGuide::Color red = colour(u"#D0021B"_s, u"Acme Red"_s, u"primary"_s);
    red.cmyk = QList<qint64>{0, 100, 100, 0};
    red.pantone = u"PANTONE 485 C"_s;
    red.minShare = 0.1;
    red.maxShare = 0.3;
    // main() slices this list by position, so a change of order or length changes the pictures.
    // first(3) gives Acme Red, Sky and Sun to the large rows, mid(3) gives Sea Green onwards to
    // the compact ones, and mid(4) starts the tints list at Violet. The "tint" colour has an empty
    // name on purpose, to show an entry without one.
    guide.colors = {red,
                    colour(u"#00A0E0"_s, u"Sky"_s, u"primary"_s),
                    colour(u"#FFD100"_s, u"Sun"_s, u"secondary"_s),
                    colour(u"#2E8B57"_s, u"Sea Green"_s, u"secondary"_s),
                    colour(u"#6A0DAD"_s, u"Violet"_s, u"secondary"_s),
                    colour(u"#FF7F00"_s, QString(), u"tint"_s),
                    colour(u"#FFFFFF"_s, u"White"_s, u"text"_s)};
    guide.fonts = {u"Inter"_s, u"Lora"_s};
    guide.legalText = {u"© Acme Ltd"_s};
    guide.logoFiles = {u"acme.svg"_s};
    return guide;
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
    // Set before brandsFolder() is called and before the state is made, so that a lookup of the
    // XDG data directory from here on leads into the temporary folder and not to the user's own
    // data.
    qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_s).toLocal8Bit());
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    const BrandStore store(BrandStore::brandsFolder(), defaults);
    // The three guides are saved before the state and the sheet exist, so they are on disk
    // whenever either of them first reads the folder.
    store.save(BrandGuide(u"BETA"_s, u"Beta Coffee Roasters"_s));
    store.save(BrandGuide(u"GAMMA"_s, u"Gamma Kids"_s));
    store.save(acme());
    AppState state(Clock::system(), defaults);

    // The sheet at its size, the header atop its column.
    QWidget* sheetWindow = test::lookWindow(1000, 760);
    // Made without a parent: adding it to the window's layout hands it to sheetWindow, whose
    // deletion at the end deletes the sheet too.
    auto* sheet = new BrandGuardianSheet(state, nullptr);
    sheetWindow->layout()->addWidget(sheet);
    sheetWindow->layout()->setAlignment(sheet, Qt::AlignHCenter | Qt::AlignTop);
    sheetWindow->show();

    // The card's pieces: rows large and compact, tints, the colour entry,
    // rules, and a header of a guide without colours.
    QWidget* rowsWindow = test::lookWindow(720, 700);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    BrandGuardianState& brand = sheet->state();
    // A state over a folder into which nothing is saved, for the header without a guide's colours.
    // It is no widget in a window's tree, so main() deletes it by hand.
    auto* empty = new BrandGuardianState({}, defaults, BrandStore(temporary.filePath(u"empty"_s), defaults));
    column->addWidget(new BrandGuideHeader(*empty));
    const BrandGuide shown = acme();
    auto* large = new QWidget;
    auto* largeFlow = new FlowLayout(6, large);
    for (const BrandGuide::Color& each : shown.colors.first(3))
        largeFlow->addWidget(new BrandColourRow(each, true, [] {}));
    // This row has neither a name nor a callback, unlike the three before it.
    largeFlow->addWidget(new BrandColourRow(colour(u"#101010"_s, QString()), true));
    // The entry is built on the sheet's own state, which ties widgets in the rows window to an
    // object the other window owns. That decides the order of deletion at the end.
    const BrandColourEntry entry = BrandColourEntry::make(brand);
    for (QWidget* piece : entry.pieces())
        largeFlow->addWidget(piece);
    column->addWidget(large);
    auto* compact = new QWidget;
    auto* compactFlow = new FlowLayout(6, compact);
    for (const BrandGuide::Color& each : shown.colors.mid(3))
        compactFlow->addWidget(new BrandColourRow(each, false));
    column->addWidget(compact);
    column->addWidget(BrandTintsList::label(shown.colors.mid(5)));
    column->addWidget(new BrandTintsList(shown.colors.mid(4)));
    // The count is passed by hand and has to match the number of rules in the list below.
    column->addWidget(BrandRulesList::groupLabel(u"colour"_s, 3));
    column->addWidget(new BrandRulesList(
        {{u"colour"_s, u"dont"_s, u"Never set the logo on a busy photograph or a clashing colour."_s},
         {u"colour"_s, u"do"_s, u"Use Acme Red for calls to action."_s},
         {u"colour"_s, u"do"_s, u"Keep white space around the mark."_s}}));
    column->addStretch(1);
    rowsWindow->layout()->addWidget(panel);
    rowsWindow->show();

    // The delay lets the event loop show and paint both windows. Both are grabbed before the
    // click, so the open menu can't be in either picture. Capturing by reference works because
    // exec() below keeps main()'s locals alive while the timers run.
    QTimer::singleShot(900, [&] {
        sheetWindow->grab().save(output + u"-header.png"_s);
        rowsWindow->grab().save(output + u"-rows.png"_s);
        // The menu picture is taken from the screen, where the rows window could cover the sheet,
        // so the sheet is brought to the front first.
        sheetWindow->raise();
        sheetWindow->activateWindow();
        QTest::mouseClick(&sheet->guideHeader().menuButton(), Qt::LeftButton);
        QTimer::singleShot(600, [&] {
            // Window 0 stands for the whole screen, so the picture also holds what is drawn
            // outside the sheet's own window. This runs 600 ms after the click, to give the menu
            // time to appear.
            QGuiApplication::primaryScreen()->grabWindow(0).save(output + u"-menu.png"_s);
            ThemedMenu::shared().dismiss();
            QApplication::quit();
        });
    });
    const int code = QApplication::exec();
    // The entry's state is the sheet's: the pieces go first.
    delete rowsWindow;
    // Deleted only after the rows window, whose first header was built on this state.
    delete empty;
    delete sheetWindow;
    return code;
}
