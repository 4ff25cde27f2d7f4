// The upscale tool's page in a tool tab over 200 measured pictures, laid out
// again after each change of the factor (2× and 4× in turn), beside a tool
// page of the same cards holding fixed texts, laid out again after each
// change between two such sets, in the same run. The goal is at most 1.5×
// the fixed page: the upscale page adds working its texts out of the
// sheet's state (the size limit over every picture among them); painting
// is left out. The pictures (640 × 480 JPEGs) lie under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset) and go
// when the run ends.
#include "TimesReporter.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabView.h"
#include "ui/upscale/UpscaleSheet.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Both pages must agree on this count: the fixed texts speak of 200 images and "199 more", written
// out by hand, so changing it alone leaves those texts behind.
constexpr int kPictures = 200;
// Kept even so that a pass ends on the 4× set and the next begins on the 2× set. With an odd
// count, two passes would meet on the same set and one change would change nothing.
constexpr int kChanges = 20;
// Both pages get this size, so their layouts share out the same width and height.
constexpr QSize kPageSize(720, 1400);

// The texts that change with the factor, as the upscale page writes them
// for a first picture of 640 × 480 among 200.
struct Texts {
    QString hero;
    QString pixels;
    QString name;
    QString button;
    // Index of the chosen segment in the factor switch: 0 for 2×, 1 for 4×.
    int selection;
};
// Entry 0 is 2× and entry 1 is 4×, the order in which both timed loops alternate. For the 640 px
// wide picture that gives 640 × 2 = 1280 with 2 × 2 = 4 times the pixels, then 640 × 4 = 2560 with
// 4 × 4 = 16 times.
const std::array<Texts, 2> kTexts{{
    {u"1\u202F280"_s, u"4× the pixels"_s, u"photo 000@2x.jpg and 199 more"_s, u"Upscale 200 images 2×"_s, 0},
    {u"2\u202F560"_s, u"16× the pixels"_s, u"photo 000@4x.jpg and 199 more"_s, u"Upscale 200 images 4×"_s, 1},
}};

// Holds the picture files and the application state that both benchmarks work on, built once per
// process. The constructor leaves the right pane with an upscale tool tab over all the pictures,
// and any step that fails there ends the process.
class Pictures {
public:
    static Pictures& shared()
    {
        // Built on the first call, which main makes once the QApplication exists; later calls
        // return the same object, so no benchmark pays for writing the files.
        static Pictures pictures;
        return pictures;
    }
    AppState& app() { return *app_; }
    const QList<QUrl>& urls() const { return urls_; }

private:
    Pictures() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-upscale-deck-XXXXXX"_s)
    {
        const QString folder = dir_.path() + u"/Pictures"_s;
        // The results of mkpath are not looked at; if this folder could not be made, the first
        // save below fails and aborts.
        QDir().mkpath(folder);
        QDir().mkpath(dir_.path() + u"/Out"_s);
        QImage picture(640, 480, QImage::Format_RGB32);
        for (int index = 0; index < kPictures; ++index) {
            // The remainder keeps the hue within 0 to 359, the range fromHsv accepts, should there
            // ever be more than 360 pictures.
            picture.fill(QColor::fromHsv(index % 360, 120, 200));
            // The number is padded to three digits, so index 7 becomes "photo 007.jpg". The first
            // file is "photo 000.jpg", the name that kTexts builds on.
            const QString path = folder + QStringLiteral("/photo %1.jpg").arg(index, 3, 10, QLatin1Char('0'));
            if (!picture.save(path, "JPG", 90))
                std::abort();
            urls_.append(fileURL(path));
        }
        // AppState is handed a reference to this object, so it has to be made first.
        defaults_ = std::make_unique<Defaults>(dir_.path() + u"/defaults.json"_s);
        app_ = std::make_unique<AppState>(Clock::system(), *defaults_);
        app_->pane(PaneSide::left).activeTab()->navigate(fileURL(folder));
        app_->pane(PaneSide::right).activeTab()->navigate(fileURL(dir_.path() + u"/Out"_s));
        // The tab opens in the right pane, where toolTab() looks for it as the active tab.
        if (!app_->toolTabs().openToolTab(ToolTab::Kind::upscale, urls_, PaneSide::right))
            std::abort();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // application state goes before the defaults it was given, and the folder is removed after
    // both.
    QTemporaryDir dir_;
    QList<QUrl> urls_;
    std::unique_ptr<Defaults> defaults_;
    std::unique_ptr<AppState> app_;
};

// Relies on the tool tab still being the active tab of the right pane; nothing here may switch
// tabs before the benchmarks have run.
TabModel& toolTab() { return *Pictures::shared().app().pane(PaneSide::right).activeTab(); }

// Lays out what the changes asked for; nothing is painted.
void layOut() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

// The upscale page's cards built by hand with fixed texts, on a tool page
// with the tool tab's header.
class FixedPage : public QWidget {
public:
    // Builds the cards from top to bottom and keeps pointers to the five widgets whose contents
    // change. All five must exist before the closing call of showTexts, which writes to each of
    // them.
    FixedPage()
    {
        AppState& app = Pictures::shared().app();
        auto* deck = new ToolDeckScaffold(new ToolTabHeader(app, *toolTab().toolTab()), DeckHead{}, 22, 16,
                                          [](double) {}, this);
        auto* frame = new QVBoxLayout(this);
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(deck);

        auto* source = new QWidget;
        auto* sourceColumn = new QVBoxLayout(source);
        sourceColumn->setContentsMargins(0, 0, 0, 0);
        sourceColumn->addWidget(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true},
                                              u"200 images"_s));
        sourceColumn->addWidget(
            new ThemeText({.size = 11, .tracking = true}, u"JPEG · 640 × 480 px · first of 200"_s));
        deck->addCard(source);

