// The brand guardian's guide card built for a guide of 60 colours (every
// role), 12 typefaces, 40 rules, 10 logo files (real PNGs in the guide's
// folder), legal lines, logo colours and notes, and laid out at the
// sheet's width; beside BrandStore::current() reading that
// guide's brand.json from the same store. The card shows what the document
// holds, so it should take at most 20 times reading it. The card is built
// as it first shows, with the tints group closed, and again with it open.
//
// Reading 36 µs of JSON is no floor for a column of some 150 widgets: no
// widget tree holding those texts can be made in 20 times that. So beside
// it stands the least a card of the same texts costs: one plain QLabel per
// text the card shows (its labels, buttons and field prompts, as the card
// made them), wrapping, in one column in a scroll area at the same width.
#include "BrandBenchStore.h"
#include "OwnHome.h"
#include "TimesReporter.h"

#include "platform/store/Defaults.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuideCard.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kColours = 60;
constexpr int kTypefaces = 12;
constexpr int kRules = 40;
constexpr int kLogos = 10;
constexpr int kWidth = 900;
constexpr int kHeight = 520;

struct Fixture : BrandBenchStore {
    std::unique_ptr<BrandGuardianState> state;
    // Every text the card shows as it first shows.
    QStringList texts;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

QByteArray png(int number)
{
    QImage picture(240, 120, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(number * 30 % 360, 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

BrandGuide guide()
{
    static const QStringList roles = {u"primary"_s, u"secondary"_s, u"text"_s, u"tint"_s, u"other"_s};
    static const QStringList typeRoles = {u"headline"_s, u"subhead"_s, u"body"_s, u"caption"_s, u"ui"_s, u"accent"_s};
    static const QStringList topics = {u"colour"_s, u"type"_s, u"logo"_s, u"layout"_s, u"imagery"_s};
    BrandGuide made(u"BENCH"_s, u"Acme Worldwide"_s);
    for (int index = 0; index < kColours; ++index) {
        BrandGuide::Color colour;
        colour.hex = QString::asprintf("#%02X%02X%02X", index * 4, 255 - index * 3, (index * 37) % 256);
        colour.name = u"Colour %1"_s.arg(index);
        colour.role = roles.at(index % roles.size());
        if (index % 3 == 0)
            colour.cmyk = QList<qint64>{index % 100, 40, 20, 0};
        if (index % 4 == 0) {
            colour.minShare = 0.05;
            colour.maxShare = 0.3;
        }
        made.colors.append(colour);
    }
    QList<BrandGuide::Typeface> typefaces;
    for (int index = 0; index < kTypefaces; ++index)
        typefaces.append({u"Family %1"_s.arg(index), typeRoles.at(index % typeRoles.size()), 1 + index % 2,
                          u"for %1"_s.arg(typeRoles.at(index % typeRoles.size()))});
    made.typography = typefaces;
    made.typeRules = BrandGuide::TypeRules{.subheadOfHeadline = QList<double>{0.5, 0.7},
                                           .bodyOfSubhead = QList<double>{0.6, 0.8},
                                           .allCaps = u"avoid"_s,
                                           .italic = u"avoid"_s,
                                           .textCase = u"sentence"_s};
    QList<BrandGuide::Rule> rules;
    for (int index = 0; index < kRules; ++index)
        rules.append({topics.at(index % topics.size()), index % 2 ? u"dont"_s : u"do"_s,
                      u"Rule %1: keep the mark clear of busy pictures and other logos."_s.arg(index)});
    made.rules = rules;
    BrandGuide::LayoutRules layout;
    layout.logoClearSpace = 0.25;
    layout.logoMinPx = 120;
    layout.logoMinMM = 25;
    layout.edgeGridSquares = 1;
    layout.gridColumns = 12;
    layout.digitalColumns = QList<qint64>{12, 4};
    layout.cornerRadiusPx = QList<double>{8, 12};
    made.layout = layout;
    made.minLogoWidthPx = 80;
    made.legalText = {u"© Acme Ltd"_s, u"Acme is a registered trade mark."_s};
    made.markColors = {u"cmyk:0/100/80/0"_s, u"rgb:#E30613"_s, u"spot:PANTONE%20186%20C"_s};
    made.notes = u"Warm, plain and direct.\nNever shout.\nOne idea a page."_s;
    made.analysis = BrandGuide::Analysis{.model = u"qwen3-vl:8b"_s, .date = 0, .documents = {u"book.pdf"_s}};
    return made;
}

void prepare()
{
    Fixture& made = fixture();
    BrandGuide written = guide();
    for (int index = 0; index < kLogos; ++index) {
        const QString name = u"logo-%1.png"_s.arg(index);
        made.store.saveFile(written, name, png(index));
        written.logoFiles.append(name);
    }
    made.store.save(written);
    made.state = std::make_unique<BrandGuardianState>(BrandGuardianState::Host(), made.defaults, made.store);
    BrandGuideCard card(*made.state);
    card.resize(kWidth, kHeight);
    card.widget()->layout()->activate();
    for (const QWidget* widget : card.widget()->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&card))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
            made.texts.append(label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
            made.texts.append(button->text());
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            made.texts.append(field->placeholderText());
    }
}

void readGuide(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<BrandGuide> read = fixture().store.current();
        if (!read || read->colors.size() != kColours)
            state.SkipWithError("the guide did not read back");
        benchmark::DoNotOptimize(read);
    }
}

// The card as it first shows (the tints group closed), and with the group
// open (its 24 rows made as well).
void guideCard(benchmark::State& state)
{
    BrandGuardianState& guardian = *fixture().state;
    guardian.setShowTints(state.range(0) != 0);
    if (guardian.guide().colors.size() != kColours || guardian.guide().logoFiles.size() != kLogos)
        state.SkipWithError("the state lacks the guide");
    for (auto _ : state) {
        auto card = std::make_unique<BrandGuideCard>(guardian);
        card->resize(kWidth, kHeight);
        card->widget()->layout()->activate();
        // What the new widgets asked for is delivered, as the event loop
        // would before the first frame.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(card->widget()->height());
        state.PauseTiming();
        card.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

// The fair floor: the card's texts as plain wrapping labels in one column.
void plainLabels(benchmark::State& state)
{
    const QStringList& texts = fixture().texts;
    if (texts.size() < 100)
        state.SkipWithError("the card showed too few texts to stand for it");
    for (auto _ : state) {
        auto area = std::make_unique<QScrollArea>();
        area->setWidgetResizable(true);
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        for (const QString& text : texts) {
            auto* label = new QLabel(text);
            label->setWordWrap(true);
            rows->addWidget(label);
        }
        area->setWidget(column);
        area->resize(kWidth, kHeight);
        column->layout()->activate();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(column->height());
        state.PauseTiming();
        area.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["texts"] = double(texts.size());
}

BENCHMARK(readGuide)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plainLabels)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guideCard)->Arg(0)->Arg(1)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The thumbnails of the logo files and the settings stay in a home of
    // the run's own.
    const OwnHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    prepare();
    runBeside(&argc, argv,
                     {{"readGuide/iterations:20", "guideCard/0/iterations:20",
                       "the card as it first shows beside reading its guide (goal: at most 20x)"},
                      {"readGuide/iterations:20", "guideCard/1/iterations:20",
                       "the card with the tints open beside reading its guide"},
                      {"plainLabels/iterations:20", "guideCard/0/iterations:20",
                       "the card as it first shows beside its texts as plain labels (goal: at most 20x)"}});
    fixture().state.reset();
    return 0;
}
