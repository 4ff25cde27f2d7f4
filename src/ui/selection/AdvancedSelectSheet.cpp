/*
 * Builds the fixed-size sheet form of the advanced selection and ties its controls to the rule
 * held by the model. These controls keep values of their own: their signals go through edit() to
 * the model, and showRule() copies the other way when the sheet is shown. On each showing the tool
 * is set first, then the pending rule is taken, then the controls and the footer are filled. The
 * Close button, Ctrl+Escape and the model's own request to close all end in dismiss().
 */
#include "ui/selection/AdvancedSelectSheet.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/RawValues.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetField.h"
#include "ui/kit/SheetSection.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SurfacePalette.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/selection/AdvancedSelectModel.h"
#include "ui/strips/StripText.h"
#include "ui/tools/ToolContextKey.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// One option per case, titled by its raw value, in case order.
template <typename Enum>
QList<ThemedPicker::Option> optionsOf()
{
    QList<ThemedPicker::Option> options;
    // The value is the enum's number, which the handlers cast back and showRule() passes to select
    // an option.
    for (const auto& entry : RawValueTable<Enum>::entries)
        options.append({QVariant(int(entry.value)), rawValue(entry.value)});
    return options;
}

// Stacks the rows in list order and becomes their parent.
QWidget* column(const QList<QWidget*>& rows)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* row : rows)
        layout->addWidget(row);
    return box;
}

} // namespace

// The model starts without a tool, because the sheet's place in the environment is known only once
// it is shown. The pickers' starting value of 0 is likewise provisional until showRule() runs.
// Controls made without a parent get one when the rows and sections below take them in.
AdvancedSelectSheet::AdvancedSelectSheet(AppState& app, QWidget* parent)
    : QWidget(parent)
    , model_(new AdvancedSelectModel(app, nullptr, this))
    , field_(new ThemedPicker(optionsOf<SelectRule::Field>(), 0))
    , match_(new ThemedPicker(optionsOf<SelectRule::Match>(), 0))
    , text_(new SheetTextField(localized(QStringLiteral("Text or pattern")), false))
    , case_(new QCheckBox(localized(QStringLiteral("Case sensitive"))))
    , target_(new ThemedPicker(optionsOf<SelectRule::Target>(), 0))
    , min_(new SheetTextField(localized(QStringLiteral("from")), false))
    , max_(new SheetTextField(localized(QStringLiteral("to")), false))
    , days_(new SheetTextField(localized(QStringLiteral("within, days")), false))
    , action_(new ThemedPicker(optionsOf<SelectRule::Action>(), 0))
    , footer_(new StripText([] { return StripText::tracked(Typography::font(10)); },
                            [](const QPalette&) { return Theme::textDim().resolve(); }, this))
    , close_(new SheetButton(localized(QStringLiteral("Close")), SheetButtonStyle::Weight::normal, this))
    , apply_(new SheetButton(localized(QStringLiteral("Apply")), SheetButtonStyle::Weight::primary, this))
{
    setFixedSize(kWidth, kHeight);
    case_->setFont(Typography::contentFont(12));
    ThemedControls::adopt(*case_);
    min_->setFixedWidth(90);
    max_->setFixedWidth(90);
    days_->setFixedWidth(190);

    auto* title = new StripText([] { return StripText::tracked(Typography::font(13, QFont::DemiBold)); },
                                [](const QPalette&) { return Theme::text().resolve(); }, this);
    title->setText(localized(QStringLiteral("Advanced Selection")));

    // One label width for every row lines the controls up. The check box passes an empty name, so
    // it goes through the same row layout.
    const auto field = [](const QString& name, QList<QWidget*> controls) {
        return new SheetField(name, std::nullopt, kLabelWidth, std::move(controls));
    };
    auto* sections = new QWidget;
    auto* sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(12, 12, 12, 12);
    sectionColumn->setSpacing(18);
    sectionColumn->addWidget(new SheetSection(
        QStringLiteral("Condition"),
        column({field(QStringLiteral("Field"), {field_}), field(QStringLiteral("Test"), {match_}),
                field(QStringLiteral("Text"), {text_}), field(QString(), {case_})})));
    sectionColumn->addWidget(new SheetSection(
        QStringLiteral("Filters"),
        column({field(QStringLiteral("Items"), {target_}), field(QStringLiteral("Size, MB"), {min_, max_}),
                field(QStringLiteral("Modified"), {days_})})));
    sectionColumn->addWidget(
        new SheetSection(QStringLiteral("Action"), column({field(QStringLiteral("Do"), {action_})})));
    // Takes up spare height, so the sections stay at the top instead of spreading out.
    sectionColumn->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(sections);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Both fills are turned off so that the colour painted by paintEvent() shows through. This has
    // to follow setWidget(), which switches auto-fill on for the widget it is given.
    scroll->viewport()->setAutoFillBackground(false);
    sections->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(12, 12, 12, 12);
    head->addWidget(title);
    layout->addLayout(head);
    layout->addWidget(new ThemeDivider(Qt::Horizontal, this));
    // The stretch gives the scroll area all the height between the dividers, so the title and the
    // buttons stay in view while the sections scroll.
    layout->addWidget(scroll, 1);
    layout->addWidget(new ThemeDivider(Qt::Horizontal, this));
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(12, 12, 12, 12);
    foot->setSpacing(8);
    foot->addWidget(footer_, 1);
    foot->addWidget(close_);
    foot->addWidget(apply_);
    layout->addLayout(foot);

    // Connects one picker to one member of the rule. `assign` is copied into the connection
    // because it is called long after the constructor has returned.
    const auto picked = [this](ThemedPicker* picker, auto assign) {
        connect(picker, &ThemedPicker::selectionChanged, this,
                [this, assign](const QVariant& value) { edit([&](SelectRule& rule) { assign(rule, value.toInt()); }); });
    };
    picked(field_, [](SelectRule& rule, int v) { rule.field = SelectRule::Field(v); });
    picked(match_, [](SelectRule& rule, int v) { rule.match = SelectRule::Match(v); });
    picked(target_, [](SelectRule& rule, int v) { rule.target = SelectRule::Target(v); });
    picked(action_, [](SelectRule& rule, int v) { rule.action = SelectRule::Action(v); });
    // Uses textEdited, which Qt emits for the user's typing but not for setText(), so filling the
    // lines in showRule() does not write the rule back.
    const auto typed = [this](QLineEdit* line, QString SelectRule::*member) {
        connect(line, &QLineEdit::textEdited, this,
                [this, member](const QString& text) { edit([&](SelectRule& rule) { rule.*member = text; }); });
    };
    typed(text_, &SelectRule::text);
    typed(min_, &SelectRule::minSizeMB);
    typed(max_, &SelectRule::maxSizeMB);
    typed(days_, &SelectRule::modifiedWithinDays);
    // Unlike textEdited, toggled also fires when showRule() changes the box. The handler then
    // stores the value the rule already has.
    connect(case_, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](SelectRule& rule) { rule.caseSensitive = on; }); });

    // The signal updates the footer only. The controls are left alone, so a line being typed in
    // keeps its cursor.
    connect(model_, &AdvancedSelectModel::changed, this, [this] { footer_->setText(model_->footerText()); });
    footer_->setText(model_->footerText());
    connect(apply_, &QAbstractButton::clicked, model_, &AdvancedSelectModel::apply);
    connect(close_, &QAbstractButton::clicked, this, &AdvancedSelectSheet::dismiss);
    // The shortcut works while the focus is on the sheet or on a child of it, and not elsewhere in
    // the window.
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, &AdvancedSelectSheet::dismiss);
    // Lets the model close the sheet by the same route as the Close button.
    model_->setDismiss([this] { dismiss(); });
    // The checkboxes' and labels' ink follow the theme, as the card does.
    const auto restyle = [this] {
        setPalette(surfacePalette(palette(), Theme::base().resolve(), Theme::elevated().resolve()));
    };
    // Run once by hand, since the notifier reports only later changes.
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
}