        auto* output = new QWidget;
        auto* outputColumn = new QVBoxLayout(output);
        outputColumn->setContentsMargins(0, 0, 0, 0);
        outputColumn->setSpacing(14);
        outputColumn->addWidget(new Mono(u"OUTPUT DIMENSIONS"_s));
        // Starts without any runs; showTexts fills it in.
        hero_ = new DeckHeroNumber({}, std::nullopt, [] { return QColor(Qt::black); });
        outputColumn->addWidget(hero_);
        outputColumn->addWidget(new Mono(u"FROM 640 × 480 PX"_s));
        auto* factorRow = new QHBoxLayout;
        factor_ = new PillSwitch({u"2×"_s, u"4×"_s}, PillSwitch::Style::accent);
        factor_->setFixedWidth(160);
        factorRow->addWidget(factor_);
        factorRow->addStretch(1);
        auto* lines = new QVBoxLayout;
        pixels_ = new ThemeText({.size = 12});
        lines->addWidget(pixels_, 0, Qt::AlignRight);
        lines->addWidget(new ThemeText({.size = 12}, u"Same aspect ratio"_s), 0, Qt::AlignRight);
        factorRow->addLayout(lines);
        outputColumn->addLayout(factorRow);
        deck->addCard(new DeckCard(std::nullopt, nullptr, output));

        auto* mode = new QWidget;
        auto* modeColumn = new QVBoxLayout(mode);
        modeColumn->setContentsMargins(0, 0, 0, 0);
        modeColumn->setSpacing(12);
        modeColumn->addWidget(new Mono(u"UPSCALE MODE"_s));
        // The cards' click handlers do nothing: this page is only laid out, never operated.
        const auto option = [](const char* symbol, const QString& title, const QString& line, bool selected) {
            return new DeckOptionCard(QString::fromLatin1(symbol), title, {line}, selected, true, false, [] {});
        };
        modeColumn->addWidget(new DeckPair(option("camera", u"Photo"_s, u"Photographic images"_s, true),
                                           option("square.on.circle", u"Graphics"_s, u"Logos & illustrations"_s,
                                                  false)));
        modeColumn->addWidget(new DeckPair(option("bolt", u"Fast"_s, u"Prioritise speed"_s, false),
                                           option("viewfinder", u"Accurate"_s, u"Prioritise accuracy"_s, false)));
        auto* hint = new ThemeText({.size = 12, .wraps = true},
                                   u"Best for photographs: keeps textures and faces natural."_s);
        modeColumn->addWidget(hint);
        deck->addCard(mode);

