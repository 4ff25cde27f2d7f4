/*
 * Paints a rounded filter box and lays a frameless line edit and a clear button over it, with the
 * tab's filter as the one source of the text. Typing, the clear button and Escape write to the
 * tab, and the tab's filterChanged signal brings the value back through showFilter(), which
 * updates the editor, the button and the painted hint. Without a tab, edits reach no filter. Focus
 * comes from a click, a search request or the show event.
 */
#include "ui/pathbar/PaneFilterField.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/strips/StripText.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr int kPadding = 10;
constexpr int kSpacing = 6;
constexpr int kTrailing = 14;
constexpr double kGlyph = 12;

double cornerRadius()
{
    if (Theme::isInstrument())
        return 12;
    if (Theme::isTeenage())
        return 6;
    return 8;
}

void paintTrailingGlyph(QPainter& painter, const QRectF& frame, const QString& symbol)
{
    const QRectF box(frame.center().x() - kGlyph / 2, frame.center().y() - kGlyph / 2, kGlyph, kGlyph);
    GlyphImage::paint(painter, box, symbol, Theme::textDim().resolve(), false);
}

// The clear button: "xmark.circle.fill" in the dim text colour.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent) : QAbstractButton(parent)
    {
        // A click on the button must not pull the focus out of the editor, so that typing can go
        // on after a clear.
        setFocusPolicy(Qt::NoFocus);
        setToolTip(localized(QStringLiteral("Clear filter")));
        setAccessibleName(localized(QStringLiteral("Clear filter")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTrailingGlyph(painter, QRectF(rect()), QStringLiteral("xmark.circle.fill"));
    }
};

} // namespace

PaneFilterField::PaneFilterField(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), editor_(new QLineEdit(this)), clear_(new ClearButton(this))
{
    setFixedHeight(kHeight);
    setCursor(Qt::IBeamCursor);
    editor_->setFrame(false);
    // Taken by a click or a search request, never by the window handing
    // out its focus nor by Tab: the keyboard stays with the lists.
    editor_->setFocusPolicy(Qt::ClickFocus);
    editor_->setAccessibleName(localized(QStringLiteral("Filter this folder")));
    editor_->installEventFilter(this);
    // textEdited fires for the user's edits alone, not for setText(), so showFilter() can write
    // the editor without sending the text back to the tab.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (tab_)
            tab_->setFilter(text);
    });
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        if (tab_)
            tab_->setFilter(QString());
    });
    connect(&app_.bars(), &WindowBars::searchFocusRequestChanged, this, [this] { searchFocusRequested(); });
    const auto restyling = [this] { restyle(); };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyling);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyling);
    restyle();
    showFilter();
}

TabModel* PaneFilterField::tab() const { return tab_; }

void PaneFilterField::setTab(TabModel* tab)
{
    if (tab == tab_)
        return;
    disconnect(tabWatch_);
    tab_ = tab;
    if (tab_)
        tabWatch_ = connect(&tab_->displayOptions(), &TabDisplayOptions::filterChanged, this, [this] { showFilter(); });
    showFilter();
}

void PaneFilterField::showFilter()
{
    const QString filter = tab_ ? tab_->filter() : QString();
    // While the user types, the tab's signal comes back with the text the editor already holds.
    // Setting it again would move the cursor to the end, for instance after a letter was put into
    // the middle of a word.
    if (editor_->text() != filter)
        editor_->setText(filter);
    clear_->setVisible(!filter.isEmpty());
    update();
}

bool PaneFilterField::isFocused() const { return editor_->hasFocus(); }

void PaneFilterField::exit()
{
    if (tab_)
        tab_->setFilter(QString());
    editor_->clearFocus();
    update();
    // Runs last, once filter and focus are given up, as the callback may hide this field:
    // PathBarView's takes back its reveal.
    if (onExit_)
        onExit_();
}

void PaneFilterField::searchFocusRequested()
{
    // The signal reaches each field made on this application state, so a field has to check for
    // itself that the request is meant for it.
    if (!isVisible() || app_.bars().showFontManager() || !tab_)
        return;
    if (app_.pane(app_.activeSide()).activeTab() != tab_)
        return;
    delayedFocusSelectingAll(this, focusing(*editor_));
}

void PaneFilterField::restyle()
{
    editor_->setFont(Typography::contentFont(13));
    QPalette palette = editor_->palette();
    // The line edit must not fill its own ground, or it would cover the box and the hint painted
    // beneath it.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text().resolve());
    palette.setColor(QPalette::Highlight, Theme::accent());
    editor_->setPalette(palette);
    update();
}

void PaneFilterField::place()
{
    // Laid out from the trailing end: at a width of 200 the button spans 176 to 190 and the editor
    // 10 to 170, which leaves the gap of 6 between them. In a very narrow field the editor shrinks
    // to 0.
    const int trailing = width() - kPadding - kTrailing;
    editor_->setGeometry(kPadding, 0, std::max(0, trailing - kSpacing - kPadding), height());
    clear_->setGeometry(trailing, (height() - kTrailing) / 2, kTrailing, kTrailing);
}

void PaneFilterField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool PaneFilterField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            exit();
            return true;
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

void PaneFilterField::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Reached by presses beside the editor, on the padding or on the magnifier while the clear
    // button is hidden.
    editor_->setFocus(Qt::MouseFocusReason);
}

void PaneFilterField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focusOnAppear_)
        delayedFocus(this, focusing(*editor_));
}

void PaneFilterField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    QColor fill = Theme::isDark() ? QColor::fromRgbF(0, 0, 0, 0.22f) : Theme::sidebarText(1).resolve();
    if (!Theme::isDark())
        fill.setAlphaF(float(fill.alphaF() * 0.055));
    painter.fillPath(shape, fill);
    if (isFocused()) {
        QColor ring = Theme::text().resolve();
        ring.setAlphaF(float(ring.alphaF() * 0.28));
        QPainterPath inside;
        // A line one point wide is centred on its path, so the path is pulled in by half a point
        // to keep the whole stroke inside the widget, and the radius shrinks by the same half.
        inside.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        painter.strokePath(inside, QPen(ring, 1));
    }
    const bool empty = !tab_ || tab_->filter().isEmpty();
    if (empty) {
        paintTrailingGlyph(painter, QRectF(clear_->geometry()), QStringLiteral("magnifyingglass"));
        // The hint goes by the tab's filter, not the editor's text, and shows through the
        // transparent editor lying over it.
        painter.setFont(StripText::tracked(Typography::contentFont(13)));
        painter.setPen(Theme::textDim().resolve());
        // Where the editor starts its text.
        const QRectF text = QRectF(editor_->geometry()).adjusted(2, 0, 0, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         localized(QStringLiteral("Filter…")));
    }
}

} // namespace tarnwick
