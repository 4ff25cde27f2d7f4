/*
 * Builds the tool-tab form of the advanced selection out of deck cards and keeps its controls in
 * step with the one rule the model holds. A control's change goes through edit(), which alters a
 * copy of the rule, hands it to the model and calls showRule(). The menus, text fields and check
 * box read the rule through getters, while the two pill switches are set by index from showRule().
 * The model's changed signal leads to showMatches() alone. The constructor makes every card and
 * the footer before the first showRule(), which uses their widgets.
 */
#include "ui/selection/AdvancedSelectPage.h"

#include "core/panes/TabModel.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/RawValues.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/selection/AdvancedSelectModel.h"
#include "ui/tools/ToolTabHeader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Hands out the dim ink as a function instead of a finished colour, so its holder can ask for the
// colour at the time of use.
std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }

// A chip's widest: longer names are cut in the middle.
constexpr int kChipTextWidth = 220;

// One matched name on a small rounded plate of the text colour at 7 %.
class MatchChip : public QWidget {
public:
    // The layout makes the chip the text's parent. showMatches() relies on this when it reaches
    // the plate through parentWidget().
    explicit MatchChip(ThemeText* text)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(9, 4, 9, 4);
        // With the 9-pixel margins on both sides a plate is at most 220 + 18 = 238 wide.
        text->setMaximumWidth(kChipTextWidth);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(7);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, DeckColors::at(Theme::text().resolve(), 0.07));
    }
};

// Each option carries the enum's number, not its row in the table, so a menu's setter can cast the
// value straight back to the enum.
template <typename Enum>
QList<DeckMenu::Option> menuOptions()
{
    QList<DeckMenu::Option> options;
    for (const auto& entry : RawValueTable<Enum>::entries)
        options.append({QVariant(int(entry.value)), AdvancedSelectPage::menuTitle(rawValue(entry.value))});
    return options;
}

// The label is localized here, so callers pass the plain key. The box has no parent until the
// caller's layout takes it.
QWidget* labelled(const QString& label, QWidget* control, int spacing)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(label)));
    stack->addWidget(control);
    return box;
}

// Stacks the parts from top to bottom in list order; the returned box becomes their parent.
QWidget* column(const QList<QWidget*>& parts, int spacing)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    for (QWidget* part : parts)
        stack->addWidget(part);
    return box;
}

} // namespace

AdvancedSelectPage::AdvancedSelectPage(AppState& app, ToolTab& tool, QWidget* parent)
    : QWidget(parent)
    , model_(new AdvancedSelectModel(app, &tool, this))
    , deck_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, kSpacing, kCompactSpacing,
                                 [](double) {}, this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);
    deck_->addCard(matchesCard());
    deck_->addCard(conditionCard());
    deck_->addCard(filtersCard());
    deck_->addCard(thenCard());
    deck_->setFooter(footer());

    // The close action is looked up when it is wanted, not captured now, because it depends on
    // where the page sits by then. An empty action makes the request do nothing.
    model_->setDismiss([this] {
        if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
            dismiss();
    });
    // A change in the model redraws only the results. The rule's controls are refreshed by edit()
    // and showEvent(), where the page itself brings in a new rule.
    connect(model_, &AdvancedSelectModel::changed, this, &AdvancedSelectPage::showMatches);
    showRule();
}

// Changes the first character only: "regex" is split into "r" and "egex" and comes back as
// "Regex". Empty input is returned as it is.
QString AdvancedSelectPage::menuTitle(const QString& raw)
{
    return raw.isEmpty() ? raw : raw.left(1).toUpper() + raw.mid(1);
}

// Lays out the card with empty values; showMatches() fills them in and decides what is visible.
QWidget* AdvancedSelectPage::matchesCard()
{
    auto* card = new DeckCardBackground(DeckCardBackground::Look{});
    auto& stack = card->body();
    stack.setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new Mono(QStringLiteral("MATCHES")));
    head->addStretch(1);
    badge_ = new DeckBadge(QString());
    head->addWidget(badge_);
    stack.addLayout(head);
    // The ink function asks the model itself: a count of 0 is drawn dim, 1 or more in the full
    // text colour.
    hero_ = new DeckHeroNumber(QStringLiteral("0"), QString(), [this] {
        return model_->matchCount() >= 1 ? Theme::text().resolve() : Theme::textDim().resolve();
    });
    stack.addWidget(hero_);

    chipBox_ = new QWidget;
    auto* flow = new FlowLayout(6, chipBox_);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chips are a fixed pool made once. Later updates set texts and visibility instead of
    // creating or deleting widgets.
    for (int i = 0; i < AdvancedSelectModel::kChipCount; ++i) {
        auto* name = new ThemeText({.size = 11, .tracking = true, .elide = Qt::ElideMiddle});
        chips_.append(name);
        flow->addWidget(new MatchChip(name));
    }
    more_ = new ThemeText({.size = 11, .tracking = true, .ink = dim()});
    // The same 4 pixels above and below as in a chip keep this text level with the chips beside
    // it.
    more_->setContentsMargins(0, 4, 0, 4);
    flow->addWidget(more_);
    stack.addWidget(chipBox_);
    return card;
}

