#include "ui/kit/TerminalCommandField.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/TerminalLauncher.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/SheetButton.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The rounded box behind the command, in the surface's fill and border.
class CommandBox : public QWidget {
public:
    CommandBox(TerminalCommandField::Surface surface, QWidget* parent) : QWidget(parent), surface_(surface)
    {
        setMinimumHeight(26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TerminalCommandField::Colors colors = TerminalCommandField::colors(surface_);
        const double radius = TerminalCommandField::cornerRadius();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, colors.fill);
        if (colors.border) {
            QPainterPath inside;
            inside.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
            painter.strokePath(inside, QPen(*colors.border, 1));
        }
    }

private:
    TerminalCommandField::Surface surface_;
};

// The copy icon in a 16-point square that takes clicks all over.
class CopyButton : public QAbstractButton {
public:
    CopyButton(const TerminalCommandField& field, QWidget* parent) : QAbstractButton(parent), field_(field)
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TerminalCommandField::Colors colors = TerminalCommandField::colors(field_.surface());
        QPainter painter(this);
        const double side = std::min(16.0, QFontMetricsF(font()).height());
        const QRectF square((16 - side) / 2, (16 - side) / 2, side, side);
        SymbolCatalog::paint(painter, square, field_.copied() ? u"checkmark"_s : u"doc.on.doc"_s,
                             field_.copied() ? colors.iconCopied : colors.icon);
    }

private:
    const TerminalCommandField& field_;
};

QColor white(double opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

TerminalCommandField::TerminalCommandField(QString command, QString title, double fontSize, Surface surface,
                                           QWidget* parent)
    : QWidget(parent)
    , command_(std::move(command))
    , title_(std::move(title))
    , fontSize_(fontSize)
    , surface_(surface)
    , launcher_([](const QString& command, const QString& title) { return TerminalLauncher::open(command, title); })
    , clock_(Clock::system())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    box_ = new CommandBox(surface, this);
    auto* inside = new QHBoxLayout(box_);
    inside->setContentsMargins(7, 3, 5, 3);
    inside->setSpacing(6);
    // Shown verbatim: a command is never translated.
    text_ = new QLabel(command_, box_);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    copy_ = new CopyButton(*this, box_);
    copy_->setToolTip(localized(u"Copy the command"_s));
    copy_->setAccessibleName(localized(u"Copy"_s));
    inside->addWidget(text_, 1);
    inside->addWidget(copy_, 0, Qt::AlignVCenter);
    open_ = new SheetButton(localized(u"Open in Terminal"_s), SheetButtonStyle::Weight::primary, this);
    open_->setToolTip(localized(u"Opens a terminal with this command typed in. Press Return there to run it."_s));
    row->addWidget(box_, 1);
    row->addWidget(open_, 0, Qt::AlignVCenter);

    connect(copy_, &QAbstractButton::clicked, this, [this] { copyCommand(); });
    connect(open_, &QAbstractButton::clicked, this, [this] { openInTerminal(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
}

TerminalCommandField::~TerminalCommandField() = default;

TerminalCommandField::Colors TerminalCommandField::colors(Surface surface)
{
    switch (surface) {
    case Surface::settings:
        return {Theme::text().resolve(), Theme::pane().resolve(), Theme::stroke().resolve(),
                Theme::textDim().resolve(), Theme::accent()};
    case Surface::deck:
        return {Theme::text().resolve(),
                Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve(),
                Theme::stroke().resolve(), Theme::textDim().resolve(), Theme::accent()};
    case Surface::video:
        return {white(1), white(0.12), std::nullopt, white(0.6), white(1)};
    }
    return {};
}

double TerminalCommandField::cornerRadius()
{
    if (Theme::isInstrument())
        return 10;
    return Theme::isTeenage() ? 4 : 6;
}

void TerminalCommandField::restyle()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(fontSize_);
    text_->setFont(mono);
    QFont icon = font();
    icon.setPointSizeF(fontSize_);
    icon.setWeight(QFont::Medium);
    copy_->setFont(icon);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, colors(surface_).text);
    text_->setPalette(palette);
    box_->update();
    copy_->update();
}

void TerminalCommandField::copyCommand()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto* data = new QMimeData;
    data->setText(command_);
    clipboard->setMimeData(data);
    copied_ = true;
    copy_->update();
    endCopiedLater();
}

QCoro::Task<> TerminalCommandField::endCopiedLater()
{
    const QPointer<TerminalCommandField> self(this);
    const std::shared_ptr<Clock> clock = clock_;
    QCoro::Task<> waiting = clock->sleep(kCopiedFor);
    co_await waiting;
    if (!self)
        co_return;
    self->copied_ = false;
    self->copy_->update();
}

void TerminalCommandField::openInTerminal()
{
    launcher_(command_, title_);
}

} // namespace tarnwick
