#include "ui/panes/PanePageView.h"

#include "core/files/DownloadDestination.h"
#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/panes/PageWebModule.h"
#include "ui/strips/StripButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <memory>

#include <sys/stat.h>

namespace tarnwick {
namespace {

// The document's symbol in the accent, or the secondary text of calm themes.
class PageSymbol : public QWidget {
public:
    explicit PageSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }
    QString symbol;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ink = Theme::isCalm() ? Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve()
                                           : Theme::accent();
        GlyphImage::paint(painter, QRectF(rect()), symbol, ink, false);
    }
};

// The empty file reserved for a download, while it is still that file.
bool isReservedFile(const QString& path, dev_t device, ino_t inode)
{
    struct stat status {};
    return ::lstat(nativePath(path).constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0
           && status.st_dev == device && status.st_ino == inode;
}

} // namespace

PanePageView::PanePageView(AppState& app, const PanePage& page, std::function<void()> close, QWidget* parent)
    : QWidget(parent), app_(app), page_(page), closePage_(std::move(close)), bar_(new QWidget(this)),
      symbol_(new PageSymbol(bar_)),
      open_(new StripButton(localized(QStringLiteral("Open")), [this] { Workspace::open(page_.url); }, bar_)),
      close_(new StripButton(localized(QStringLiteral("Close")), [this] {
          if (closePage_)
              closePage_();
      }, bar_))
{
    ThemeText::Style titleStyle;
    titleStyle.size = 12;
    titleStyle.face = ThemeText::Face::interface;
    titleStyle.weight = Theme::isBauhaus() ? QFont::Bold : Theme::emphasisWeight();
    titleStyle.tracking = true;
    title_ = new ThemeText(titleStyle, {}, bar_);
    ThemeText::Style nameStyle;
    nameStyle.size = 12;
    nameStyle.face = ThemeText::Face::interface;
    nameStyle.tracking = true;
    nameStyle.elide = Qt::ElideMiddle;
    nameStyle.ink = [] { return Theme::textDim().resolve(); };
    fileName_ = new ThemeText(nameStyle, {}, bar_);
    fileName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    open_->setToolTip(localized(QStringLiteral("Open in its own app")));
    close_->setToolTip(localized(QStringLiteral("Back to the files (Esc)")));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (closePage_)
            closePage_();
    });

    bar_->setFixedHeight(kBarHeight);
    bar_->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    row->addWidget(symbol_);
    row->addWidget(title_);
    row->addWidget(fileName_, 1);
    row->addWidget(open_);
    row->addWidget(close_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar_);
    column->addWidget(new ThemeDivider(Qt::Horizontal, this));
    try {
        web_ = PageWebModule::make(this, host());
        view_ = &web_->view();
    } catch (const Error& error) {
        view_ = new QWidget(this);
        AppNotice failed;
        failed.title = localized(QStringLiteral("Document"));
        failed.text = error.message();
        failed.failed = true;
        app_.showNotice(failed, kNoticeSeconds);
    }
    column->addWidget(view_, 1);

    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    load();
}

PanePageView::~PanePageView() = default;

QString PanePageView::symbolFor(const QUrl& url)
{
    return QFileInfo(url.path()).suffix().toLower() == u"pdf" ? QStringLiteral("doc.richtext")
                                                              : QStringLiteral("doc.text.image");
}

QString PanePageView::downloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString PanePageView::title() const { return title_->text(); }
QString PanePageView::fileName() const { return fileName_->text(); }

void PanePageView::setPage(const PanePage& page)
{
    const bool moved = page.url.adjusted(QUrl::NormalizePathSegments) != page_.url.adjusted(QUrl::NormalizePathSegments);
    page_ = page;
    if (moved)
        load();
    else {
        title_->setText(page_.title);
    }
}

void PanePageView::load()
{
    title_->setText(page_.title);
    fileName_->setText(page_.url.fileName());
    static_cast<PageSymbol*>(symbol_)->symbol = symbolFor(page_.url);
    symbol_->update();
    if (web_)
        web_->load(page_.url);
}

PageWeb::Host PanePageView::host()
{
    // Each download's file is made first and known by its identity, so a
    // failed download removes only that empty file, never one put in its
    // place.
    struct Reservation {
        QUrl saved;
        dev_t device = 0;
        ino_t inode = 0;
    };
    auto reservations = std::make_shared<QHash<QString, Reservation>>();
    PageWeb::Host host;
    host.openOutside = [](const QUrl& url) { Workspace::open(url); };
    host.reserve = [reservations](const QString& suggested) -> PageWeb::Host::Reserved {
        try {
            QDir().mkpath(downloadFolder());
            const QUrl saved = DownloadDestination::reserve(downloadFolder(), suggested);
            const QString path = localPath(saved);
            struct stat status {};
            ::lstat(nativePath(path).constData(), &status);
            reservations->insert(path, {saved, status.st_dev, status.st_ino});
            return {path, {}};
        } catch (const Error& error) {
            return {{}, error.message()};
        }
    };
    host.finished = [this, reservations](const QString& path, std::optional<QString> failure) {
        const Reservation reserved = reservations->take(path);
        if (!failure) {
            AppNotice notice;
            notice.title = localized(QStringLiteral("Saved"));
            notice.text = pseudoMarked(localized(QStringLiteral("%1 — in Downloads")).arg(reserved.saved.fileName()));
            notice.action = AppNotice::Action{localized(QStringLiteral("Show")),
                                              [saved = reserved.saved] { FileManagerReveal::showItems({saved}); }};
            app_.showNotice(notice, kNoticeSeconds);
            return;
        }
        if (isReservedFile(path, reserved.device, reserved.inode))
            QFile::remove(path);
        downloadFailed(*failure);
    };
    host.failed = [this](const QString& reason) { downloadFailed(reason); };
    return host;
}

void PanePageView::downloadFailed(const QString& reason)
{
    AppNotice failed;
    failed.title = localized(QStringLiteral("Download"));
    failed.text = reason;
    failed.failed = true;
    app_.showNotice(failed, kNoticeSeconds);
}

void PanePageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool glass = Theme::resolved().glass;
    if (!glass)
        painter.fillRect(rect(), Theme::pane().resolve());
    painter.fillRect(QRect(0, 0, width(), kBarHeight), glass ? Theme::glassBarFill().resolve() : Theme::elevated().resolve());
}

} // namespace tarnwick
