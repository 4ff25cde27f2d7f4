/*
 * Draws a push button in one of two ways, chosen by the theme's style: through Qt's own painting,
 * or by hand with a plate or an outline. restyle prepares the font, palette and cased label at
 * construction and on each theme change, and sizeHint and paintEvent then read them back from the
 * widget. All three ask drawsItself, so measuring and painting agree on the way in use.
 */
#include "ui/strips/StripButton.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/ListPalette.h"
#include "ui/strips/StripText.h"

#include <QApplication>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr int kPaddingX = 10;
constexpr int kPaddingY = 3;

} // namespace

// The action is kept by the connection for as long as the button lives. It must not be empty,
// since calling an empty std::function throws.
StripButton::StripButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(parent), title_(title)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoDefault(false);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
}

// The title is looked up before its case is changed, because the lookup goes by the title as
// written. An untranslated "Eject" becomes "eject" in instrument and "EJECT" in teenage.
QString StripButton::label(const QString& title)
{
    const QString text = localized(title);
    if (Theme::isInstrument())
        return text.toLower();
    if (Theme::isTeenage())
        return text.toUpper();
    return text;
}

bool StripButton::drawsItself() const
{
    const ThemeStyle style = Theme::resolved().style;
    return style == ThemeStyle::mono || style == ThemeStyle::instrument || style == ThemeStyle::teenage;
}

void StripButton::restyle()
{
    // Teenage is tested first, since drawsItself is true for it as well and would give it the
    // ordinary font.
    if (Theme::isTeenage())
        setFont(Typography::headerFont(QStringLiteral("Technotype34_EP-series_FX-MIC-Bold"), true, 11));
    else if (drawsItself())
        setFont(StripText::tracked(Typography::font(11, QFont::Medium)));
    else
        setFont(Typography::font(11));
    setFlat(drawsItself());
    // The platform draws the classic and bauhaus buttons: with the theme's
    // colours, so that a dark window gets a dark button.
    setPalette(listPalette(QApplication::palette(this)));
    // Starts from the stored title, not the present text, so casing from the former style does not
    // carry over.
    setText(label(title_));
    // Font and padding can change while the label stays the same, so the layout is told explicitly
    // to ask for the size again.
    updateGeometry();
    update();
}

QSize StripButton::sizeHint() const
{
    if (!drawsItself())
        return QPushButton::sizeHint();
    const QFontMetrics metrics(font());
    // Padding counts on both sides: a text 40 wide and 14 high gives a button of 60 by 20.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPaddingX, metrics.height() + 2 * kPaddingY};
}

void StripButton::paintEvent(QPaintEvent* event)
{
    if (!drawsItself()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path. Moving the path in by half keeps the whole line
    // inside the widget: at a width of 60 it runs from 0.5 to 59.5 and covers 0 to 60.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor ink;
    if (Theme::isTeenage()) {
        QPainterPath plate;
        // A fill has no pen width to allow for, so the plate takes the full rectangle.
        plate.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(plate, Theme::accent());
        ink = Qt::black;
    } else if (Theme::isInstrument()) {
        painter.setPen(QPen(Theme::accent(), 1));
        painter.drawRoundedRect(box, 7, 7);
        ink = Theme::accent();
    } else {
        QColor outline = Theme::textDim().resolve();
        outline.setAlphaF(0.5);
        painter.setPen(QPen(outline, 1));
        painter.drawRect(box);
        ink = Theme::text().resolve();
    }
    // Pressing dims only the text; plate and outline are already painted.
    if (isDown())
        ink.setAlphaF(0.6);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tarnwick
