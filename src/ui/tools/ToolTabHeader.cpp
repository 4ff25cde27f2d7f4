/*
 * Shows the heading of a tool page and, for kinds that take files, a row naming the files, with a
 * button to swap them for the current selection. The constructor builds the widgets without their
 * texts; refresh() then fills in text, colours, spacing and button state from the tool, the stored
 * head and the stored width. Tool, theme and watched-tab signals lead to refresh(), as does
 * showHead(). Pane and source-tab changes go through watchSourceTab(), which reconnects to the
 * right tabs first and then refreshes. A press on the button hands the selected files to the tool,
 * whose sourcesChanged signal brings the header up to date.
 */
#include "ui/tools/ToolTabHeader.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/compressor/CompressGroup.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolHero.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// The test is strict: a width of 469 gets the tight spacing, 470 the normal one.
constexpr double kCompactBelow = 470;

QString eyebrowText(const ToolTab& tool, int count)
{
    // Pads to three digits without cutting longer numbers: 7 gives "007", 1234 stays "1234".
    return localized(tool.kind().title()).toUpper() + u" / "_s + QString::asprintf("%03d", count);
}

} // namespace

ToolTabHeader::ToolTabHeader(AppState& app, ToolTab& tool, bool fullWidth, QWidget* parent)
    : DeckHeader(parent), app_(app), tool_(&tool), fullWidth_(fullWidth)
{
    outer_ = new QHBoxLayout(this);
    outer_->setSpacing(0);
    column_ = new QWidget;
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    hero_ = new ToolHero(QString(), QString(), Theme::textDim().resolve(), QString());
    columnLayout_->addWidget(hero_);

    if (tool.kind().takesFiles()) {
        auto* titleRow = new QWidget;
        auto* titleLayout = new QHBoxLayout(titleRow);
        titleLayout->setContentsMargins(0, 0, 0, 0);
        titleLayout->setSpacing(8);
        titleLayout->addWidget(new DeckSymbol(tool.kind().symbol(), 13, [] { return Theme::accent(); }), 0,
                               Qt::AlignVCenter);
        subtitle_ = new ThemeText({.size = 12,
                                   .tracking = true,
                                   .ink = [] { return Theme::textDim().resolve(); },
                                   .elide = Qt::ElideMiddle});
        titleLayout->addWidget(subtitle_, 1, Qt::AlignVCenter);
        QWidget* trailing = nullptr;
        if (!tool.kind().isPair()) {
            button_ = new SheetButton(QString(), SheetButtonStyle::Weight::normal);
            auto* effect = new QGraphicsOpacityEffect(button_);
            button_->setGraphicsEffect(effect);
            opacity_ = new EasedValue(0, this);
            connect(opacity_, &EasedValue::changed, this, [this, effect] { effect->setOpacity(opacity_->value()); });
            // The effect starts at Qt's default of fully opaque while opacity_ starts at 0, and
            // changed has not fired yet, so the first value is set by hand.
            effect->setOpacity(0);
            connect(button_, &QAbstractButton::clicked, this, [this] { useSelection(); });
            trailing = button_;
        } else {
            // The row layout is built from two widgets, so a pair kind gives it a hidden, empty
            // one in place of the button.
            trailing = new QWidget;
            trailing->hide();
        }
        auto* sourceRow = new QWidget;
        new RowOrColumnLayout(titleRow, trailing, 8, 6, sourceRow);
        columnLayout_->addWidget(sourceRow);
    }
    outer_->addWidget(column_, 1);
    outer_->addStretch(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(&tool, &ToolTab::sourcesChanged, this, [this] { refresh(); });
    connect(&tool, &ToolTab::busyChanged, this, [this] { refresh(); });
    connect(&tool, &ToolTab::sourceTabChanged, this, [this] { watchSourceTab(); });
    PaneModel& pane = app.pane(tool.sourceSide());
    connect(&pane, &PaneModel::activeIndexChanged, this, [this] { watchSourceTab(); });
    connect(&pane, &PaneModel::tabsChanged, this, [this] { watchSourceTab(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { refresh(); });
    // Must come last: it makes the first tab connections and runs the first refresh(), which needs
    // the hero, the layouts and, where present, the subtitle and button.
    watchSourceTab();
}

ToolTabHeader::~ToolTabHeader() = default;

QSet<QUrl> ToolTabHeader::sourceSelection(const AppState& app, const ToolTab& tool)
{
    const TabModel* tab = app.pane(tool.sourceSide()).activeTab();
    if (!tab || tab->toolTab())
        return {};
    return tab->selectedURLs();
}

// Compares as sets, so order and repeats among the sources do not count: sources a, b, b against a
// selection of b, a give false. An empty selection never differs, so the button cannot be used to
// clear the sources.
bool ToolTabHeader::differs(const ToolTab& tool, const QSet<QUrl>& selection)
{
    return !tool.kind().isPair() && !selection.isEmpty()
        && selection != QSet<QUrl>(tool.sources().cbegin(), tool.sources().cend());
}

// For compress this can be lower than the number of sources: with three sources of which the
// compressor takes two, the eyebrow and subtitle count 2.
int ToolTabHeader::sourceCount(const ToolTab& tool)
{
    if (tool.kind() == ToolTab::Kind::compress)
        return int(Compressor::compressibleFiles(tool.sources()).size());
    return int(tool.sources().size());
}

// Takes the width of the page, not of the column: 900 still gives 680, and 901 gives 1280. No
// value means no limit, which refresh() turns into Qt's largest widget size.
std::optional<double> ToolTabHeader::widthLimit(double width, bool fullWidth)
{
    if (fullWidth)
        return std::nullopt;
    return width > 900 ? 1280 : 680;
}

void ToolTabHeader::showHead(double width, const DeckHead& head)
{
    width_ = width;
    head_ = head;
    refresh();
}

double ToolTabHeader::buttonOpacity() const
{
    return opacity_ ? opacity_->value() : 0;
}

// Drops the earlier connections before making new ones; otherwise a tab left behind would go on
// causing refreshes and each switch would add more. If the active tab is also the source tab, both
// passes connect to it and both sets land in tabWatch_, so the next call removes them together. A
// connection whose tab has since been destroyed does no harm here.
void ToolTabHeader::watchSourceTab()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (!tool_)
        return;
    const auto refreshing = [this] { refresh(); };
    // The selection comes from the source pane's active tab, the title from
    // the tab the sources came from; often the same tab.
    TabModel* active = app_.pane(tool_->sourceSide()).activeTab();
    watchedTab_ = active;
    for (TabModel* tab : {active, tool_->sourceTab()}) {
        if (!tab)
            continue;
        tabWatch_ << connect(&tab->selectionState(), &TabSelection::selectionChanged, this, refreshing)
                  << connect(tab, &TabModel::urlChanged, this, refreshing)
                  << connect(tab, &TabModel::virtualTitleChanged, this, refreshing)
                  << connect(tab, &TabModel::toolTabChanged, this, refreshing)
                  << connect(tab, &QObject::destroyed, this, refreshing);
    }
    refresh();
}

void ToolTabHeader::refresh()
{
    if (!tool_)
        return;
    const ToolTab& tool = *tool_;
    const int count = sourceCount(tool);
    // Each part of the head is optional and replaces only its own default, so a head with just a
    // headline keeps the tool's count, state and colour.
    hero_->setEyebrow(eyebrowText(tool, head_.count.value_or(count)));
    const QColor dot = tool.busy() ? signalOrange() : Theme::textDim().resolve();
    hero_->setState(head_.state.value_or(tool.busy() ? u"WORKING"_s : u"READY"_s), head_.stateColor.value_or(dot));
    hero_->setTitle(head_.headline.value_or(tool.kind().tagline()));

    const bool compact = width_ < kCompactBelow;
    const int side = compact ? 12 : 24;
    outer_->setContentsMargins(side, 16, side, 10);
    columnLayout_->setSpacing(compact ? 12 : 16);
    // On a page 1000 wide the limit is 1280, so the side insets of 24 decide and leave 952; at 900
    // the column stops at 680.
    const std::optional<double> limit = widthLimit(width_, fullWidth_);
    column_->setMaximumWidth(limit ? int(*limit) : QWIDGETSIZE_MAX);

    if (subtitle_) {
        const TabModel* from = tool.sourceTab();
        subtitle_->setText(head_.subtitle ? localized(*head_.subtitle)
                                          : localized(u"%1 from %2"_s)
                                                .arg(countPhrase(count, u"file"_s, u"files"_s),
                                                     from ? from->title() : u"—"_s));
    }
    if (button_) {
        const QSet<QUrl> selection = sourceSelection(app_, tool);
        const bool offer = differs(tool, selection);
        // While the offer is off, the invisible label still carries a number, because the button
        // keeps its place in the row and its text sets its size. No sources gives 1.
        const qsizetype number = offer ? selection.size() : std::max<qsizetype>(tool.sources().size(), 1);
        button_->setText(localizedNumbers(u"Use Current Selection (%lld)"_s, {qint64(number)}));
        button_->setEnabled(offer && !tool.busy());
        // Zero opacity alone would leave a button that can still be clicked, reached with Tab and
        // read out, so mouse, focus and accessible name are switched along with the offer.
        button_->setAttribute(Qt::WA_TransparentForMouseEvents, !offer);
        button_->setFocusPolicy(offer ? Qt::StrongFocus : Qt::NoFocus);
        button_->setAccessibleName(offer ? button_->text() : QString());
        // The fade is animated only when the offer flips. If the selection grows from 2 to 3 files
        // during the fade-in, the offer stays true and the value is still moving, so the call is
        // skipped and the running fade is not cut short. offered_ must be updated after this test,
        // as it holds the previous answer.
        if (offer != offered_ || !opacity_->isMoving())
            opacity_->moveTo(offer ? 1 : 0, 120ms, EasedValue::easeInOut(), offer != offered_);
        offered_ = offer;
        button_->updateGeometry();
    }
    // The vertical size policy is Fixed, so the height follows the size hint; the surrounding
    // layout has to be told that spacing or text may have changed it.
    updateGeometry();
}

// Checks the offer again at the moment of the press. A selection that differs is not empty, and
// sourceSelection() returns files only from an active tab that hosts no tool, so the tab used
// below is not null.
void ToolTabHeader::useSelection()
{
    if (!tool_ || !differs(*tool_, sourceSelection(app_, *tool_)) || tool_->busy())
        return;
    TabModel* tab = app_.pane(tool_->sourceSide()).activeTab();
    QList<QUrl> files;
    for (const FileItem& item : tab->selectedItems())
        files.append(item.url);
    tool_->setSources(files, tab);
}

} // namespace tarnwick
