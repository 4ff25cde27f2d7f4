#include "ui/glyphs/SymbolCatalog.h"

#include "platform/desktop/WorkspaceIcons.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace tarnwick::SymbolCatalog {
namespace {

struct Entry {
    const char* symbol;
    const char* themeName;
};

constexpr std::array<Entry, 8> kSymbols{{
    {"lock.fill", "changes-prevent-symbolic"},
    {"magnifyingglass", "edit-find-symbolic"},
    {"list.bullet", "view-list-bullet-symbolic"},
    {"square.grid.2x2", "view-grid-symbolic"},
    {"photo", "image-x-generic-symbolic"},
    {"film", "video-x-generic-symbolic"},
    {"rectangle.stack", "view-paged-symbolic"},
    {"sidebar.right", "sidebar-show-right-symbolic"},
}};

} // namespace

std::optional<QString> themeName(const QString& symbol)
{
    for (const Entry& entry : kSymbols) {
        if (symbol == QLatin1StringView(entry.symbol))
            return QString(QLatin1StringView(entry.themeName));
    }
    return std::nullopt;
}

QIcon icon(const QString& symbol)
{
    const std::optional<QString> name = themeName(symbol);
    if (!name)
        return {};
    WorkspaceIcons::useIconTheme();
    return QIcon::fromTheme(*name);
}

QPixmap tinted(const QString& symbol, int side, const QColor& ink, double pixelRatio)
{
    const QIcon drawn = icon(symbol);
    if (drawn.isNull())
        return {};
    const int pixels = int(std::ceil(side * pixelRatio));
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

} // namespace tarnwick::SymbolCatalog
