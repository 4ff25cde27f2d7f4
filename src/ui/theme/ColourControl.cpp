/*
 * Edits one colour through a well and a hex field, keeping no copy of the value: both read the
 * binding's getter. pick() and typed() each write through the setter first and then call edited_,
 * so the listener finds the new value in place.
 */
#include "ui/theme/ColourControl.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColourWell.h"
#include "ui/theme/ColorChooser.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace tarnwick {

// The well is given colour_.get, not the parameter's, which has been moved from by then; colour_
// must stay declared before well_.
ColourControl::ColourControl(Binding colour, std::shared_ptr<ColorChooser> chooser, std::function<void()> edited,
                             QWidget* parent)
    : QWidget(parent)
    , colour_(std::move(colour))
    , chooser_(std::move(chooser))
    , edited_(std::move(edited))
    , well_(new ColourWell(colour_.get, this))
    , hex_(new QLineEdit(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(well_);
    row->addWidget(hex_);
    hex_->setFixedWidth(66);
    hex_->setAlignment(Qt::AlignCenter);
    hex_->setFrame(false);
    hex_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    restyle();
    refresh();
    connect(well_, &QAbstractButton::clicked, this, &ColourControl::pick);
    // textEdited fires for the user's typing but not for setText(), so refreshing the field never
    // writes back to the setter.
    connect(hex_, &QLineEdit::textEdited, this, &ColourControl::typed);
    connect(hex_, &QLineEdit::editingFinished, this, [this] { hex_->setText(hexText(colour_.get())); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &ColourControl::restyle);
}

void ColourControl::restyle()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    hex_->setFont(font);
    QPalette palette = hex_->palette();
    palette.setColor(QPalette::Text, Theme::textDim().resolve());
    hex_->setPalette(palette);
}

void ColourControl::refresh()
{
    well_->update();
    // Rewriting a focused field would disturb half-typed text.
    if (!hex_->hasFocus())
        hex_->setText(hexText(colour_.get()));
}

void ColourControl::pick()
{
    const QPointer<ColourControl> self(this);
    // The answer may come after this control is gone, hence the weak pointer.
    chooser_->choose(QColor::fromRgb(colour_.get() & 0xFFFFFF), this, [self](const QColor& picked) {
        if (!self)
            return;
        const std::optional<ThemeColor> colour = ColorChooser::themeColor(picked);
        if (!colour)
            return;
        self->colour_.set(*colour);
        self->edited_();
    });
}

void ColourControl::typed(const QString& text)
{
    // Half-typed text that does not parse leaves the last good colour standing.
    const std::optional<ThemeColor> colour = parseHex(text);
    if (!colour)
        return;
    colour_.set(*colour);
    edited_();
}

} // namespace tarnwick
