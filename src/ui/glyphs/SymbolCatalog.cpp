#include "ui/glyphs/SymbolCatalog.h"

#include "platform/desktop/WorkspaceIcons.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPaintDevice>
#include <QPixmapCache>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnwick::SymbolCatalog {
namespace {

Q_LOGGING_CATEGORY(lcGlyphs, "tarnwick.glyphs")

// Pairs of a design name and the icon that stands for it. The desktop's
// icon theme has fewer pictures than the design has names, so several
// names share one icon; where the theme has no picture of the thing itself
// (digits, a thermometer, a fan) the nearest plain shape stands in.
constexpr std::pair<const char*, const char*> kSymbols[] = {
    // The drawn glyph tables: what the classic and mono styles show instead.
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"chevron.up", "go-up-symbolic"},
    {"chevron.down", "go-down-symbolic"},
    {"arrow.right", "mail-forward-symbolic"},
    {"arrow.up.right", "send-to-symbolic"},
    {"arrowshape.turn.up.left.fill", "go-up-symbolic"},
    {"arrow.right.to.line", "go-last-symbolic"},
    {"arrow.down.circle", "folder-download-symbolic"},
    {"arrow.counterclockwise", "object-rotate-left-symbolic"},
    {"tag", "user-bookmarks-symbolic"},
    {"folder", "folder-symbolic"},
    {"folder.badge.plus", "folder-new-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"list.bullet", "view-list-bullet-symbolic"},
    {"square.grid.2x2", "view-grid-symbolic"},
    {"rectangle.grid.1x2", "view-list-symbolic"},
    {"text.alignleft", "format-justify-left-symbolic"},
    {"text.aligncenter", "format-justify-center-symbolic"},
    {"textformat.size.smaller", "zoom-out-symbolic"},
    {"textformat.size.larger", "zoom-in-symbolic"},
    {"photo", "image-x-generic-symbolic"},
    {"photo.badge.plus", "insert-image-symbolic"},
    {"film", "video-x-generic-symbolic"},
    {"rectangle.stack", "view-paged-symbolic"},
    {"sidebar.left", "sidebar-show-symbolic"},
    {"sidebar.right", "sidebar-show-right-symbolic"},
    {"rectangle.split.2x1", "view-dual-symbolic"},
    {"rectangle.split.3x1", "view-dual-symbolic"},
    {"rectangle.righthalf.inset.filled", "sidebar-show-right-symbolic"},
    {"line.3.horizontal", "open-menu-symbolic"},
    {"line.3.horizontal.decrease", "view-sort-descending-symbolic"},
    {"magnifyingglass", "edit-find-symbolic"},
    {"xmark.circle.fill", "edit-clear-symbolic"},
    {"xmark.circle", "edit-clear-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"plus", "list-add-symbolic"},
    {"minus", "list-remove-symbolic"},
    {"minus.circle", "list-remove-symbolic"},
    {"plus.circle", "list-add-symbolic"},
    {"plus.app", "list-add-symbolic"},
    {"plus.circle.fill", "list-add-symbolic"},
    {"eject.fill", "media-eject-symbolic"},
    {"record.circle", "media-record-symbolic"},
    {"stop.circle.fill", "media-playback-stop-symbolic"},
    {"stop.fill", "media-playback-stop-symbolic"},
    {"play.fill", "media-playback-start-symbolic"},
    {"pause.fill", "media-playback-pause-symbolic"},
    {"backward.end.fill", "media-skip-backward-symbolic"},
    {"backward.frame.fill", "media-seek-backward-symbolic"},
    {"forward.frame.fill", "media-seek-forward-symbolic"},
    {"forward.end.fill", "media-skip-forward-symbolic"},
    {"moon", "weather-clear-night-symbolic"},
    {"sun.max", "weather-clear-symbolic"},
    {"circle.lefthalf.filled", "night-light-symbolic"},
    {"menubar.dock.rectangle", "video-display-symbolic"},
    {"doc.text", "x-office-document-symbolic"},
    {"doc.text.image", "text-x-generic-symbolic"},
    {"doc.richtext", "x-office-document-symbolic"},
    {"app.badge", "view-app-grid-symbolic"},
    {"house", "user-home-symbolic"},
    {"internaldrive", "drive-harddisk-symbolic"},
    {"externaldrive", "drive-removable-media-symbolic"},
    {"clock", "preferences-system-time-symbolic"},
    {"building.columns", "accessories-dictionary-symbolic"},
    {"person.crop.square", "avatar-default-symbolic"},
    {"shield.lefthalf.filled", "security-high-symbolic"},
    // The theme has no digits: the active pane's number shows as a square.
    {"1.square.fill", "media-playback-stop-symbolic"},
    {"2.square.fill", "media-playback-stop-symbolic"},
    {"3.square.fill", "media-playback-stop-symbolic"},
    {"4.square.fill", "media-playback-stop-symbolic"},
    {"square.grid.3x3.fill", "view-app-grid-symbolic"},
    {"square.fill", "media-playback-stop-symbolic"},
    {"star", "starred-symbolic"},
    {"star.fill", "starred-symbolic"},
    {"info.circle", "help-about-symbolic"},
    {"globe", "web-browser-symbolic"},
    {"textformat", "font-x-generic-symbolic"},
    {"doc.zipper", "package-x-generic-symbolic"},
    {"printer", "printer-symbolic"},
    {"cpu", "drive-harddisk-solidstate-symbolic"},
    {"memorychip", "media-flash-symbolic"},
    {"network", "network-transmit-receive-symbolic"},
    {"fanblades", "weather-windy-symbolic"},
    {"thermometer.medium", "power-profile-balanced-symbolic"},
    {"battery.100", "battery-level-100-symbolic"},
    {"chart.bar", "network-cellular-signal-excellent-symbolic"},
    // Drawn only from the hardware style's illustration sheet.
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    {"exclamationmark.circle.fill", "emblem-important-symbolic"},
    {"exclamationmark.circle", "dialog-error-symbolic"},
    {"checkmark.circle.fill", "emblem-ok-symbolic"},
    // The status bar's mark of the active pane of two.
    {"arrow.left.square.fill", "go-previous-symbolic"},
    {"arrow.right.square.fill", "go-next-symbolic"},
    // The status bar's count of files in the shelf's pockets.
    {"tray.full", "focus-legacy-systray-symbolic"},
    // An empty pocket's face.
    {"tray", "focus-legacy-systray-symbolic"},
    {"bell", "preferences-system-notifications-symbolic"},
    {"bell.fill", "preferences-system-notifications-symbolic"},
    {"video.fill", "camera-video-symbolic"},
    {"gearshape", "emblem-system-symbolic"},

    // Menu entries, by the symbol their title names.
    {"arrow.up.forward.square", "document-open-symbolic"},
    {"arrow.up.forward.app", "view-app-grid-symbolic"},
    {"ellipsis.circle", "view-more-horizontal-symbolic"},
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"icloud.and.arrow.up", "folder-remote-symbolic"},
    {"plus.square.on.square", "tab-new-symbolic"},
    {"eye", "view-reveal-symbolic"},
    {"eye.slash", "view-conceal-symbolic"},
    {"play.rectangle", "media-playback-start-symbolic"},
    {"pencil.tip.crop.circle", "input-tablet-symbolic"},
    {"film.stack", "applications-multimedia-symbolic"},
    {"archivebox", "package-x-generic-symbolic"},
    {"square.and.pencil", "document-edit-symbolic"},
    {"lock.doc", "changes-prevent-symbolic"},
    {"lock", "changes-prevent-symbolic"},
    {"arrow.up.and.down.square", "view-fullscreen-symbolic"},
    {"shippingbox", "package-x-generic-symbolic"},
    {"scissors", "edit-cut-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"doc.on.clipboard", "edit-paste-symbolic"},
    {"arrow.down.doc", "document-save-symbolic"},
    {"point.topleft.down.to.point.bottomright.curvepath", "mark-location-symbolic"},
    {"link", "insert-link-symbolic"},
    {"arrow.right.doc.on.clipboard", "document-send-symbolic"},
    {"arrow.right.square", "mail-forward-symbolic"},
    {"pencil", "document-edit-symbolic"},
    {"arrow.left.and.right", "object-flip-horizontal-symbolic"},
    {"square.dashed", "edit-select-all-symbolic"},
    {"aspectratio", "zoom-fit-best-symbolic"},
    {"paintbrush", "applications-graphics-symbolic"},
    {"backward.frame", "media-seek-backward-symbolic"},
    {"forward.frame", "media-seek-forward-symbolic"},
    {"character.cursor.ibeam", "insert-text-symbolic"},
    {"text.bubble", "user-available-symbolic"},
    {"exclamationmark.bubble", "dialog-warning-symbolic"},
    {"text.quote", "format-text-bold-symbolic"},
    {"folder.badge.questionmark", "folder-saved-search-symbolic"},
    {"terminal", "utilities-terminal-symbolic"},
    {"arrow.turn.up.right", "go-jump-symbolic"},
    {"arrow.turn.down.right", "go-jump-symbolic"},
    {"trash.slash", "edit-delete-symbolic"},
    {"scissors.badge.ellipsis", "edit-clear-all-symbolic"},
    {"doc.badge.plus", "document-new-symbolic"},
    {"arrow.up.doc", "document-send-symbolic"},
    {"doc.badge.arrow.up", "document-send-symbolic"},
    {"checkmark.circle", "selection-mode-symbolic"},
    {"checkmark.square.fill", "checkbox-checked-symbolic"},
    {"square", "checkbox-symbolic"},
    {"stop.circle", "process-stop-symbolic"},
    {"checklist", "checkbox-checked-symbolic"},
    {"sum", "accessories-calculator-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"pin", "view-pin-symbolic"},
    {"pin.slash", "view-pin-symbolic"},
    {"arrow.up.bin", "send-to-symbolic"},

    // The operation journal.
    {"clock.arrow.circlepath", "document-open-recent-symbolic"},
    {"arrow.uturn.backward", "edit-undo-symbolic"},

    // Tools, on their tabs and in the tool deck.
    {"arrow.triangle.2.circlepath", "emblem-synchronizing-symbolic"},
    {"arrow.down.right.and.arrow.up.left", "view-restore-symbolic"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
    {"checkmark.seal", "emblem-default-symbolic"},
    {"paintpalette", "applications-graphics-symbolic"},
    {"number", "application-certificate-symbolic"},
    {"chevron.left.forwardslash.chevron.right", "accessories-character-map-symbolic"},
    {"square.on.square.intersection.dashed", "view-mirror-symbolic"},
    {"slider.horizontal.3", "preferences-system-symbolic"},
    {"square.grid.3x3.square", "view-app-grid-symbolic"},
    {"sparkle.magnifyingglass", "system-search-symbolic"},
    {"sparkle", "starred-symbolic"},
    {"sparkles", "starred-symbolic"},
    {"mic", "audio-input-microphone-symbolic"},
    {"mic.fill", "microphone-sensitivity-high-symbolic"},
    // The record bar's and the recorder panel's switches, on and off.
    {"mic.slash.fill", "microphone-disabled-symbolic"},
    {"speaker.wave.2.fill", "audio-volume-high-symbolic"},
    {"speaker.slash.fill", "audio-volume-muted-symbolic"},
    {"video.slash.fill", "camera-disabled-symbolic"},
    {"cursorarrow.motionlines", "input-mouse-symbolic"},
    {"cursorarrow", "input-mouse-symbolic"},
    {"server.rack", "network-server-symbolic"},
    {"equal.square", "view-dual-symbolic"},
    {"tablecells", "x-office-spreadsheet-symbolic"},
    {"paperplane", "mail-send-symbolic"},
    {"sparkles.rectangle.stack", "applets-screenshooter-symbolic"},
    {"waveform", "audio-input-microphone-symbolic"},
    {"arrow.left.arrow.right", "object-flip-horizontal-symbolic"},
    {"arrow.2.squarepath", "media-playlist-repeat-symbolic"},
    {"play.square.stack", "emblem-photos-symbolic"},
    {"rectangle.dashed", "edit-select-all-symbolic"},
    {"macwindow.badge.plus", "window-new-symbolic"},
    {"display", "video-display-symbolic"},
    {"laptopcomputer", "computer-symbolic"},
    {"qrcode.viewfinder", "camera-photo-symbolic"},
    {"wand.and.stars", "applications-science-symbolic"},
    {"camera.viewfinder", "camera-photo-symbolic"},
    // The compress tool's method cards.
    {"viewfinder", "zoom-fit-best-symbolic"},
    {"photo.on.rectangle", "image-x-generic-symbolic"},

    // The agent's tools beside the steps of a plan.
    {"list.bullet.rectangle", "view-list-symbolic"},
    {"arrow.right.circle", "go-next-symbolic"},
    {"tag.slash", "edit-clear-symbolic"},
    {"tray.2", "folder-documents-symbolic"},
    {"text.viewfinder", "find-location-symbolic"},
    {"tag.circle", "bookmark-new-symbolic"},
    {"square.and.arrow.up", "emblem-shared-symbolic"},
    {"square.and.arrow.down", "document-save-symbolic"},
    {"sparkles.tv", "emblem-favorite-symbolic"},
    {"arrow.up.left.and.down.right.and.arrow.up.right.and.down.left", "zoom-fit-best-symbolic"},
    {"textformat.alt", "format-text-italic-symbolic"},
    {"questionmark.bubble", "dialog-question-symbolic"},
    {"questionmark", "dialog-question-symbolic"},

    // The photo editor's top bar, turns, flips and markup tools; the theme
    // has no line, shape or eraser pictures, so plain shapes stand in.
    {"arrow.uturn.forward", "edit-redo-symbolic"},
    {"rotate.left", "object-rotate-left-symbolic"},
    {"rotate.right", "object-rotate-right-symbolic"},
    {"arrow.left.and.right.righttriangle.left.righttriangle.right", "object-flip-horizontal-symbolic"},
    {"arrow.up.and.down.righttriangle.up.righttriangle.down", "object-flip-vertical-symbolic"},
    {"line.diagonal", "list-remove-symbolic"},
    {"line.diagonal.arrow", "go-next-symbolic"},
    {"rectangle", "checkbox-symbolic"},
    {"circle", "radio-symbolic"},
    {"eraser", "edit-clear-symbolic"},
    // Its layers: adding, ordering and the swatch of no colour.
    {"arrow.up", "go-up-symbolic"},
    {"photo.fill", "image-x-generic-symbolic"},
    {"rectangle.fill", "media-playback-stop-symbolic"},
    {"circle.fill", "media-record-symbolic"},
    {"nosign", "action-unavailable-symbolic"},
    // Its canvas tools: a grip to drag layers, the dashed shapes of the
    // selections (the theme has no dashed circle: a ring, its outline solid,
    // since the plain one is drawn faint) and a pen drawing a loop.
    {"arrow.up.and.down.and.arrow.left.and.right", "list-drag-handle-symbolic"},
    {"circle.dashed", "radio-checked-symbolic"},
    {"lasso", "input-tablet-symbolic"},

    // The check and the submenu arrow of menu rows.
    {"checkmark", "object-select-symbolic"},

    // The assistant card's header: an idle field and a plan.
    {"text.cursor", "insert-text-symbolic"},
    {"list.number", "view-list-ordered-symbolic"},

    // Sidebar places and the panes' own symbols.
    {"cloud", "weather-overcast-symbolic"},
    {"lock.fill", "changes-prevent-symbolic"},
    {"lock.open.fill", "changes-allow-symbolic"},
    {"folder.fill", "folder-symbolic"},
    {"slash.circle", "action-unavailable-symbolic"},

    // The alias badge beside a linked name in the file list.
    {"arrowshape.turn.up.left", "mail-reply-sender-symbolic"},

    // The settings window's sections.
    {"paintpalette.fill", "applications-graphics-symbolic"},
    {"macwindow", "window-new-symbolic"},
    {"menubar.rectangle", "view-continuous-symbolic"},
    {"rectangle.split.2x1.fill", "view-dual-symbolic"},
    {"tray.2.fill", "folder-documents-symbolic"},
    {"paperplane.fill", "mail-send-symbolic"},
    {"externaldrive.badge.icloud", "folder-remote-symbolic"},
    {"wrench.and.screwdriver.fill", "applications-utilities-symbolic"},
    {"record.circle.fill", "media-record-symbolic"},
    {"keyboard.fill", "input-keyboard-symbolic"},
    {"gearshape.fill", "emblem-system-symbolic"},
    // The connect sheet's announced servers and their search.
    {"externaldrive.connected.to.line.below", "network-workgroup-symbolic"},
    {"antenna.radiowaves.left.and.right", "network-wireless-symbolic"},
    // The share destinations on the share shelf, and its drop hint.
    {"icloud.fill", "weather-overcast-symbolic"},
    {"shippingbox.fill", "package-x-generic-symbolic"},
    {"cloud.fill", "weather-overcast-symbolic"},
    {"archivebox.fill", "package-x-generic-symbolic"},
    {"cylinder.fill", "drive-multidisk-symbolic"},
    {"cube.fill", "package-x-generic-symbolic"},
    {"lock.icloud.fill", "changes-prevent-symbolic"},
    {"arrow.down", "go-down-symbolic"},
    // The visual search index: its scope tile, folders menu, parts line and
    // empty states.
    {"photo.on.rectangle", "image-x-generic-symbolic"},
    {"folder.badge.gearshape", "folder-saved-search-symbolic"},
    {"square.grid.3x3", "view-app-grid-symbolic"},
    {"hourglass", "content-loading-symbolic"},
    {"viewfinder", "camera-photo-symbolic"},
    // The visual search's "Looking for" chips: a year, a picture query and a
    // place within the picture.
    {"calendar", "x-office-calendar-symbolic"},
    {"photo.on.rectangle.angled", "image-x-generic-symbolic"},
    {"arrow.up.right.square", "mark-location-symbolic"},
    // The day calendar's nodes and its event details: an all-day event, a
    // meeting with a place, one with people, and the place line.
    {"sun.max.fill", "weather-clear-symbolic"},
    {"mappin", "mark-location-symbolic"},
    {"person.2.fill", "system-users-symbolic"},
    {"mappin.and.ellipse", "mark-location-symbolic"},
    // The folder comparison's status column: only on the left (the agent's
    // "arrow.right.circle" above), only on the right, identical.
    {"arrow.left.circle", "go-previous-symbolic"},
    {"equal.circle", "object-select-symbolic"},
    // The upscale modes: photographs, graphics, speed (accuracy is the
    // viewfinder above).
    {"camera", "camera-photo-symbolic"},
    {"square.on.circle", "applications-graphics-symbolic"},
    {"bolt", "power-profile-performance-symbolic"},
    // The download video tool: its setup badge, the lent sign-in and the
    // download button (an arrow down onto a line).
    {"powerplug", "ac-adapter-symbolic"},
    {"person.crop.circle.badge.checkmark", "avatar-default-symbolic"},
    {"arrow.down.to.line", "go-bottom-symbolic"},
    // The studio's edit rows and marks: a stretch played faster, a blurred
    // box, and a cut line put back.
    {"hare", "media-seek-forward-symbolic"},
    {"drop.halffull", "view-conceal-symbolic"},
    {"arrow.uturn.backward.circle", "edit-undo-symbolic"},
};

const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> symbols = [] {
        QHash<QString, QString> built;
        built.reserve(std::size(kSymbols));
        for (const auto& [symbol, icon] : kSymbols)
            built.insert(QString::fromLatin1(symbol), QString::fromLatin1(icon));
        return built;
    }();
    return symbols;
}

// Says once per name that it cannot be drawn; views ask on every paint.
void reportMissing(const QString& symbol, const char* why)
{
    static QSet<QString> reported;
    if (reported.contains(symbol))
        return;
    reported.insert(symbol);
    qCWarning(lcGlyphs) << "the symbol" << symbol << why;
}

} // namespace

std::optional<QString> themeName(const QString& symbol)
{
    const auto found = table().constFind(symbol);
    if (found == table().constEnd())
        return std::nullopt;
    return *found;
}

QIcon icon(const QString& symbol)
{
    const std::optional<QString> name = themeName(symbol);
    if (!name) {
        reportMissing(symbol, "is not in the symbol catalogue");
        return {};
    }
    WorkspaceIcons::useIconTheme();
    QIcon found = QIcon::fromTheme(*name);
    if (found.isNull())
        reportMissing(symbol, "has no icon in the desktop's icon theme");
    return found;
}

namespace {

QPixmap tintedAnew(const QString& symbol, int pixels, const QColor& ink, double pixelRatio)
{
    const QIcon drawn = icon(symbol);
    if (drawn.isNull())
        return {};
    QPixmap pixmap = drawn.pixmap(QSize(pixels, pixels));
    if (pixmap.isNull())
        return {};
    pixmap = pixmap.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Symbolic icons are drawn in one dark ink; their shape takes ours.
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), ink);
    painter.end();
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

} // namespace

QPixmap tinted(const QString& symbol, double side, const QColor& ink, double pixelRatio)
{
    // Views draw their symbols on every paint, and finding the theme's
    // icon, drawing it and tinting a copy cost a row of a list more than
    // its texts: each is made once for its size, ink and icon theme.
    const int pixels = int(std::ceil(side * pixelRatio));
    const QString key = QStringLiteral("tarnwick.symbol/%1/%2/%3/%4/%5")
                            .arg(symbol, QIcon::themeName())
                            .arg(pixels)
                            .arg(ink.rgba64().toArgb32(), 0, 16)
                            .arg(pixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = tintedAnew(symbol, pixels, ink, pixelRatio);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& ink)
{
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    const double ratio = std::max(deviceRatio * scale, 0.01);
    const QPixmap pixmap = tinted(symbol, rect.width(), ink, ratio);
    if (pixmap.isNull())
        return;
    painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

} // namespace tarnwick::SymbolCatalog
