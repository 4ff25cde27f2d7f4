// The brand guardian's guide card with every section it can show filled,
// in the window's sheet at the program's first window size, outside and
// inside the editor, written to PNGs to be looked at under Xvfb:
// "<name>-view.png" and "<name>-edit.png" of the window, "<name>-view-all.png"
// and "<name>-edit-all.png" of the card's whole column (what scrolls
// included). Run with "dark" after the name for the dark appearance.
#include "checks/brand/BrandStore.h"
#include "checks/brand/GuideColours.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "support/LookWindow.h"
#include "ui/brand/BrandGuardianSheet.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using test::colour;

// Draws a plain bar as a stand-alone logo: 240 × 80 pixels of ink, x from 40 to 279 and y from 40
// to 119, with a transparent margin of 40 pixels on each side. The PNG is encoded into memory, as
// BrandStore::saveFile() is given bytes.
QByteArray png(const QColor& ink)
{
    QImage picture(320, 160, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 40; y < 120; ++y)
        for (int x = 40; x < 280; ++x)
            picture.setPixelColor(x, y, ink);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Builds the guide in memory without logo files; main() adds those once they are stored. Optional
// fields are filled on some entries and left out on others, so the card is seen with both.
BrandGuide acme()
{
    BrandGuide guide(u"ACME"_s, u"Acme Worldwide"_s);
    BrandGuide::Color red = colour(u"#D0021B"_s, u"Acme Red"_s, u"primary"_s);
    red.cmyk = QList<qint64>{0, 100, 100, 0};
    red.pantone = u"PANTONE 485 C"_s;
    red.minShare = 0.1;
    red.maxShare = 0.3;
    // Only the first colour has print values and shares. The others spread over the roles, with
    // one "tint", which main() asks to see through setShowTints(), and one without a role.
    guide.colors = {red,
                    colour(u"#1D1D1B"_s, u"Acme Black"_s, u"primary"_s),
                    colour(u"#FFD100"_s, u"Sun"_s, u"secondary"_s),
                    colour(u"#2E8B57"_s, u"Sea Green"_s, u"secondary"_s),
                    colour(u"#FFFFFF"_s, u"White"_s, u"text"_s),
                    colour(u"#FF7F00"_s, u"Orange tint"_s, u"tint"_s),
                    colour(u"#F2F2F2"_s, u"Paper"_s, std::nullopt)};
    guide.colorTolerance = 6.9;
    guide.fonts = {u"Inter"_s, u"Lora"_s};
    // Inter appears twice with different roles, so an entry here is not identified by its family
    // alone. The last one has no note.
    guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"headline"_s, 1, u"Bold, tight"_s},
                                                   {u"Lora"_s, u"body"_s, 1, u"Regular, 9–11 pt"_s},
                                                   {u"Inter"_s, u"ui"_s, 1, std::nullopt}};
    guide.typeRules = BrandGuide::TypeRules{.subheadOfHeadline = QList<double>{0.5, 0.7},
                                            .bodyOfSubhead = QList<double>{0.6, 0.8},
                                            .allCaps = u"avoid"_s,
                                            .italic = u"avoid"_s,
                                            .textCase = u"sentence"_s};
    BrandGuide::LayoutRules layout;
    layout.logoClearSpace = 0.25;
    layout.logoMinPx = 120;
    layout.logoMinMM = 25;
    layout.maxLogosPerView = 1;
    layout.edgeGridSquares = 1;
    layout.gridColumns = 12;
    layout.cornerRadiusPx = QList<double>{8, 12};
    guide.layout = layout;
    guide.minLogoWidthPx = 80;
    // Colour has both a "do" and a "dont", while type and logo have one rule each, so the card
    // meets topics with one side empty.
    guide.rules = QList<BrandGuide::Rule>{
        {u"colour"_s, u"do"_s, u"Use Acme Red for calls to action."_s},
        {u"colour"_s, u"dont"_s, u"Never set the logo on a busy photograph."_s},
        {u"type"_s, u"do"_s, u"Set headlines in sentence case."_s},
        {u"logo"_s, u"dont"_s, u"Do not tilt or stretch the mark."_s}};
    guide.legalText = {u"© Acme Ltd"_s, u"Acme is a registered trade mark of Acme Worldwide Ltd."_s};
    // These are text forms of colours defined above: the first matches the CMYK values of Acme
    // Red, 0/100/100/0, the second is the hex of Acme Black, and the third is the red's Pantone
    // name with each space written as %20.
    guide.markColors = {u"cmyk:0/100/100/0"_s, u"rgb:#1D1D1B"_s, u"spot:PANTONE%20485%20C"_s};
    guide.notes = u"Warm, plain and direct.\nNever shout.\nOne idea a page.\nPhotographs of real people, in daylight."_s;
    guide.analysis = BrandGuide::Analysis{
        .model = u"qwen3-vl:8b"_s, .date = 0, .documents = {u"Acme colour.pdf"_s, u"Acme type.pdf"_s, u"Acme logo.pdf"_s}};
    return guide;
}

} // namespace

