/*
 * Builds and paints one top-level window with the program's name, version and credits. A static
 * guarded pointer holds it, and the static show creates it when there is none, then shows, raises
 * and activates it. The constructor stacks a header, a divider and a scrolling body, and records
 * each text label with its style in one list. applyTheme walks that list to set fonts and inks, at
 * the end of construction and again on each theme signal, while paintEvent reads its fill colours
 * from the theme at every paint.
 */
#include "ui/about/AboutWindow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeDivider.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace tarnwick {
namespace {

// Returned by reference so that show can fill it. It is null before the first show and turns null
// by itself when the window is deleted.
QPointer<AboutWindow>& theWindow()
{
    static QPointer<AboutWindow> window;
    return window;
}

// What the owner writes: the author and the lines told only by their role.
QJsonObject ownerTexts()
{
    QFile file(QStringLiteral(":/about/AboutOwner.json"));
    // A resource that cannot be opened, or that holds no JSON object, gives an empty object. Its
    // values then read as empty strings, and the window still opens.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString versionLine()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("Version —") : QStringLiteral("Version ") + version;
}

QPixmap applicationPicture()
{
    // The program has no icon of its own yet: the desktop's file manager
    // icon stands in.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("system-file-manager"));
    // The picture can be smaller than 88 × 88 when the icon has no such size, and null when the
    // icon theme lacks the fallback too; the label then stays blank.
    return icon.pixmap(88, 88);
}

// The layout comes back without a parent: the caller must set it on a widget or add it to another
// layout, which then owns it.
QVBoxLayout* column(int spacing)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    // The lines take the whole width and centre their text themselves, so
    // wrapped ones break where the width ends.
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

void AboutWindow::show()
{
    QPointer<AboutWindow>& window = theWindow();
    if (!window) {
        window = new AboutWindow;
        // Gone with the program, not before.
        connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
        // Placed only when built, so a later show keeps the position. The constructor has fixed
        // the size already: on a free area of 1920 × 1080 at 0,0 the centres are 959,539 and
        // 179,259, which puts the corner at 780,280.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    }
    // The qualified name is needed: a plain show() would find this class's static function and
    // call it again without end.
    window->QWidget::show();
    window->raise();
    window->activateWindow();
}

AboutWindow* AboutWindow::shown() { return theWindow(); }

// CustomizeWindowHint drops the default title bar controls, so just the title and the close button
// are asked for.
AboutWindow::AboutWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , header_(new QWidget(this))
{
    setWindowTitle(localized(QStringLiteral("About Tarnwick")));
    setFixedSize(kSize);
    const QJsonObject owner = ownerTexts();
    const QString author = owner.value(QStringLiteral("author")).toString();

    // `style` arrives with a null label, which is filled in before the entry joins `lines_`; a
    // label made without this helper gets no theme font or ink. Plain text keeps supplied wordings
    // from being read as markup.
    const auto add = [this](QVBoxLayout* layout, const QString& text, Line style) {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        style.label = label;
        lines_.append(style);
        layout->addWidget(label);
        return label;
    };

    auto* headerColumn = column(5);
    headerColumn->setContentsMargins(0, 36, 0, 16);
    header_->setLayout(headerColumn);
    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignHCenter);
    icon->setPixmap(applicationPicture());
    icon->setContentsMargins(0, 0, 0, 6);
    headerColumn->addWidget(icon);
    // The braces follow the order of Line: label, content face, size, weight, tracked, dim. This
    // line is interface face, 16, bold, tracked and in the full text colour.
    add(headerColumn, localized(QStringLiteral("Tarnwick")), {nullptr, false, 16, QFont::Bold, true, false});
    add(headerColumn, versionLine(), {nullptr, true, 11, QFont::Normal, true, true});

    auto* body = new QWidget;
    auto* bodyColumn = column(18);
    bodyColumn->setContentsMargins(26, 22, 26, 22);
    body->setLayout(bodyColumn);
    add(bodyColumn,
        localized(QStringLiteral("The two\u2011pane file manager for Linux,\nmade for creative agencies.")),
        {nullptr, false, 20, QFont::Bold, true, false});

    // Each group has a column of its own with narrow spacing, while the body's 18 keeps the groups
    // apart.
    auto* credit = column(2);
    add(credit, QStringLiteral("Idea, Development & Design"), {nullptr, true, 12, QFont::DemiBold, true, false});
    add(credit, author, {nullptr, true, 13, QFont::Normal, true, false});
    bodyColumn->addLayout(credit);

    auto* thanks = column(3);
    add(thanks, localized(QStringLiteral("Thanks to")), {nullptr, true, 12, QFont::DemiBold, true, false});
    const QStringList acknowledgements{
        owner.value(QStringLiteral("arame")).toString(),
        owner.value(QStringLiteral("onest")).toString(),
        QStringLiteral("Geist by Vercel — SIL Open Font License 1.1"),
        QStringLiteral("IBM Plex Sans Condensed by IBM — SIL Open Font License 1.1"),
        QStringLiteral("SigLIP 2 by Google — the visual search model (Apache 2.0), downloaded on request"),
        QStringLiteral("whisper.cpp by the ggml authors (MIT) and OpenAI Whisper — speech recognition on this "
                       "computer"),
        QStringLiteral("Brotli by Google (MIT) — WOFF2 compression in the font converter"),
        owner.value(QStringLiteral("photoEditor")).toString(),
        QStringLiteral("yt-dlp, ffmpeg and LAME — used when you install them"),
        owner.value(QStringLiteral("weather")).toString(),
    };
    for (const QString& line : std::as_const(acknowledgements))
        add(thanks, localized(line), {nullptr, true, 11, QFont::Normal, false, true});
    bodyColumn->addLayout(thanks);

    auto* legal = column(3);
    // The wording is looked up first and the author put in afterwards, so the text and its
    // translations need a %1 where the name goes.
    add(legal, localized(owner.value(QStringLiteral("rights")).toString()).arg(author),
        {nullptr, true, 10, QFont::Normal, false, true});
    bodyColumn->addLayout(legal);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, so long lines wrap and the content grows downwards
    // only.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // The body has its layout by now, as QScrollArea requires, and belongs to the scroll area from
    // here on.
    scroll->setWidget(body);

    auto* whole = new QVBoxLayout(this);
    whole->setSpacing(0);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(header_);
    whole->addWidget(new ThemeDivider(Qt::Horizontal, this));
    whole->addWidget(scroll, 1);

    // Runs after the last line was added, since it reaches only what `lines_` holds.
    applyTheme();
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { applyTheme(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyTheme(); });
}

void AboutWindow::applyTheme()
{
    const double tracking = ThemeStore::shared().current().tracking;
    for (const Line& line : std::as_const(lines_)) {
        QFont font = line.content ? Typography::contentFont(line.size, QFont::Weight(line.weight))
                                  : Typography::font(line.size, QFont::Weight(line.weight));
        if (line.tracked)
            font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        line.label->setFont(font);
        // Starts from the label's own palette and replaces just WindowText, the role QLabel draws
        // its text with.
        QPalette ink = line.label->palette();
        ink.setColor(QPalette::WindowText, (line.dim ? Theme::textDim() : Theme::text()).resolve());
        line.label->setPalette(ink);
    }
    // The window's own fills come from the theme as well, so it must repaint along with the
    // labels.
    update();
}

void AboutWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::pane().resolve());
    // Painted second, over the pane colour. The header is a direct child, so its geometry is
    // already in this window's coordinates.
    painter.fillRect(header_->geometry(), Theme::chrome().resolve());
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes; with a modifier it goes on to QWidget. The window is not set to
    // delete itself on close, so show finds it again.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::mousePressEvent(QMouseEvent* event)
{
    // Anywhere on the background moves the window, as its title bar does.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

} // namespace tarnwick
