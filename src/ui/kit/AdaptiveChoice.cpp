/*
 * Keeps three child widgets for one list of options and lets the width decide which of them is
 * visible. A click in the button group or a pick in either picker goes to `pick`, which writes
 * through the binding and calls `refresh` to copy the held value into all three. `choose` runs
 * after each refresh and resize, settles `form_` and places the visible child by hand, since the
 * widget itself has no layout. An option's index doubles as its button's id, so `options_` and
 * `group_` must keep the same order and length.
 */
#include "ui/kit/AdaptiveChoice.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemedControls.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/menus/ThemedPicker.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace tarnwick {
namespace {

QList<ThemedPicker::Option> pickerOptions(const QList<AdaptiveChoice::Option>& options)
{
    QList<ThemedPicker::Option> made;
    made.reserve(options.size());
    for (const AdaptiveChoice::Option& option : options)
        made.append({option.value, option.title});
    return made;
}

} // namespace

AdaptiveChoice::AdaptiveChoice(Binding selection, QList<Option> options, Wide wide, QWidget* parent)
    : AdaptiveChoice(std::move(selection), std::move(options), wide, ThemedMenu::shared(), parent)
{
}

// Members are initialised in the order of their declaration, so `selection_` and `options_` are
// already filled when the pickers read them; the parameters have been moved from by then. The
// binding's `get` is called during construction and therefore must be ready to answer.
AdaptiveChoice::AdaptiveChoice(Binding selection, QList<Option> options, Wide wide, ThemedMenu& menu,
                               QWidget* parent)
    : QWidget(parent)
    , selection_(std::move(selection))
    , options_(std::move(options))
    , wide_(wide)
    , allOptions_(new QWidget(this))
    , group_(new QButtonGroup(this))
    , picker_(new ThemedPicker(pickerOptions(options_), selection_.get(), menu, this))
    , stretched_(new ThemedPicker(pickerOptions(options_), selection_.get(), menu, this))
{
    auto* box = new QBoxLayout(wide_ == Wide::segmented ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                               allOptions_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(wide_ == Wide::segmented ? 0 : 4);
    group_->setExclusive(true);
    for (int index = 0; index < options_.size(); ++index) {
        QAbstractButton* button = nullptr;
        if (wide_ == Wide::segmented) {
            button = new QPushButton(allOptions_);
        } else {
            button = new QRadioButton(allOptions_);
            ThemedControls::adopt(*button);
        }
        button->setCheckable(true);
        box->addWidget(button);
        // The index given as id is what `idClicked` hands back and what `group_->button(index)`
        // looks up later.
        group_->addButton(button, index);
    }
    // Sent for clicks only, not for `setChecked`, so the checking done in `refresh` does not come
    // back as another pick.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) { pick(options_.at(index).value); });
    stretched_->setFill(true);
    for (ThemedPicker* each : {picker_, stretched_})
        connect(each, &ThemedPicker::selectionChanged, this, [this](const QVariant& value) { pick(value); });

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    // Colours and titles come before `refresh`, because it ends in `choose`, which measures the
    // buttons as they then stand.
    restyle();
    relocalize();
    refresh();
    choose();
}

QList<QAbstractButton*> AdaptiveChoice::buttons() const
{
    return group_->buttons();
}

void AdaptiveChoice::pick(const QVariant& value)
{
    // The value is read back through the binding rather than taken as written: if the owner's
    // `set` refuses or alters it, the forms show what is really held.
    selection_.set(value);
    refresh();
}

void AdaptiveChoice::refresh()
{
    const QVariant value = selection_.get();
    // Nothing checked when no option holds the value.
    group_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the switch to non-exclusive
    // around this loop. With options 0 and 1 and a held value of 2, each button ends up unchecked.
    for (int index = 0; index < options_.size(); ++index)
        group_->button(index)->setChecked(options_.at(index).value == value);
    group_->setExclusive(true);
    picker_->setSelection(value);
    stretched_->setSelection(value);
    updateGeometry();
    choose();
}

void AdaptiveChoice::setTitle(int index, const QString& title)
{
    // An index outside the list and an unchanged title both end here, without a new layout.
    if (index < 0 || index >= options_.size() || options_[index].title == title)
        return;
    options_[index].title = title;
    for (ThemedPicker* each : {picker_, stretched_})
        each->setOptions(pickerOptions(options_));
    // The buttons get the new title first; `refresh` then gives the pickers their selection after
    // the new options and lets `choose` weigh the changed widths.
    relocalize();
    refresh();
}

void AdaptiveChoice::restyle()
{
    // The platform's buttons in the theme's colours, so they read on a
    // dark theme too.
    QPalette palette = allOptions_->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, Theme::text().resolve());
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base})
        palette.setColor(role, Theme::elevated().resolve());
    palette.setColor(QPalette::Highlight, Theme::accent());
    allOptions_->setPalette(palette);
    // Radio buttons make do with the palette; the style sheet below has rules for push buttons
    // only.
    if (wide_ != Wide::segmented)
        return;
    // The chosen segment filled with the accent: the style's own pressed
    // shade hardly shows on a dark raised colour.
    const QString sheet = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                         "padding: 3px 10px; }"
                                         "QPushButton:checked { background: %4; color: %5; }")
                              .arg(Theme::elevated().resolve().name(QColor::HexArgb),
                                   Theme::text().resolve().name(QColor::HexArgb),
                                   Theme::controlOutline().resolve().name(QColor::HexArgb),
                                   Theme::accent().name(QColor::HexArgb),
                                   rgbColor(Theme::onAccentRGB()).name(QColor::HexArgb));
    // Setting a style sheet makes Qt style the widget and its children anew, and this runs on each
    // show, so an unchanged sheet is left alone.
    if (allOptions_->styleSheet() != sheet)
        allOptions_->setStyleSheet(sheet);
}