// Takes two pairs of pictures of one sheet, first of the guide as it is read, then of the editor,
// each after a pause in which the event loop can lay out and paint the change.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::optional<QString> stem = test::lookOutput(argc, argv);
    if (!stem)
        return 2;
    const QString output = *stem;

    QTemporaryDir temporary;
    // Both variables are set before the store and the state are made, so that data and cache paths
    // taken from them lead into the temporary folder.
    qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_s).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", temporary.filePath(u"cache"_s).toLocal8Bit());
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    const BrandStore store(BrandStore::brandsFolder(), defaults);
    BrandGuide guide = acme();
    for (const auto& [name, ink] : {std::pair(u"acme-colour.png"_s, QColor(u"#D0021B"_s)),
                                    std::pair(u"acme-black.png"_s, QColor(u"#1D1D1B"_s))}) {
        // The picture is stored under the guide first and its name added afterwards. The guide
        // itself is saved after the loop; saved earlier, it would be on disk without its logo
        // names.
        store.saveFile(guide, name, png(ink));
        guide.logoFiles.append(name);
    }
    store.save(guide);
    // Made after the guide is stored, so the state and the sheet can find it from the start.
    AppState state(Clock::system(), defaults);

    // The program's first window size.
    QWidget* window = test::lookWindow(1280, 780);
    auto* sheet = new BrandGuardianSheet(state, nullptr);
    window->layout()->addWidget(sheet);
    window->layout()->setAlignment(sheet, Qt::AlignCenter);
    sheet->state().setPage(1);
    sheet->state().setShowTints(true);
    // Only the message is set and no reading is started, so the first pictures show the card as it
    // looks during one.
    sheet->state().setAnalyzing(u"Reading Acme logo.pdf…"_s);
    window->show();

    const auto grabBoth = [&](const QString& suffix) {
        window->grab().save(output + u'-' + suffix + u".png"_s);
        // The page's inner widget has the full height of the content, so grabbing it also gets
        // what lies outside the visible part. It is looked up at each call, after the card has
        // changed between viewing and editing.
        QWidget& column = *sheet->guidePage().widget();
        column.grab().save(output + u'-' + suffix + u"-all.png"_s);
    };
    QTimer::singleShot(1200, [&] {
        grabBoth(u"view"_s);
        // The editor is opened on a guide at rest: a reading holds it back.
        sheet->state().setAnalyzing(std::nullopt);
        sheet->state().setEditing(true);
        // The second pause is nested in the first, so the editor is opened only after the viewing
        // pictures are written, and the program quits only after the editing ones.
        QTimer::singleShot(800, [&] {
            grabBoth(u"edit"_s);
            QApplication::quit();
        });
    });
    const int code = QApplication::exec();
    // Deletes the sheet along with the window that holds it, while the state it refers to still
    // exists.
    delete window;
    return code;
}
