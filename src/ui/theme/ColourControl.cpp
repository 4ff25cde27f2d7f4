#include "ui/theme/ColourControl.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/theme/ColorChooser.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace tarnwick {
namespace {

// The well: the colour on a small rounded plate with a hairline border.
class ColourWell : public QAbstractButton {
public:
    ColourWell(std::function<ThemeColor()> colour, QWidget* parent) : QAbstractButton(parent), colour_(std::move(colour))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override { return {34, 20}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = std::min(4.0, SheetButtonStyle::radius());
        painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
        painter.setBrush(QColor::fromRgb(colour_() & 0xFFFFFF));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    std::function<ThemeColor()> colour_;
};

} // namespace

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
    if (!hex_->hasFocus())
        hex_->setText(hexText(colour_.get()));
}

void ColourControl::pick()
{
    const QPointer<ColourControl> self(this);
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
    const std::optional<ThemeColor> colour = parseHex(text);
    if (!colour)
        return;
    colour_.set(*colour);
    edited_();
}

} // namespace tarnwick
