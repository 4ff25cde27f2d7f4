/*
 * A button for one step of the path, drawn by hand from the Face that setFace() supplies. A click
 * calls the tap callback, a double click also copies the path, and files dropped on it go to the
 * transfers with the crumb's URL as the target. Hover and drop target each move an eased value
 * between 0 and 1 that repaints the button as it changes, and paintEvent() mixes its colours and
 * opacity from the two.
 */
#include "ui/pathbar/PathCrumb.h"

#include "core/fileops/DropKeys.h"
#include "core/fileops/FileOpsLinks.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/transfers/TransferCommands.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/pathbar/PathBarMetrics.h"
#include "ui/pathbar/PathInk.h"
#include "ui/strips/StripText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kMotion{120};
constexpr double kInsetY = 3;
constexpr double kRootSymbol = 15;
constexpr double kArchiveSymbol = 13;
constexpr double kSymbolSpacing = 3;

// One local file among the URLs is enough; dragged web links alone are turned away.
bool holdsFiles(const QMimeData& data)
{
    if (!data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

PathCrumb::PathCrumb(AppState& app, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), app_(app)
{
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    const auto repaint = [this] { update(); };
    connect(&hover_, &EasedValue::changed, this, repaint);
    connect(&target_, &EasedValue::changed, this, repaint);
}

void PathCrumb::setFace(const Face& face)
{
    if (face == face_)
        return;
    face_ = face;
    setToolTip(localized(QStringLiteral("%1 — double-click to copy")).arg(path()));
    setAccessibleName(localized(QStringLiteral("Go to ")) +
                      (face_.title.isEmpty() ? localized(QStringLiteral("root")) : face_.title));
    // The title and its weight decide the size hint, so a layout holding the crumb has to ask
    // again.
    updateGeometry();
    update();
}

QString PathCrumb::path() const { return displayText(nativePath(face_.url)); }

void PathCrumb::copyPath()
{
    FileOps::copyPaths({face_.url});
    AppNotice notice;
    notice.title = localized(QStringLiteral("Path copied"));
    notice.text = path();
    app_.showNotice(notice, kNoticeSeconds);
}

QFont PathCrumb::titleFont() const
{
    // The same font and weight as PathBarMetrics::crumbWidth() measures with; should they part,
    // titles would be cut short or leave a gap.
    return StripText::tracked(Typography::contentFont(13, face_.isCurrent ? Theme::emphasisWeight() : QFont::Normal));
}

QSize PathCrumb::sizeHint() const
{
    if (face_.title.isEmpty())
        return {int(PathBarMetrics::kRootCrumb), int(PathBarMetrics::kHeight)};
    // The cast loses nothing, as the text is rounded up before whole constants are added: a text
    // of 41.2 gives 42 + 2 × 5 + 14 = 66.
    return {int(PathBarMetrics::crumbWidth(face_.title, face_.isCurrent)), int(PathBarMetrics::kHeight)};
}

void PathCrumb::setHovered(bool hovered)
{
    hovered_ = hovered;
    hover_.moveTo(hovered ? 1 : 0, kMotion, EasedValue::easeInOut(), true);
}

void PathCrumb::setTargeted(bool targeted)
{
    targeted_ = targeted;
    target_.moveTo(targeted ? 1 : 0, kMotion, EasedValue::easeInOut(), true);
}

void PathCrumb::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void PathCrumb::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void PathCrumb::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of the pair still taps, as single clicks are never
    // held back to wait for a double one.
    QAbstractButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        copyPath();
}

void PathCrumb::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind of data is judged here. The archive question is left to the drop, so a crumb
    // inside an archive lights up and then refuses.
    if (!event->mimeData() || !holdsFiles(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void PathCrumb::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractButton::dragLeaveEvent(event);
    setTargeted(false);
}

void PathCrumb::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is taken back here.
    setTargeted(false);
    const QMimeData* data = event->mimeData();
    // An unset insideArchive counts as true: until it is known that the crumb lies outside an
    // archive, a drop is refused with a beep.
    if (!data || face_.insideArchive.value_or(true)) {
        systemBeep();
        event->ignore();
        return;
    }
    if (app_.transfers().dropFiles(data->urls(), face_.url, DropKeys::from(event->modifiers(), *data)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PathCrumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double hover = hover_.value();
    const double chevron = face_.showsChevron ? PathInk::kChevronWidth : 0;
    if (face_.showsChevron)
        PathInk::paintChevron(painter, QRectF(0, 0, chevron, height()));

    // The background sits behind the padded content, the chevron left out.
    const QRectF content(chevron, kInsetY, width() - chevron, height() - 2 * kInsetY);
    const double radius = Theme::cornerRadius();
    QPainterPath background;
    background.addRoundedRect(content, radius, radius);
    // The hover tint comes in with the hover value, and a drag over the crumb moves the mix on
    // towards the accent at 35 %.
    const QColor tint = mixed(withOpacity(Theme::accentTint(), hover), withOpacity(Theme::accent(), 0.35), target_.value());
    painter.fillPath(background, tint);

    const QColor ink = face_.isCurrent ? PathInk::strong() : mixed(PathInk::dim(), PathInk::strong(), hover);
    // Set after the chevron and the background, so it dims the glyph and the title alone: a trail
    // crumb rests at 0.55, has 0.775 halfway through the hover and 1.0 at its end.
    painter.setOpacity(face_.isTrail ? 0.55 + 0.45 * hover : 1.0);
    const QRectF inner = content.adjusted(PathBarMetrics::kCrumbPadding, 0, -PathBarMetrics::kCrumbPadding, 0);
    if (face_.title.isEmpty()) {
        const QString symbol = face_.onServer ? QStringLiteral("server.rack") : QStringLiteral("internaldrive");
        const QRectF box(inner.center().x() - kRootSymbol / 2, inner.center().y() - kRootSymbol / 2, kRootSymbol,
                         kRootSymbol);
        GlyphImage::paint(painter, box, symbol, ink, false);
        return;
    }
    double left = inner.left();
    if (face_.isArchive) {
        const QRectF box(left, inner.center().y() - kArchiveSymbol / 2, kArchiveSymbol, kArchiveSymbol);
        GlyphImage::paint(painter, box, QStringLiteral("doc.zipper"), ink, false);
        // Without a chevron the glyph spans 5 to 18 and the title starts at 21.
        left = box.right() + kSymbolSpacing;
    }
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(ink);
    // Held at 0 or more, as a crumb squeezed below its size hint may have no room left for the
    // title.
    const QRectF titleBox(left, 0, std::max(0.0, width() - PathBarMetrics::kCrumbPadding - left), height());
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(face_.title, Qt::ElideRight, titleBox.width()));
}

} // namespace tarnwick
