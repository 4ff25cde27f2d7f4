/*
 * Paints one sidebar row by hand and turns its clicks, drags and drops into calls on the
 * application state. A spec, given at construction or through setSpec, goes through applySpec,
 * which picks the flag to watch, sets the texts and makes or drops the eject button. Two eased
 * values, one for the pointer and one for the current folder, drive the colours, and each change
 * of either repaints. Text and icon boxes are worked out from the present size while painting; the
 * eject button is a child widget and has to be moved on resize.
 */
#include "ui/sidebar/SidebarRow.h"

#include "core/artwork/IconCache.h"
#include "core/fileops/DropKeys.h"
#include "core/files/FileItem.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/SidebarSymbolTint.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/disks/Disks.h"
#include "state/transfers/TransferCommands.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/sidebar/SidebarDisplayNames.h"
#include "ui/sidebar/SidebarDrops.h"
#include "ui/sidebar/SidebarEjectButton.h"
#include "ui/strips/StripText.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kHoverMotion{120};
constexpr std::chrono::milliseconds kCurrentMotion{200};
constexpr double kPadding = 8;
constexpr double kIconCell = 17;
constexpr double kSpacing = 6;
// Room the texts leave for the eject button. They end at least 8 + 20 + 6 = 34 points before the
// edge, while the button covers the last 4 + 22 = 26, so the two stay 8 apart.
constexpr double kEjectPlaceholder = 20;
constexpr double kEjectInset = 4;
constexpr double kFolderGlyph = 15;
constexpr double kFileIcon = 16;
constexpr double kMarkerWidth = 3;
constexpr double kMarkerHeight = 17;

// A file row's item as far as its icon needs it: the name and extension,
// known without asking the disk.
FileItem iconItem(const QUrl& url)
{
    FileItem item;
    item.url = url;
    item.name = lastPathComponent(url);
    item.ext = pathExtension(item.name).toLower();
    return item;
}

} // namespace

