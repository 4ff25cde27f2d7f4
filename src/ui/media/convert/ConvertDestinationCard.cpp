/*
 * Lets the user pick where converted files go and shows the resulting path or the problem with it.
 * The model holds the choice: a pick on the switch is written to the model, and the model's
 * changed signal brings refresh(), which sets the switch, the locks and the path line from it.
 * refresh() keeps the whole text in pathText_, and fitPath() derives the shown text from that,
 * again after each resize. The order of the switch's labels has to match Destination::allCases,
 * because segments and destinations are matched by index.
 */
#include "ui/media/convert/ConvertDestinationCard.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/PrettyPath.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using Destination = ConvertSheetModel::Destination;

// The header's borderless button: only its symbol, dim.
class FolderButton : public QAbstractButton {
public:
    explicit FolderButton(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(20, 20);
        auto* line = new QHBoxLayout(this);
        // Margins of 3 inside the fixed 20 leave exactly the 14 points of the symbol.
        line->setContentsMargins(3, 3, 3, 3);
        auto* symbol = new DeckSymbol(QStringLiteral("arrow.turn.down.right"), 14,
                                      [] { return Theme::textDim().resolve(); });
        // The symbol covers the middle of the button, so without this it could take the clicks
        // meant for the button.
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(symbol);
    }

protected:
    // QAbstractButton leaves paintEvent() pure virtual, so it has to be overridden even though the
    // child symbol does all the drawing.
    void paintEvent(QPaintEvent*) override {}
};

// Turns a destination into its segment on the switch; one not found in allCases selects the first
// segment.
int indexOf(Destination destination)
{
    for (std::size_t at = 0; at < Destination::allCases.size(); ++at) {
        if (Destination::allCases[at] == destination)
            return int(at);
    }
    return 0;
}

} // namespace

// An empty chooseFolder is replaced by the model's own here, so the handlers can call
// chooseFolder_ without a test. The model is held by reference and must outlive the card.
ConvertDestinationCard::ConvertDestinationCard(ConvertSheetModel& model, bool compact, bool narrow,
                                               std::function<void()> chooseFolder, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , compact_(compact)
    , chooseFolder_(chooseFolder ? std::move(chooseFolder) : [&model] { model.chooseFolder(); })
    , caption_(new Mono(QStringLiteral("DESTINATION")))
    , folder_(new FolderButton(this))
    , switch_(new PillSwitch({QStringLiteral("Same folder"), QStringLiteral("Other pane"), QStringLiteral("Choose…")},
                             PillSwitch::Style::light))
    , path_(new ThemeText({.size = 12, .tracking = true}))
{
    folder_->setToolTip(localized(QStringLiteral("Choose a folder…")));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(11);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(caption_, 0, Qt::AlignVCenter);
    head->addStretch(1);
    head->addWidget(folder_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    column->addWidget(switch_);
    column->addWidget(path_);
    connect(folder_, &QAbstractButton::clicked, this, [this] { chooseFolder_(); });
    connect(switch_, &PillSwitch::picked, this, [this](int index) {
        if (index < 0 || index >= int(Destination::allCases.size()))
            return;
        // Read before setDestination(), because afterwards the model would already report the new
        // choice and no move could be recognised.
        const Destination before = model_.destination();
        const Destination chosen = Destination::allCases[std::size_t(index)];
        model_.setDestination(chosen);
        // Only a move onto "Choose…" without a folder asks; picking it again
        // while a folder is stored asks nothing.
        if (chosen != before && chosen == Destination::custom && !model_.customFolder())
            chooseFolder_();
    });
    connect(&model_, &ConvertSheetModel::changed, this, [this] { refresh(); });
    connect(&model_.job(), &ConversionJob::runningChanged, this, [this] { refresh(); });
    // A repaint is enough for the card's fill, since paintEvent() resolves its colour anew each
    // time.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    // Comes last because it needs the layout and the child widgets in place, and its refresh()
    // fills them for the first time.
    setLayoutFlags(compact, narrow);
}

void ConvertDestinationCard::setLayoutFlags(bool compact, bool)
{
    compact_ = compact;
    const int inset = compact ? 12 : 15;
    layout()->setContentsMargins(inset, inset, inset, inset);
    // compact_ also decides between wrapping and eliding the path, so the line has to be styled
    // and fitted again after the margins change.
    refresh();
}

void ConvertDestinationCard::refresh()
{
    const bool running = model_.job().running();
    folder_->setEnabled(!running);
    switch_->setEnabled(!running);
    switch_->setSelection(indexOf(model_.destination()));
    const std::optional<QString>& problem = model_.destinationProblem();
    pathText_ = problem ? *problem : prettyPath(model_.destinationText(), QDir::homePath());
    ThemeText::Style style = path_->style();
    style.ink = problem ? std::function<QColor()>([] { return Theme::danger(); })
                        : std::function<QColor()>([] { return Theme::textDim().resolve(); });
    style.wraps = compact_;
    style.elide = compact_ ? Qt::ElideNone : Qt::ElideLeft;
    // The style goes in before fitPath(), which measures with the line's styled font.
    path_->setStyle(style);
    fitPath();
    update();
}

void ConvertDestinationCard::fitPath()
{
    // Outside the compact form the line gets the whole text, and its ElideLeft style does the
    // cutting.
    if (!compact_) {
        path_->setText(pathText_);
        return;
    }
    // Two lines at most, the beginning given up first: the end of a path
    // names the folder.
    const QFontMetricsF metrics(path_->styledFont());
    // Before the first layout the line may have no width yet, so the card's contents width stands
    // in, and never less than 1.
    const double width = std::max(1, path_->width() > 0 ? path_->width() : layout()->contentsRect().width());
    const auto fits = [&](const QString& text) {
        // The extra 0.5 absorbs rounding in the measured height. With a line spacing of 15 the
        // limit is 30.5: two lines pass and a third, at about 45, does not.
        return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height()
               <= 2 * metrics.lineSpacing() + 0.5;
    };
    QString shown = pathText_;
    if (!fits(shown)) {
        // Binary search for the fewest leading characters to drop, on the assumption that dropping
        // more never takes more lines. With 40 characters of which 12 must go, it tries 20, 10,
        // 15, 13, 12 and 11 and ends at 12. If nothing fits, only the ellipsis remains.
        qsizetype low = 0;
        qsizetype high = pathText_.size();
        while (low < high) {
            const qsizetype drop = (low + high) / 2;
            if (fits(QStringLiteral("…") + pathText_.mid(drop)))
                high = drop;
            else
                low = drop + 1;
        }
        shown = QStringLiteral("…") + pathText_.mid(low);
    }
    path_->setText(shown);
}

void ConvertDestinationCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cuts anew from the whole pathText_, so a card that grows wider gets back characters dropped
    // earlier.
    fitPath();
}

void ConvertDestinationCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double corner = Theme::radius(15);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), corner, corner);
    // Glass themes lay a faint white over what shows through.
    painter.fillPath(shape, Theme::resolved().glass ? Theme::glassFill().resolve() : Theme::elevated().resolve());
}

} // namespace tarnwick
