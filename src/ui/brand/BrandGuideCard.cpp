#include "ui/brand/BrandGuideCard.h"

#include "checks/brand/LogoColours.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandCardSection.h"
#include "ui/brand/BrandColourFlow.h"
#include "ui/brand/BrandColourGroups.h"
#include "ui/brand/BrandColourLists.h"
#include "ui/brand/BrandColourSwatches.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuideCardTexts.h"
#include "ui/brand/BrandFontsSection.h"
#include "ui/brand/BrandLayoutLines.h"
#include "ui/brand/BrandLayoutSection.h"
#include "ui/brand/BrandLegalSection.h"
#include "ui/brand/BrandLogoFilesSection.h"
#include "ui/brand/BrandNotesText.h"
#include "ui/brand/BrandReadingLine.h"
#include "ui/brand/BrandRulesSection.h"
#include "ui/brand/BrandTypographySection.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

ThemeText* dimText()
{
    auto* text = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                                .wraps = true});
    // Model and document names are shown as written, never as markup.
    text->setTextFormat(Qt::PlainText);
    return text;
}

} // namespace

BrandGuideCard::BrandGuideCard(BrandGuardianState& state, QWidget* parent) : QScrollArea(parent), state_(state)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The edge is drawn inside the card's bounds, and the column and its
    // scroll bar lie within the edge.
    setContentsMargins(1, 1, 1, 1);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    // Placed before it is filled: each section then joins the card's tree
    // once, instead of the whole column being moved into the scroll area
    // after it was built, its fonts and colours settled again on the way.
    setWidget(content);
    // The scroll area fills what it holds; the card's plate shows through.
    content->setAutoFillBackground(false);

    nameField_ = new SheetTextField(localized(u"Brand name"_s), false);
    connect(nameField_, &QLineEdit::textEdited, this, &BrandGuideCard::takeName);
    column_->addWidget(nameField_);
    readingNote_ = dimText();
    column_->addWidget(readingNote_);
    readingLine_ = new BrandReadingLine;
    column_->addWidget(readingLine_);
    // The sheet shows the notice once, under its header and above the page
    // switch; the same sentence again a few lines lower would read as a
    // second fault.
    emptyHint_ = dimText();
    emptyHint_->setText(
        localized(u"Drop the brand guide here — one PDF or several parts (colour, typography, logo). Logo images too."_s));
    column_->addWidget(emptyHint_);

    colourLists_ = new BrandColourLists(state_);
    column_->addWidget(colourLists_);
    colours_ = section(u"Colours"_s, swatches_ = new BrandColourSwatches(state_));
    secondary_ = section(u"Secondary colours"_s, secondaryFlow_ = new BrandColourFlow);

    typography_ = section(u"Typography"_s, typefaces_ = new BrandTypographySection(state_));
    fonts_ = section(u"Fonts"_s, fontList_ = new BrandFontsSection(state_));
    logoAndLayout_ = section(u"Logo and layout"_s, layoutLines_ = new BrandLayoutSection(state_));
    logoVariants_ = section(u"Logo variants"_s, logoFiles_ = new BrandLogoFilesSection(state_));
    // The rules draw their own caption, which counts them.
    rules_ = new BrandRulesSection(state_);
    column_->addWidget(rules_);
    legalText_ = section(u"Mandatory legal text"_s, legalLines_ = new BrandLegalSection(state_));
    logoColours_ = section(u"Logo colours · repeated on the guide pages"_s, logoColourFlow_ = new BrandColourFlow);
    notes_ = section(u"Notes"_s, notesText_ = new BrandNotesText(state_));
    column_->addStretch(1);

    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::editingChanged,
                              &BrandGuardianState::analyzingChanged})
        connect(&state_, signal, this, &BrandGuideCard::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    follow();
}

double BrandGuideCard::cornerRadius()
{
    if (Theme::isInstrument())
        return 10;
    return Theme::isTeenage() ? 4 : 6;
}

QColor BrandGuideCard::plateFill()
{
    return (Theme::resolved().glass ? Theme::glassFill() : Theme::elevated()).resolve();
}

BrandCardSection* BrandGuideCard::section(const QString& heading, QWidget* content)
{
    auto* made = new BrandCardSection(heading);
    made->addRow(content);
    column_->addWidget(made);
    return made;
}

void BrandGuideCard::takeName(const QString& typed)
{
    BrandGuide edited = state_.guide();
    edited.name = typed;
    // Refused while a reading runs: the field shows the name the guide
    // keeps.
    if (!state_.editGuide(edited))
        nameField_->setText(state_.guide().name);
}

void BrandGuideCard::follow()
{
    const BrandGuide& guide = state_.guide();
    const bool editing = state_.editing();
    const bool reading = state_.analyzing().has_value();
    const int spacing = editing ? kEditSpacing : kViewSpacing;
    const int padding = editing ? kEditPadding : kViewPadding;
    column_->setSpacing(spacing);
    column_->setContentsMargins(padding, padding, padding, padding);

    nameField_->setVisible(editing);
    // Only a changed name is put back: typing keeps its cursor.
    if (nameField_->text() != guide.name)
        nameField_->setText(guide.name);
    readingNote_->setVisible(!editing && guide.analysis);
    if (guide.analysis) {
        readingNote_->setText(BrandGuideCardTexts::readingNote(*guide.analysis));
        readingNote_->setToolTip(BrandGuideCardTexts::readingNoteToolTip(*guide.analysis));
    }
    readingLine_->setVisible(reading);
    readingLine_->setText(state_.analyzing().value_or(QString()));
    emptyHint_->setVisible(!state_.canCheck() && !reading);

    const bool byRole = BrandColourGroups::hasColorRoles(guide) && !editing;
    colourLists_->setVisible(byRole);
    colours_->setVisible(!byRole);
    if (byRole) {
        colourLists_->follow();
    } else {
        colours_->setCaption(BrandGuideCardTexts::coloursCaption(editing, guide.colorTolerance));
        swatches_->follow();
    }
    const QList<BrandGuide::Color> secondary = guide.colorsWithRole(u"secondary"_s);
    secondary_->setVisible(editing && !secondary.isEmpty());
    if (editing)
        secondaryFlow_->setColours(secondary, false,
                                   [&state = state_](const BrandGuide::Color& colour) { state.removeColor(colour); });

    const bool typefaces = guide.typography && !guide.typography->isEmpty() && !editing;
    typography_->setVisible(typefaces);
    fonts_->setVisible(!typefaces);
    const std::optional<QStringList> lines = BrandCardPieces::layoutLines(guide);
    logoAndLayout_->setVisible(lines && !lines->isEmpty());
    logoVariants_->setVisible(editing || !guide.logoFiles.isEmpty() || guide.minLogoWidthPx);
    rules_->setVisible(guide.rules && !guide.rules->isEmpty());
    legalText_->setVisible(editing || !guide.legalText.isEmpty());
    logoColours_->setVisible(!guide.markColors.isEmpty());
    logoColourFlow_->setColours(BrandCheck::logoColors(guide), false);
    notes_->setVisible(!guide.notes.isEmpty());
}

bool BrandGuideCard::event(QEvent* event)
{
    // The scroll area's own paint (not its viewport's): the plate lies
    // under the column and its scroll bar alike.
    if (event->type() != QEvent::Paint)
        return QScrollArea::event(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius();
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(plate, plateFill());
    // The edge in the controls' outline ink rather than the bare stroke:
    // the stroke of several palettes is too faint against the sheet's
    // ground to show where the card ends.
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    return true;
}

} // namespace tarnwick
