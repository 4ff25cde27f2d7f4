/*
 * Shows one item of a list in a floating tool window and routes its keys. showItem() fills the
 * title, the counter and the preview together from one list and index, and the panel keeps neither
 * of them. A key first passes event(), which can claim it ahead of shortcuts, and then
 * keyPressEvent(), which asks the shared QuickLook what to do. Colours are refreshed on theme
 * signals and on palette events.
 */
#include "ui/preview/QuickLookPanel.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/QuickLook.h"
#include "ui/preview/QuickLookPreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

bool blocksKeys(Qt::KeyboardModifiers modifiers)
{
    // Shift and the keypad flag are not in the mask, so keys with just those count as plain.
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

QuickLookPanel::QuickLookPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool), title_(nullptr), counter_(nullptr), preview_(new QuickLookPreview(this))
{
    // The panel itself takes the focus, by click or Tab too, so that keys arrive in
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    resize(kSize);

    ThemeText::Style titleStyle;
    titleStyle.size = 13;
    titleStyle.weight = QFont::DemiBold;
    titleStyle.tracking = true;
    titleStyle.elide = Qt::ElideMiddle;
    title_ = new ThemeText(titleStyle, {}, this);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ThemeText::Style counterStyle;
    counterStyle.size = 10;
    counterStyle.tracking = true;
    counterStyle.ink = [] { return Theme::textDim().resolve(); };
    counter_ = new ThemeText(counterStyle, {}, this);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    header->addWidget(title_, 1);
    header->addWidget(counter_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new ThemeDivider(Qt::Horizontal, this));
    column->addWidget(preview_, 1);

    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
}

void QuickLookPanel::showItem(const QList<QUrl>& urls, qsizetype index, QuickLookPreview::Read read)
{
    // An index outside the list, as with an empty one, clears the title, puts the general name in
    // the window title and hands the preview no URL.
    const bool inList = index >= 0 && index < urls.size();
    const std::optional<QUrl> url = inList ? std::optional(urls.at(index)) : std::nullopt;
    title_->setText(url ? url->fileName() : QString());
    setWindowTitle(url ? url->fileName() : localized(QStringLiteral("Quick Look")));
    // The index counts from 0 and the display from 1: index 0 of 3 items reads "1 / 3".
    counter_->setText(urls.size() >= 2 ? localizedNumbers(QStringLiteral("%lld / %lld"), {index + 1, urls.size()})
                                       : QString());
    counter_->setVisible(urls.size() >= 2);
    preview_->setUrl(url, read);
}

QString QuickLookPanel::title() const { return title_->text(); }
QString QuickLookPanel::counter() const { return counter_->text(); }

bool QuickLookPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The window below shares its shortcuts with a tool window; plain
        // keys are the panel's or the list's, never a command's.
        if (!blocksKeys(static_cast<QKeyEvent*>(event)->modifiers())) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which then
            // reaches keyPressEvent(). Keys with Control, Alt or Meta are left unaccepted, so
            // shortcuts can still fire on them.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        restyle();
    return QWidget::event(event);
}

void QuickLookPanel::keyPressEvent(QKeyEvent* event)
{
    // Presses that a focused child ignores also come here, because Qt passes them up to the parent
    // widget.
    if (!QuickLook::shared().handleKey(*event))
        QWidget::keyPressEvent(event);
}

void QuickLookPanel::restyle()
{
    QPalette palette = this->palette();
    const QColor fill = Theme::pane().resolve();
    // setPalette() sends a PaletteChange event, and event() answers that by calling restyle()
    // again. This comparison ends the loop on the second pass.
    if (palette.color(QPalette::Window) == fill)
        return;
    palette.setColor(QPalette::Window, fill);
    setPalette(palette);
}

} // namespace tarnwick