// Each control gets a getter on the model's rule and a setter that goes through edit(), so none of
// them needs a copy of the rule kept here.
QWidget* AdvancedSelectPage::conditionCard()
{
    // The inner lambda refers to `value` by reference, which works because edit() runs it before
    // returning.
    field_ = new DeckMenu({[this] { return QVariant(int(model_->rule().field)); },
                           [this](const QVariant& value) {
                               edit([&](SelectRule& rule) { rule.field = SelectRule::Field(value.toInt()); });
                           }},
                          menuOptions<SelectRule::Field>(), true, true);
    match_ = new DeckMenu({[this] { return QVariant(int(model_->rule().match)); },
                           [this](const QVariant& value) {
                               edit([&](SelectRule& rule) { rule.match = SelectRule::Match(value.toInt()); });
                           }},
                          menuOptions<SelectRule::Match>(), true, true);
    // The last argument is what Return in this field runs, the same call as the main button's.
    text_ = new DeckField(QStringLiteral("Text"),
                          {[this] { return model_->rule().text; },
                           [this](const QString& text) { edit([&](SelectRule& rule) { rule.text = text; }); }},
                          QString(), false, false, true, [this] { model_->apply(); });
    case_ = new SmallCheck(localized(QStringLiteral("Case sensitive")),
                           {[this] { return model_->rule().caseSensitive; },
                            [this](bool on) { edit([&](SelectRule& rule) { rule.caseSensitive = on; }); }});
    auto* content = column({new DeckPair(labelled(QStringLiteral("Field"), field_, 8),
                                         labelled(QStringLiteral("Test"), match_, 8)),
                            text_, case_},
                           14);
    return new DeckCard(QStringLiteral("Condition"), nullptr, content);
}

QWidget* AdvancedSelectPage::filtersCard()
{
    // The titles must stand in the order of the Target table, since a segment is known only by its
    // index. A case added to the table needs its title at the same place here.
    target_ = new PillSwitch({QStringLiteral("All"), QStringLiteral("Files only"), QStringLiteral("Folders only")},
                             PillSwitch::Style::light);
    connect(target_, &PillSwitch::picked, this, [this](int index) {
        // An index outside the table is dropped before the cast to size_t, where a negative one
        // would turn into a huge number. Index 1 writes the value of the table's second entry.
        if (index >= 0 && index < int(RawValueTable<SelectRule::Target>::entries.size()))
            edit([&](SelectRule& rule) { rule.target = RawValueTable<SelectRule::Target>::entries[size_t(index)].value; });
    });
    // A pointer to member lets one lambda build the three limit fields. It is captured by copy
    // because the getter and setter are called long after this function has returned. The limits
    // stay in the rule as typed text; nothing is parsed here.
    const auto limit = [this](const QString& label, QString SelectRule::*member, const QString& prompt) {
        return new DeckField(label,
                             {[this, member] { return model_->rule().*member; },
                              [this, member](const QString& text) { edit([&](SelectRule& rule) { rule.*member = text; }); }},
                             prompt, false, false, false);
    };
    min_ = limit(QStringLiteral("Size from, MB"), &SelectRule::minSizeMB, QStringLiteral("Any"));
    max_ = limit(QStringLiteral("Size to, MB"), &SelectRule::maxSizeMB, QStringLiteral("Any"));
    days_ = limit(QStringLiteral("Modified within, days"), &SelectRule::modifiedWithinDays, QStringLiteral("Any time"));
    auto* content = column({labelled(QStringLiteral("Items"), target_, 8), new DeckPair(min_, max_), days_}, 14);
    return new DeckCard(QStringLiteral("Filters"), nullptr, content);
}