// Works on a copy and hands the model one whole rule per change. The control that sent the change
// already shows it, so nothing is refreshed here.
void AdvancedSelectSheet::edit(const std::function<void(SelectRule&)>& change)
{
    SelectRule rule = model_->rule();
    change(rule);
    model_->setRule(rule);
}

// Copies the rule into the controls. The pickers are given enum numbers, matching the option
// values from optionsOf(), not row positions.
void AdvancedSelectSheet::showRule()
{
    const SelectRule& rule = model_->rule();
    field_->setSelection(int(rule.field));
    match_->setSelection(int(rule.match));
    target_->setSelection(int(rule.target));
    action_->setSelection(int(rule.action));
    // setText() also moves the cursor to the end, one more reason to do this on showing and not
    // after each edit.
    text_->setText(rule.text);
    case_->setChecked(rule.caseSensitive);
    min_->setText(rule.minSizeMB);
    max_->setText(rule.maxSizeMB);
    days_->setText(rule.modifiedWithinDays);
}

void AdvancedSelectSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // In a tool tab the page has put the tool in the environment by now.
    model_->setTool(ViewEnvironment::value<ToolContextKey>(*this).data());
    // Comes after the tool is set and before showRule(), so the controls are filled from the rule
    // just taken.
    model_->takePendingRule();
    showRule();
    // Set directly, so the footer is right even when nothing above reported a change.
    footer_->setText(model_->footerText());
}

// A key arrives here only if the focused child did not accept it.
void AdvancedSelectSheet::keyPressEvent(QKeyEvent* event)
{
    // Return anywhere in the sheet is Apply, the sheet's main action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        model_->apply();
        return;
    }
    // Other keys go to the base class, which lets the parent have those it does not use.
    QWidget::keyPressEvent(event);
}

// The colour is resolved at each paint, so the repaint after a theme change uses the new one.
void AdvancedSelectSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

// Looks the action up on each call; without one the sheet stays open.
void AdvancedSelectSheet::dismiss()
{
    if (const auto action = ViewEnvironment::value<SheetDismissKey>(*this))
        action();
}

} // namespace tarnwick