void AdaptiveChoice::relocalize()
{
    for (int index = 0; index < options_.size(); ++index)
        group_->button(index)->setText(localized(options_.at(index).title));
    allOptions_->updateGeometry();
}

void AdaptiveChoice::showEvent(QShowEvent* event)
{
    restyle();
    relocalize();
    // Picks up a value the owner changed while the choice was hidden, and measures with the titles
    // and colours just set.
    refresh();
    QWidget::showEvent(event);
}

void AdaptiveChoice::resizeEvent(QResizeEvent* event)
{
    choose();
    QWidget::resizeEvent(event);
}

QWidget& AdaptiveChoice::shown() const
{
    switch (form_) {
    case Form::allOptions: return *allOptions_;
    case Form::picker: return *picker_;
    case Form::stretchedPicker: return *stretched_;
    }
    return *stretched_;
}

void AdaptiveChoice::choose()
{
    const int offered = width();
    Form form = Form::stretchedPicker;
    // Hidden children are measured too, as `sizeHint` does not depend on visibility. With ideal
    // widths of 300 and 120, a width of 320 shows all options, 200 the picker, and 100 the
    // stretched picker. An exact fit counts as fitting.
    if (allOptions_->sizeHint().width() <= offered)
        form = Form::allOptions;
    else if (picker_->sizeHint().width() <= offered)
        form = Form::picker;
    const bool changed = form != form_;
    form_ = form;
    allOptions_->setVisible(form_ == Form::allOptions);
    picker_->setVisible(form_ == Form::picker);
    stretched_->setVisible(form_ == Form::stretchedPicker);
    QWidget& widget = shown();
    const QSize ideal = widget.sizeHint();
    // Only the stretched picker fills the width; the other forms keep their ideal width at the
    // left edge and leave the rest empty.
    widget.setGeometry(0, 0, form_ == Form::stretchedPicker ? offered : ideal.width(), ideal.height());
    // The height asked for belongs to the form shown, so a change of form needs a new layout.
    // Asking only then keeps a plain resize from setting off another round.
    if (changed)
        updateGeometry();
}

QSize AdaptiveChoice::sizeHint() const
{
    // The width is that of the first form whichever is shown. If it followed the visible form, a
    // choice once narrowed to a picker would ask for no more than that, and could stay narrow with
    // room to spare.
    return QSize(allOptions_->sizeHint().width(), shown().sizeHint().height());
}

QSize AdaptiveChoice::minimumSizeHint() const
{
    // Taken from the stretched picker even while it is hidden, so a parent may shrink the choice
    // past the width where the wider forms stop fitting.
    return QSize(stretched_->minimumSizeHint().width(), shown().sizeHint().height());
}

} // namespace tarnwick
