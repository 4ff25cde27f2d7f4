/*
 * Shows one file of the active tab at a time and steps through the rest. Everything meets in
 * refresh, which runs after a step, a change of side and a change of the tab's selection or
 * listing, and works out title, counter, buttons and view afresh from the tab and index_. It
 * switches between two views: preview_, which stays for the sheet's whole life, and text_, which
 * is made for a text file and deleted when another file takes its place.
 */
#include "ui/preview/QuickLookSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/preview/text/TextEditorModel.h"
#include "ui/preview/text/TextPreviewView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace tarnwick {
namespace {

// A chevron in a 22 × 22 square, dimmed while disabled.
class ChevronButton : public QAbstractButton {
public:
    ChevronButton(const QString& symbol, const QString& label, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol)
    {
        setFixedSize(22, 22);
        // Without focus, a click on the button leaves the keyboard where it was. A focused button
        // would take Space as a click on itself instead of closing the sheet.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(label);
        setToolTip(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(isEnabled() ? 1.0 : 0.35);
        // A glyph of 10 in a square of 22 leaves 6 on each side.
        GlyphImage::paint(painter, QRectF(6, 6, 10, 10), symbol_, Theme::text().resolve(), false);
    }

private:
    QString symbol_;
};

} // namespace

QuickLookSheet::QuickLookSheet(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app),
      previous_(new ChevronButton(QStringLiteral("chevron.left"), localized(QStringLiteral("Previous item")), this)),
      next_(new ChevronButton(QStringLiteral("chevron.right"), localized(QStringLiteral("Next item")), this)),
      close_(new SheetButton(localized(QStringLiteral("Close")), SheetButtonStyle::Weight::normal, this)),
      preview_(new QuickLookPreview(this))
{
    setFixedSize(kSize);
    setFocusPolicy(Qt::StrongFocus);
    ThemeText::Style titleStyle;
    titleStyle.size = 13;
    titleStyle.weight = QFont::DemiBold;
    titleStyle.face = ThemeText::Face::interface;
    titleStyle.tracking = true;
    titleStyle.elide = Qt::ElideMiddle;
    title_ = new ThemeText(titleStyle, {}, this);
    // The ignored width keeps a long file name from asking for more room than the header has; it
    // is elided in the middle instead.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ThemeText::Style counterStyle;
    counterStyle.size = 10;
    counterStyle.face = ThemeText::Face::interface;
    counterStyle.tracking = true;
    counterStyle.ink = [] { return Theme::textDim().resolve(); };
    counter_ = new ThemeText(counterStyle, {}, this);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 12);
    header->addWidget(title_, 1);
    header->addWidget(counter_);
    header->addWidget(previous_);
    header->addWidget(next_);
    header->addWidget(close_);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addLayout(header);
    column_->addWidget(new ThemeDivider(Qt::Horizontal, this));
    column_->addWidget(preview_, 1);

    connect(previous_, &QAbstractButton::clicked, this, &QuickLookSheet::previous);
    connect(next_, &QAbstractButton::clicked, this, &QuickLookSheet::next);
    connect(close_, &QAbstractButton::clicked, this, &QuickLookSheet::dismiss);
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    // This context lets the shortcut work while a child, such as the text editor, has the focus.
    closeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, &QuickLookSheet::dismiss);
    connect(&app_, &AppState::activeSideChanged, this, [this] { refresh(); });
    // Comes last, as refresh uses the labels, the buttons and column_ made above.
    refresh();
}

// May be null when the pane has no active tab; items and watchTab both check for it.
TabModel* QuickLookSheet::tab() const
{
    return app_.pane(app_.activeSide()).activeTab();
}

QList<FileItem> QuickLookSheet::items() const
{
    const TabModel* shown = tab();
    if (!shown)
        return {};
    QList<FileItem> items = shown->selectedItems();
    return items.isEmpty() ? shown->fileItems() : items;
}

QList<QUrl> QuickLookSheet::urls() const
{
    QList<QUrl> urls;
    for (const FileItem& item : items())
        urls.append(item.url);
    return urls;
}

std::optional<FileItem> QuickLookSheet::currentItem() const
{
    const QList<FileItem> list = items();
    if (list.isEmpty())
        return std::nullopt;
    return index_ >= 0 && index_ < list.size() ? list.at(index_) : list.first();
}

std::optional<QUrl> QuickLookSheet::current() const
{
    const std::optional<FileItem> item = currentItem();
    return item ? std::optional(item->url) : std::nullopt;
}