        auto* destination = new QWidget;
        auto* destinationColumn = new QVBoxLayout(destination);
        destinationColumn->setContentsMargins(0, 0, 0, 0);
        destinationColumn->addWidget(new PillSwitch({u"Same folder"_s, u"Other pane"_s}, PillSwitch::Style::light));
        destinationColumn->addWidget(new ThemeText({.size = 12, .elide = Qt::ElideLeft}, u"Pictures /"_s));
        name_ = new ThemeText({.size = 13, .elide = Qt::ElideMiddle});
        destinationColumn->addWidget(name_);
        deck->addCard(new DeckCard(u"Save destination"_s, nullptr, destination));
        deck->addCard(new ThemeText({.size = 12}, u"On this computer · No uploads"_s), Qt::AlignHCenter);

        auto* leading = new QWidget;
        auto* leadingRow = new QHBoxLayout(leading);
        leadingRow->setContentsMargins(0, 0, 0, 0);
        leadingRow->addWidget(new DeckSecondaryButton(u"Cancel"_s, false, [] {}));
        leadingRow->addWidget(new ThemeText({.size = 12}, u"Original stays untouched"_s));
        button_ = new DeckMainButton({}, true, std::nullopt, true, [] {});
        deck->setFooter(new DeckFooter(leading, button_));
        // Starts on the 4× set because the timed loop begins with the 2× set, so even its first
        // change alters the page.
        showTexts(kTexts[1]);
    }

    // Only changes the widgets; the caller has to call layOut() afterwards for the new sizes to
    // take effect.
    void showTexts(const Texts& texts)
    {
        hero_->setRuns({{texts.hero}, {u"  ×  "_s, true}, {texts.hero}, {u"  px"_s, true}});
        factor_->setSelection(texts.selection);
        pixels_->setText(texts.pixels);
        name_->setText(texts.name);
        button_->setText(texts.button);
        // Tells the surrounding layout that the button's size hint may have changed with its text,
        // so that its place is worked out again.
        button_->updateGeometry();
    }

private:
    DeckHeroNumber* hero_;
    PillSwitch* factor_;
    ThemeText* pixels_;
    ThemeText* name_;
    DeckMainButton* button_;
};

// The page is built outside the loop, so only the text changes and the layouts that follow them
// are timed.
void fixedPage(benchmark::State& state)
{
    FixedPage page;
    page.resize(kPageSize);
    page.show();
    // Takes the first layout of the whole page out of the timing; otherwise the first change would
    // pay for it.
    layOut();
    for (auto _ : state) {
        for (int change = 0; change < kChanges; ++change) {
            page.showTexts(kTexts[change % 2]);
            layOut();
        }
    }
}

// Runs the same alternation as fixedPage on the real page, once the sizes of all its pictures are
// known.
void upscalePage(benchmark::State& state)
{
    AppState& app = Pictures::shared().app();
    ToolTabView view(app, toolTab());
    view.resize(kPageSize);
    view.show();
    auto* sheet = view.findChild<UpscaleSheet*>();
    // The order of the tests counts: the sheet is checked for null before it is used, and the
    // sizes are counted only after measuring has ended. The wait keeps the event loop running for
    // up to 60 seconds, and the count catches a measurement that ended with fewer than 200 sizes.
    if (!sheet || !QTest::qWaitFor([&] { return !sheet->sheet().measuring(); }, 60000) ||
        sheet->sheet().sizes().size() != kPictures) {
        // SkipWithError marks the run as failed but does not leave the function, hence the return.
        state.SkipWithError("the page did not measure every picture");
        return;
    }
    // Delivers the layout requests left from showing and measuring, so they do not fall into the
    // first timed change.
    layOut();
    for (auto _ : state) {
        for (int change = 0; change < kChanges; ++change) {
            // Even changes set 2 and odd ones 4, in step with kTexts[change % 2] on the fixed
            // page.
            sheet->sheet().setFactor(change % 2 ? 4 : 2);
            layOut();
        }
    }
}

// Both take their settings from the same function, so they are run alike. The function names
// become the benchmark names that main passes on.
BENCHMARK(fixedPage)->Apply(fiveRuns);
BENCHMARK(upscalePage)->Apply(fiveRuns);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, since that is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The pictures are written and the tool tab opened before any timing.
    Pictures::shared();
    // The two names must match the registered functions, so renaming one means changing it here
    // too. The text begins "20 factor changes on the upscale page over 200 pictures", taken from
    // the constants.
    runBeside(&argc, argv, "fixedPage", "upscalePage",
              std::to_string(kChanges) + " factor changes on the upscale page over " + std::to_string(kPictures) +
                  " pictures beside the same cards with fixed texts");
    return 0;
}
