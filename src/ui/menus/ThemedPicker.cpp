/*
 * Shows the selected option's title in a field with chevrons and lets a menu change it. A click on
 * the base button calls back into fillMenu, which adds an entry for each option; choosing one
 * stores its value and then emits selectionChanged, whereas setSelection called from code emits
 * nothing. The size hint follows from the title and the fixed width, so a change to either asks
 * for a new layout as well as a repaint.
 */
#include "ui/menus/ThemedPicker.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/menus/PickerField.h"
#include "ui/menus/ThemedMenu.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace tarnwick {
ThemedPicker::ThemedPicker(QList<Option> options, QVariant selection, QWidget* parent)
    : ThemedPicker(std::move(options), std::move(selection), ThemedMenu::shared(), parent)
{
}

// The callback handed to the base class captures this before options_ and selection_ exist; that
// works because it is run on a click, not during construction.
ThemedPicker::ThemedPicker(QList<Option> options, QVariant selection, ThemedMenu& menu, QWidget* parent)
    : ThemedMenuButton([this](MenuModel& model) { fillMenu(model); }, menu, parent)
    , options_(std::move(options))
    , selection_(std::move(selection))
{
    updatePolicy();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

void ThemedPicker::setOptions(QList<Option> options)
{
    options_ = std::move(options);
    updateGeometry();
    update();
}

void ThemedPicker::setSelection(const QVariant& selection)
{
    if (selection_ == selection)
        return;
    selection_ = selection;
    updateGeometry();
    update();
}

void ThemedPicker::setFieldWidth(std::optional<int> width)
{
    width_ = width;
    updatePolicy();
}

void ThemedPicker::setFill(bool fill)
{
    fill_ = fill;
    updatePolicy();
}

void ThemedPicker::updatePolicy()
{
    if (width_) {
        setFixedWidth(*width_);
    } else {
        // setFixedWidth pins both the minimum and the maximum, so going back to a free width has
        // to lift both.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    setSizePolicy(fill_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QString ThemedPicker::shownTitle() const
{
    for (const Option& option : options_) {
        if (option.value == selection_)
            return localized(option.title);
    }
    // A selection that matches no option shows an empty title, and the field keeps room for its
    // padding, spacing and chevrons.
    return QString();
}

QSize ThemedPicker::sizeHint() const
{
    const QFontMetricsF metrics(PickerField::titleFont());
    const double width =
        2 * kHorizontalPadding + metrics.horizontalAdvance(shownTitle()) + kSpacing + kChevronWidth;
    const double height = 2 * kVerticalPadding + std::max(metrics.height(), 9.0);
    // Rounding up keeps a fractional title width from being cut short; a fixed width replaces the
    // measured one.
    return QSize(width_.value_or(int(std::ceil(width))), int(std::ceil(height)));
}

QSize ThemedPicker::minimumSizeHint() const
{
    // A fixed or filling field may shrink to little more than its chevrons, with the title elided;
    // a field that hugs its content asks for its full size as the minimum.
    return width_ || fill_ ? QSize(int(2 * kHorizontalPadding + kChevronWidth), sizeHint().height()) : sizeHint();
}

void ThemedPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    ThemedMenuButton::changeEvent(event);
}

void ThemedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF field = QRectF(rect());
    PickerField::paintField(painter, field);

    const QRectF inner = field.adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding);
    const QFont font = PickerField::titleFont();
    const QFontMetricsF metrics(font);
    const QString title = shownTitle();
    const double titleWidth = metrics.horizontalAdvance(title);
    // Hugging its content the chevrons follow the title; otherwise a spacer
    // keeps them at the trailing edge.
    const double chevronLeft =
        width_ || fill_ ? inner.right() - kChevronWidth : std::min(inner.left() + titleWidth + kSpacing,
                                                                  inner.right() - kChevronWidth);
    painter.setFont(font);
    painter.setPen(Theme::text().resolve());
    // The box ends kSpacing before the chevrons. A hugging field at full size gives it exactly the
    // title's width, and in a very narrow field it stops at 0 instead of turning negative.
    const QRectF titleBox(inner.left(), inner.top(), std::max(0.0, chevronLeft - kSpacing - inner.left()),
                          inner.height());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(title, Qt::ElideRight, titleBox.width()));
    PickerField::paintChevrons(painter, QRectF(chevronLeft, inner.top(), kChevronWidth, inner.height()),
                  Theme::textDim().resolve());
}

void ThemedPicker::fillMenu(MenuModel& model)
{
    for (const Option& option : options_) {
        // The value is captured by copy because setOptions may replace the list while the menu is
        // open.
        const QVariant value = option.value;
        // The menu may outlive the field.
        MenuEntry& entry = model.item(option.title, true, [picker = QPointer<ThemedPicker>(this), value] {
            if (!picker)
                return;
            // Stored before the signal, so receivers that read the picker see the new selection.
            // The signal is sent even when the chosen option was already selected.
            picker->setSelection(value);
            Q_EMIT picker->selectionChanged(value);
        });
        // Options with equal values would all be checked, while the field shows the title of the
        // first.
        if (value == selection_)
            entry.state = Qt::Checked;
    }
}

} // namespace tarnwick