QWidget* AdvancedSelectPage::thenCard()
{
    // Segment and Action table entry share an index here too, so the four titles follow the
    // table's order.
    action_ = new PillSwitch({QStringLiteral("Replace"), QStringLiteral("Add"), QStringLiteral("Remove"),
                              QStringLiteral("Invert")},
                             PillSwitch::Style::light);
    connect(action_, &PillSwitch::picked, this, [this](int index) {
        if (index >= 0 && index < int(RawValueTable<SelectRule::Action>::entries.size()))
            edit([&](SelectRule& rule) { rule.action = RawValueTable<SelectRule::Action>::entries[size_t(index)].value; });
    });
    return new DeckCard(QStringLiteral("Then"), nullptr, action_);
}

QWidget* AdvancedSelectPage::footer()
{
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Close only asks for dismissal and leaves the selection alone; edits made so far are already
    // in the model's rule.
    close_ = new DeckSecondaryButton(QStringLiteral("Close"), false, [this] {
        if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
            dismiss();
    });
    row->addWidget(close_);
    where_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    // The Ignored policy keeps a long tab title from widening the footer: the label takes the room
    // left over by the stretch and elides in the middle.
    where_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(where_, 1);
    // The title is empty only until showMatches() sets it, together with the enabled state.
    main_ = new DeckMainButton(QString(), false, std::nullopt, false, [this] { model_->apply(); });
    return new DeckFooter(leading, main_);
}

// Controls change the rule through here. All of them are refreshed afterwards because one can
// affect another: choosing regex as the test turns the text field monospaced.
void AdvancedSelectPage::edit(const std::function<void(SelectRule&)>& change)
{
    SelectRule rule = model_->rule();
    change(rule);
    model_->setRule(rule);
    showRule();
}

// Puts the rule into the controls that do not read it themselves.
void AdvancedSelectPage::showRule()
{
    const SelectRule& rule = model_->rule();
    // Finds the row of a value, the reverse of the lookup in the `picked` handlers: a value in the
    // third entry gives 2. A value absent from the table falls back to the first segment.
    const auto position = [](const auto& entries, auto value) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].value == value)
                return int(i);
        }
        return 0;
    };
    for (DeckField* field : {text_, min_, max_, days_})
        field->refresh();
    text_->placeholder().setText(model_->textPrompt());
    // Glob and regex texts are patterns, where single characters matter, so they are set in a
    // fixed-width face.
    text_->setMonospaced(rule.match == SelectRule::Match::glob || rule.match == SelectRule::Match::regex);
    target_->setSelection(position(RawValueTable<SelectRule::Target>::entries, rule.target));
    action_->setSelection(position(RawValueTable<SelectRule::Action>::entries, rule.action));
    // These three read the rule through their getters, so asking for a repaint is enough.
    field_->update();
    match_->update();
    case_->update();
    showMatches();
}

// Redraws what depends on the matches or the target tab. It runs on the model's signal and at the
// end of showRule(), so it must not count on the rule having changed.
void AdvancedSelectPage::showMatches()
{
    const qsizetype count = model_->matchCount();
    deck_->setHead(DeckHead{.count = int(count)});
    // There may be no target tab; the title is then empty.
    const TabModel* tab = model_->targetTab();
    const QString title = tab ? tab->title() : QString();
    badge_->setText(title);
    // The new title changes the badge's width, and the layout has to be told to measure it again.
    badge_->updateGeometry();
    hero_->setValue(QString::number(count));
    hero_->setUnit(model_->countPhrase());
    const QStringList names = model_->chipNames();
    // With three names the first three chips are filled and shown, and the others are emptied and
    // hidden. Hiding the parent matters: hiding the text alone would leave an empty plate.
    for (int i = 0; i < chips_.size(); ++i) {
        chips_[i]->setText(i < names.size() ? names[i] : QString());
        chips_[i]->parentWidget()->setVisible(i < names.size());
    }
    const std::optional<QString> more = model_->moreText();
    more_->setText(more.value_or(QString()));
    more_->setVisible(more.has_value());
    // With no matches the whole box goes, so the card keeps no gap for an empty row of chips.
    chipBox_->setVisible(count >= 1);
    where_->setText(localized(QStringLiteral("In %1")).arg(title));
    main_->setText(model_->mainTitle());
    // Asks the model instead of testing the count, since Invert can be applied with no matches at
    // all.
    main_->setActionEnabled(model_->canApply());
}

// The pending rule is taken before showRule(), so the controls come up showing it.
void AdvancedSelectPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->takePendingRule();
    showRule();
}

} // namespace tarnwick