SidebarRow::SidebarRow(AppState& app, SidebarRowSpec spec, QWidget* parent)
    : QAbstractButton(parent), app_(app), spec_(std::move(spec))
{
    // A click on the row leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &SidebarRow::open);
    connect(&hover_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&current_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    // A changed name also reaches the accessible name and the eject button's texts, so a repaint
    // alone would not do.
    connect(&SidebarDisplayNames::shared(), &SidebarDisplayNames::changed, this, &SidebarRow::applySpec);
    themedContextMenu(*this, [this](MenuModel& menu) { buildMenu(menu); });
    applySpec();
}

RowSelectionFlags& SidebarRow::currentFlags()
{
    static RowSelectionFlags flags;
    return flags;
}

QUrl SidebarRow::flagKey(const QUrl& url)
{
    return standardizedFileURL(url);
}

QString SidebarRow::displayName(const QUrl& url)
{
    return SidebarDisplayNames::shared().name(url);
}

void SidebarRow::setSpec(const SidebarRowSpec& spec)
{
    // Applying an equal spec would do harm as well as waste work: watchFlag ends by jumping
    // current_ to its target, which would cut a running fade short.
    if (spec == spec_)
        return;
    spec_ = spec;
    applySpec();
}

void SidebarRow::applySpec()
{
    watchFlag();
    const std::optional<QString> address =
        ServerBrowser::isServerRoot(spec_.url) ? ServerBrowser::address(spec_.url) : std::nullopt;
    setToolTip(plainToolTip(address.value_or(displayText(nativePath(spec_.url)))));
    setAccessibleName(shownName());
    setAccessibleDescription(displayText(nativePath(spec_.url)));
    // The button is kept from one ejectable spec to the next. Its handler reads spec_ at the
    // click, so it ejects the URL the row has by then.
    if (spec_.ejectable && !eject_) {
        eject_ = new SidebarEjectButton(this);
        connect(eject_, &QAbstractButton::clicked, this, [this] { app_.disks().eject(spec_.url); });
        // A child made after its parent is on screen stays hidden until it is shown explicitly.
        eject_->show();
    } else if (!spec_.ejectable && eject_) {
        delete eject_;
        eject_ = nullptr;
    }
    if (eject_) {
        const QString text = localized(QStringLiteral("Eject %1")).arg(shownName());
        eject_->setToolTip(plainToolTip(text));
        eject_->setAccessibleName(text);
        placeEject();
    }
    update();
}

// Ties the row to the flag of its present URL. A file row holds no flag, which makes isCurrent
// false; a folder row whose flag is still the same one keeps its connection.
void SidebarRow::watchFlag()
{
    const QUrl key = flagKey(spec_.url);
    if (!spec_.isFolderRow()) {
        disconnect(flagConnection_);
        flag_.reset();
    } else if (!flag_ || flag_ != currentFlags().flag(key)) {
        // The old flag may live on in other rows. Left connected, it would go on moving this row's
        // current_ for a folder the row no longer shows.
        disconnect(flagConnection_);
        flag_ = currentFlags().flag(key);
        flagConnection_ = connect(flag_.get(), &RowSelectionFlags::Flag::isOnChanged, this, [this](bool on) {
            current_.moveTo(on ? 1 : 0, kCurrentMotion, EasedValue::easeInOut(), true);
        });
    }
    // A new target shows its state at once; only a later change of the flag fades.
    current_.moveTo(isCurrent() ? 1 : 0, kCurrentMotion, EasedValue::easeInOut(), false);
}

QString SidebarRow::shownName() const
{
    // A title that is set wins even when it is empty.
    return spec_.title ? *spec_.title : displayName(spec_.url);
}

QSize SidebarRow::sizeHint() const
{
    return {200, kHeight};
}

QFont SidebarRow::nameFont() const
{
    return StripText::tracked(Typography::contentFont(13));
}

QFont SidebarRow::detailFont() const
{
    return StripText::tracked(Typography::contentFont(10));
}

double SidebarRow::detailWidth() const
{
    return spec_.detail ? QFontMetricsF(detailFont()).horizontalAdvance(*spec_.detail) : 0;
}

// The space left for the name between the icon and whatever trails it. At 200 wide it starts at 8
// + 17 + 6 = 31 and ends at 200 - 8 - 6 = 186; an eject button brings the end to 160, and a detail
// 30 wide takes another 36, to 124.
QRectF SidebarRow::nameBox() const
{
    const double left = kPadding + kIconCell + kSpacing;
    double right = width() - kPadding;
    if (spec_.ejectable)
        right -= kEjectPlaceholder + kSpacing;
    if (spec_.detail)
        right -= detailWidth() + kSpacing;
    // The flexible space after the name, at least nothing, and its spacing.
    right -= kSpacing;
    // In a row too narrow for all this the box keeps its left edge and shrinks to no width, never
    // to a negative one.
    return QRectF(left, 0, std::max(0.0, right - left), height());
}

QString SidebarRow::drawnName() const
{
    // Eliding in the middle keeps the end of the name, and with it a file's extension, in view.
    return QFontMetricsF(nameFont()).elidedText(shownName(), Qt::ElideMiddle, nameBox().width());
}

QColor SidebarRow::background() const
{
    // The drop tint replaces the hover and current fills instead of mixing with them.
    if (targeted_)
        return withOpacity(Theme::sidebarAccent().resolve(), 0.30);
    const QColor hover = Theme::resolved().glass ? Theme::glassHover().resolve()
                                                 : Theme::sidebarRowHover(0.14).resolve();
    // Starting from the hover colour itself at no opacity keeps one hue through the fade.
    const QColor clear = withOpacity(hover, 0);
    const QColor hovered = mixed(clear, hover, hover_.value());
    // The current tint is mixed over the hover result, so hovering counts for less the nearer
    // current_ is to 1.
    return mixed(hovered, withOpacity(Theme::sidebarHighlight().resolve(), 0.13), current_.value());
}

bool SidebarRow::drawsBorder() const
{
    // Reads the eased value, not isCurrent, so the outline stays through the fade after the row
    // stops being current.
    return current_.value() > 0 && !Theme::resolved().flat;
}

std::optional<QColor> SidebarRow::glyphInk() const
{
    if (Theme::isBauhaus() || Theme::isTeenage())
        return std::nullopt;
    // A symbol with a tint of its own keeps it whether or not the row is current; the others
    // follow the name's ink.
    if (spec_.icon)
        if (const std::optional<ThemeColor> tint = sidebarSymbolTint(*spec_.icon))
            return rgbColor(*tint);
    return mixed(Theme::sidebarTextDim(0.9).resolve(), Theme::sidebarText(1.0).resolve(), current_.value());
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = rect();
    const double radius = Theme::cornerRadius();
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, background());
    const double current = current_.value();
    if (current > 0) {
        const QColor highlight = Theme::sidebarHighlight().resolve();
        if (drawsBorder()) {
            painter.setPen(QPen(withOpacity(highlight, 0.22 * current), 1));
            painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        // The marker hugs the trailing edge, where the row's inset begins.
        const QRectF marker(width() - kMarkerWidth, (height() - kMarkerHeight) / 2, kMarkerWidth, kMarkerHeight);
        // Without this the marker would be outlined in the pen last set, such as the border's.
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(highlight, current));
        painter.drawRoundedRect(marker, kMarkerWidth / 2, kMarkerWidth / 2);
    }

    const QRectF cell(kPadding, 0, kIconCell, height());
    if (spec_.icon) {
        const QRectF box(cell.center().x() - kFolderGlyph / 2, cell.center().y() - kFolderGlyph / 2, kFolderGlyph,
                         kFolderGlyph);
        GlyphImage::paint(painter, box, *spec_.icon, glyphInk(), isCurrent());
    } else {
        const QRectF box(cell.center().x() - kFileIcon / 2, cell.center().y() - kFileIcon / 2, kFileIcon, kFileIcon);
        // A 16-point icon centred in the cell starts at 8.5 across and 4.5 down; toRect brings
        // that to whole coordinates.
        IconCache::shared().icon(iconItem(spec_.url), false, kFileIcon).paint(&painter, box.toRect());
    }

    const QColor nameInk = mixed(Theme::sidebarTextDim(0.9).resolve(), Theme::sidebarText(1.0).resolve(), current);
    const QRectF name = nameBox();
    painter.setFont(nameFont());
    painter.setPen(nameInk);
    painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, drawnName());

    if (spec_.detail) {
        const QColor detailInk = mixed(withOpacity(Theme::sidebarTextDim(0.9).resolve(), 0.85),
                                       withOpacity(Theme::sidebarText(1.0).resolve(), 0.70), current);
        double right = width() - kPadding;
        if (spec_.ejectable)
            right -= kEjectPlaceholder + kSpacing;
        // The detail gives way only when it alone is wider than the row.
        const double left = std::max(name.right() + kSpacing, right - detailWidth());
        painter.setFont(detailFont());
        painter.setPen(detailInk);
        // In a row 60 wide with a detail 30 wide and no eject button, the name box shrinks to
        // nothing at 31. The detail then starts at 37 instead of 52 - 30 = 22 and is elided to the
        // 15 points left.
        const QRectF box(left, 0, std::max(0.0, right - left), height());
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         QFontMetricsF(detailFont()).elidedText(*spec_.detail, Qt::ElideRight, box.width()));
    }
}

void SidebarRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeEject();
}

void SidebarRow::placeEject()
{
    // At 200 wide the button sits at x = 200 - 4 - 22 = 174. It is as high as the row, so y is 0.
    if (eject_)
        eject_->move(width() - int(kEjectInset) - SidebarEjectButton::kWidth, (height() - SidebarEjectButton::kHeight) / 2);
}

void SidebarRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hover_.moveTo(1, kHoverMotion, EasedValue::easeInOut(), true);
}

void SidebarRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), true);
}

void SidebarRow::mousePressEvent(QMouseEvent* event)
{
    // Only a left press can begin a drag; a press of another button forgets an earlier point.
    pressPoint_ = event->button() == Qt::LeftButton ? std::optional(event->position().toPoint()) : std::nullopt;
    QAbstractButton::mousePressEvent(event);
}

void SidebarRow::mouseMoveEvent(QMouseEvent* event)
{
    // The point outlives the release of the button, so the held buttons are tested as well.
    // Shorter moves go to the base class, which tracks whether the button is still down.
    if (!pressPoint_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // Cleared before exec, which runs an event loop of its own, so that one press starts one drag
    // at most.
    pressPoint_.reset();
    // A drag is no click: the button lets go before the drag begins.
    setDown(false);
    auto* data = new QMimeData;
    data->setUrls({spec_.url});
    auto* drag = new QDrag(this);
    // The drag now owns the data, and Qt deletes the drag itself when it is over.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void SidebarRow::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void SidebarRow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the payload is tested here, not the kind of row: a file row tints too and refuses at
    // the drop.
    if (SidebarDrops::files(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void SidebarRow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!SidebarDrops::files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarRow::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractButton::dragLeaveEvent(event);
    setTargeted(false);
}

void SidebarRow::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the tint has to go here, ahead of every return.
    setTargeted(false);
    const QList<QUrl> urls = SidebarDrops::files(event->mimeData());
    if (!spec_.isFolderRow() || urls.isEmpty()) {
        event->ignore();
        return;
    }
    // The source hears of an accepted action only if dropFiles returns true; otherwise the drop
    // counts as ignored.
    if (app_.transfers().dropFiles(urls, spec_.url, DropKeys::from(event->modifiers(), *event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarRow::open()
{
    if (app_.bars().showFontManager())
        app_.bars().setShowFontManager(false);
    TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    if (spec_.isFolderRow()) {
        tab->navigate(spec_.url, true);
    } else {
        // The tab goes to the folder first, since the selection names a file inside it: for
        // /a/b.txt it navigates to /a, then selects b.txt.
        tab->navigate(fileURL(parentPath(spec_.url)), true);
        tab->setSelection({standardizedFileURL(spec_.url)});
    }
    app_.save();
}

} // namespace tarnwick