void QuickLookSheet::previous()
{
    // From the −1 that next leaves on an empty list, this comes back to 0.
    index_ = std::max<qsizetype>(index_ - 1, 0);
    refresh();
}

void QuickLookSheet::next()
{
    // With three files the index stops at 2.
    index_ = std::min<qsizetype>(index_ + 1, urls().size() - 1);
    refresh();
}

QString QuickLookSheet::title() const { return title_->text(); }
// isVisible is also false while the sheet itself isn't shown, so this is empty until then even
// with several files.
QString QuickLookSheet::counter() const { return counter_->isVisible() ? counter_->text() : QString(); }

void QuickLookSheet::watchTab()
{
    TabModel* shown = tab();
    // watched_ becomes null by itself when its tab is destroyed, so a new tab is seen as new even
    // if it lies at the same address.
    if (shown == watched_)
        return;
    // The former tab may live on in the background; without this its changes would keep refreshing
    // the sheet.
    for (const QMetaObject::Connection& connection : std::as_const(watch_))
        disconnect(connection);
    watch_.clear();
    watched_ = shown;
    if (!shown)
        return;
    const auto refreshing = [this] { refresh(); };
    watch_ = {
        connect(&shown->selectionState(), &TabSelection::selectionChanged, this, refreshing),
        connect(&shown->listing(), &TabListing::displayItemsChanged, this, refreshing),
    };
}

void QuickLookSheet::refresh()
{
    // Done first, so that the tab read below is the one whose changes lead back here.
    watchTab();
    const QList<QUrl> list = urls();
    const std::optional<FileItem> item = currentItem();
    const std::optional<QUrl> shown = item ? std::optional(item->url) : std::nullopt;
    title_->setText(shown ? shown->fileName() : QStringLiteral("—"));
    const bool several = list.size() >= 2;
    counter_->setText(several ? localizedNumbers(QStringLiteral("%lld / %lld"), {index_ + 1, list.size()}) : QString());
    counter_->setVisible(several);
    previous_->setVisible(several);
    next_->setVisible(several);
    previous_->setEnabled(index_ > 0);
    next_->setEnabled(index_ < list.size() - 1);
    if (item && TextEditorModel::canPreview(*item)) {
        // The same file keeps its view and is only handed the new item. A new view here would
        // throw away the editor at every change of the listing.
        if (text_ && text_->item().url == item->url) {
            text_->setItem(*item);
        } else {
            // text_ is null before the destructor runs, so nothing that happens during the
            // deletion, such as a move of the focus, can reach the old view through it.
            delete std::exchange(text_, nullptr);
            text_ = new TextPreviewView(*item, app_, this);
            column_->addWidget(text_, 1);
        }
        preview_->hide();
        // Hiding alone would let a read or an office conversion go on; clearing the URL stops the
        // conversion and makes a late answer count as old.
        preview_->setUrl(std::nullopt);
        return;
    }
    delete std::exchange(text_, nullptr);
    preview_->show();
    // The listing has a newer version of the file shown: a new preview.
    const QDateTime modified = item ? item->dateModified : QDateTime();
    // Asks for a new read only when the preview already has this very URL, as another URL is read
    // anyway. After a text file the preview's URL is empty, so the date left from an earlier file
    // can't matter.
    const bool rewritten = shown && shown == preview_->url() && modified != shownModified_;
    shownModified_ = modified;
    preview_->setUrl(shown, rewritten ? QuickLookPreview::Read::anew : QuickLookPreview::Read::whenNew);
}

// The sheet doesn't close itself: it calls the function its surroundings provide under
// SheetDismissKey.
void QuickLookSheet::dismiss()
{
    ViewEnvironment::value<SheetDismissKey>(*this)();
}

bool QuickLookSheet::event(QEvent* event)
{
    // Qt sends this event before it looks for a shortcut. Accepting it makes the key arrive as an
    // ordinary press in keyPressEvent, so a shortcut on Space or an arrow elsewhere in the window
    // doesn't fire.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Asks whether the focus lies on a widget inside the text view, in which case the key is
        // left to it.
        const bool typing = text_ && text_->isAncestorOf(focusWidget());
        const bool mine = !typing && key->modifiers() == Qt::NoModifier
                          && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right);
        if (mine) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void QuickLookSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Space: dismiss(); return;
    case Qt::Key_Left: previous(); return;
    case Qt::Key_Right: next(); return;
    // Other keys go to the base class, which ignores them so that they travel on to the parent.
    default: QWidget::keyPressEvent(event);
    }
}

void QuickLookSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the focus on every show, so that Space and the arrows work without a click first.
    setFocus();
}

} // namespace tarnwick
