/*
 * Builds a fresh page of widgets for each selection and later adds the rows that had to be read
 * from a font file. The parts known from the family itself are made at once in fill, which then
 * sends the read to the work pool; the answer returns to the main thread and goes to showRows. A
 * generation number ties each answer to the page it was asked for. Activation and theme changes
 * leave the page standing and only update its switch or its background.
 */
#include "ui/fonts/FamilyInfoColumn.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/kit/ActivationSwitch.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

ThemeText::Style interfaceStyle(double size, bool dim)
{
    ThemeText::Style style;
    style.size = size;
    style.face = ThemeText::Face::interface;
    style.tracking = true;
    style.wraps = true;
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    return style;
}

} // namespace

FamilyInfoColumn::FamilyInfoColumn(FamilyActions& actions, QWidget* parent)
    : QScrollArea(parent), actions_(actions), state_(actions.state())
{
    setFixedWidth(kWidth);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(&state_, &FontManagerState::selectedChanged, this, [this] { fill(); });
    connect(&state_.library(), &FontLibrary::activatedChanged, this, [this] { showLevel(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    // A family may already be selected when the column is made, and no signal would announce it.
    fill();
}

QString FamilyInfoColumn::summary(const QList<FontFace>& faces)
{
    return localizedFilled(QStringLiteral("%@ · %@"), {countPhrase(faces.size(), QStringLiteral("style"),
                                                                   QStringLiteral("styles")),
                                                       FontLibrary::familyFormats(faces)});
}

QString FamilyInfoColumn::styleLine(const FontFace& face)
{
    return localizedFilled(QStringLiteral("%@ · %@"), {face.style, QString::number(face.weightClass())});
}

void FamilyInfoColumn::fill()
{
    // Raised before the early return below, so clearing the selection also makes a read still
    // under way obsolete.
    ++generation_;
    // takeWidget passes the page's ownership to this function. Deleting it later lets a handler of
    // one of its own widgets finish if that is what led here.
    if (QWidget* old = takeWidget())
        old->deleteLater();
    // These point into the page just removed. They are cleared before anything can return, since
    // showLevel and the accessors rely on null meaning that no page is shown.
    title_ = summary_ = nullptr;
    switch_ = nullptr;
    rowsColumn_ = nullptr;
    rows_.clear();
    styles_.clear();
    rowsRead_ = false;
    const std::optional<FontFamily>& family = state_.selected();
    if (!family)
        return;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    ThemeText::Style titleStyle;
    titleStyle.size = 15;
    titleStyle.weight = QFont::DemiBold;
    titleStyle.tracking = true;
    titleStyle.wraps = true;
    title_ = new ThemeText(titleStyle, family->name, page);
    column->addWidget(title_);
    summary_ = new ThemeText(interfaceStyle(11, true), summary(family->faces), page);
    column->addWidget(summary_);
    const QList<FontFace> faces = family->faces;
    // The switch holds its own copy of the faces, so a click toggles the family this page was
    // built for.
    switch_ = new ActivationSwitch(FamilyActions::level(state_.library(), faces), true, 22, std::nullopt,
                                   [this, faces] { actions_.toggleFamily(faces); }, page);
    column->addWidget(switch_, 0, Qt::AlignLeft);
    column->addWidget(new ThemeDivider(Qt::Horizontal, page));
    // Left empty between the dividers to hold the place of the rows, which would otherwise land
    // after the styles when they arrive.
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(8);
    column->addLayout(rowsColumn_);
    column->addWidget(new ThemeDivider(Qt::Horizontal, page));
    column->addWidget(new ThemeText(interfaceStyle(10, true), localized(QStringLiteral("Styles")), page));
    for (const FontFace& face : faces) {
        styles_.append(new ThemeText(interfaceStyle(11, false), styleLine(face), page));
        column->addWidget(styles_.last());
    }
    column->addStretch(1);
    setWidget(page);
    // A new page has the default palette, and showLook reaches it through widget(), so this has to
    // follow setWidget.
    showLook();
    // Read from the file: never on the main thread.
    answerOnMainThread(workPool(), [face = family->representative()] { return FontLibrary::infoRows(face); },
                       [self = QPointer<FamilyInfoColumn>(this), generation = generation_](QList<FontInfoRow> rows) {
                           // The pointer covers a column destroyed during the read, the number a
                           // changed selection. If family A was asked for at generation 2 and B at
                           // 3, A's late answer carries 2 and is dropped.
                           if (self && generation == self->generation_)
                               self->showRows(rows);
                       });
}

// Needs the page and rowsColumn_ of the current fill, which the generation check before the call
// ensures. It appends without clearing, so it may run only once for each fill.
void FamilyInfoColumn::showRows(const QList<FontInfoRow>& rows)
{
    QWidget* page = widget();
    for (const FontInfoRow& row : rows) {
        auto* pair = new QVBoxLayout;
        pair->setSpacing(1);
        auto* label = new ThemeText(interfaceStyle(10, true), row.label, page);
        auto* value = new ThemeText(interfaceStyle(11, false), row.value, page);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pair->addWidget(label);
        pair->addWidget(value);
        rowsColumn_->addLayout(pair);
        rows_.append(std::pair<ThemeText*, ThemeText*>(label, value));
    }
    // Set before the signal, so a listener already sees the rows as read; both happen for an empty
    // list as well.
    rowsRead_ = true;
    Q_EMIT rowsLoaded();
}

void FamilyInfoColumn::showLevel()
{
    if (switch_ && state_.selected())
        switch_->setLevel(FamilyActions::level(state_.library(), state_.selected()->faces));
}

void FamilyInfoColumn::showLook()
{
    // The viewport shows around the page or when there is none, so both get the colour. Without
    // automatic filling a plain widget would not paint its Window colour.
    for (QWidget* surface : {static_cast<QWidget*>(viewport()), widget()}) {
        if (!surface)
            continue;
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, Theme::sidebar().resolve());
        surface->setPalette(palette);
        surface->setAutoFillBackground(true);
    }
}

} // namespace tarnwick
