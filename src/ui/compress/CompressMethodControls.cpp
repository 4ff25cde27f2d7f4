/*
 * Builds the deck's method cards, lock row and codec pill, and decides which card of a pair shows
 * as chosen. Data goes both ways through the sheet: a control is made from its present values, and
 * a click calls a setter on it. The controls keep a reference to the sheet, so it has to outlive
 * them. What a card says about the lock is fixed when it is made, so a change of the lock needs
 * new cards, while the chosen mark can be refreshed with the four predicates.
 */
#include "ui/compress/CompressMethodControls.h"

#include "core/files/FolderPaths.h"
#include "media/compress/CompressSheetModel.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/PillSwitch.h"

using namespace Qt::StringLiterals;

namespace tarnwick::CompressMethodControls {
namespace {

using Compressor::ImageMethod;
using Compressor::PDFMethod;

const QString kLockedLine = u"Off while resolution is locked"_s;

} // namespace

// The lock wins over the stored method. With resolution stored and the lock on, this gives true
// and resolutionChosen gives false, so the pair shows one choice.
bool compressionChosen(const CompressSheetModel& sheet)
{
    return sheet.lockResolution() || sheet.imageMethod() == ImageMethod::compression;
}

bool resolutionChosen(const CompressSheetModel& sheet)
{
    return !sheet.lockResolution() && sheet.imageMethod() == ImageMethod::resolution;
}

bool keepTextChosen(const CompressSheetModel& sheet)
{
    return sheet.lockResolution() || sheet.pdfMethod() == PDFMethod::keepText;
}

bool pagesAsImagesChosen(const CompressSheetModel& sheet)
{
    return !sheet.lockResolution() && sheet.pdfMethod() == PDFMethod::pagesAsImages;
}

DeckOptionCard* compressionCard(CompressSheetModel& sheet)
{
    return new DeckOptionCard(u"slider.horizontal.3"_s, pseudoMarked(localized(u"Compression"_s)),
                              {pseudoMarked(localized(u"Same dimensions"_s)),
                               pseudoMarked(localized(u"Lower image quality"_s))},
                              compressionChosen(sheet), false, false,
                              [&sheet] { sheet.setImageMethod(ImageMethod::compression); });
}

DeckOptionCard* resolutionCard(CompressSheetModel& sheet)
{
    // Read once, so that the second line, the unavailable state and the tooltip agree with one
    // another.
    const bool locked = sheet.lockResolution();
    auto* card = new DeckOptionCard(
        u"viewfinder"_s, u"Resolution"_s,
        {pseudoMarked(localized(u"Fewer pixels"_s)),
         pseudoMarked(localized(locked ? kLockedLine : u"Smaller dimensions"_s))},
        resolutionChosen(sheet), false, locked, [&sheet] { sheet.setImageMethod(ImageMethod::resolution); });
    card->setToolTip(locked ? localized(u"Turn off Lock resolution to scale pictures down."_s) : QString());
    return card;
}

DeckOptionCard* keepTextCard(CompressSheetModel& sheet)
{
    return new DeckOptionCard(u"textformat"_s, u"Keep text"_s, {u"Text and vectors kept"_s, u"Only pictures shrink"_s},
                              keepTextChosen(sheet), false, false,
                              [&sheet] { sheet.setPdfMethod(PDFMethod::keepText); });
}

DeckOptionCard* pagesAsImagesCard(CompressSheetModel& sheet)
{
    const bool locked = sheet.lockResolution();
    auto* card = new DeckOptionCard(u"photo.on.rectangle"_s, u"Pages as images"_s,
                                    {u"For previews and e-mail"_s, locked ? kLockedLine : u"Text can’t be selected"_s},
                                    pagesAsImagesChosen(sheet), false, locked,
                                    [&sheet] { sheet.setPdfMethod(PDFMethod::pagesAsImages); });
    card->setToolTip(locked ? localized(u"Turn off Lock resolution to save pages as images."_s) : QString());
    return card;
}

// The row's switch comes through here rather than going straight to the sheet's setter, so that
// the methods follow the lock.
void setLockResolution(CompressSheetModel& sheet, bool on)
{
    // Leaving before the first setter keeps the lock and the two methods from changing while the
    // job reads as running.
    if (sheet.job().running())
        return;
    sheet.setLockResolution(on);
    // Turning the lock off restores no earlier method. If resolution was chosen before the lock
    // went on, compression is the stored method afterwards.
    if (!on)
        return;
    sheet.setImageMethod(ImageMethod::compression);
    sheet.setPdfMethod(PDFMethod::keepText);
}

DeckSwitchRow* lockResolutionRow(CompressSheetModel& sheet)
{
    return new DeckSwitchRow(u"Lock resolution"_s, sheet.lockNote(),
                             {[&sheet] { return sheet.lockResolution(); },
                              [&sheet](bool on) { setLockResolution(sheet, on); }});
}

QString jpegNote(const QList<QUrl>& files)
{
    // An empty list takes the general sentence too, so first() is reached with exactly one file.
    if (files.size() == 1)
        return u"Allows this "_s + pathExtension(lastPathComponent(files.first())).toUpper() +
               u" to shrink by lowering JPEG quality. Transparent images stay in their original format."_s;
    return u"Lets PNG, TIFF and BMP files shrink by lowering JPEG quality. Transparent images stay in their "
           u"original format."_s;
}

QStringList codecTitles()
{
    // A title's position is its codec's index in allVideoCodecs. Both lists have to keep the same
    // order, or a pick would set a different codec from the one named.
    return {u"H.264 · plays everywhere"_s, u"HEVC · smaller"_s};
}

int codecIndex(Compressor::VideoCodec codec)
{
    // indexOf gives -1 for a codec missing from the list; the first title is shown then.
    const qsizetype index = Compressor::allVideoCodecs().indexOf(codec);
    return index < 0 ? 0 : int(index);
}

PillSwitch* codecPill(CompressSheetModel& sheet)
{
    auto* pill = new PillSwitch(codecTitles(), PillSwitch::Style::light);
    // Set before the connection is made, so the first selection cannot reach the handler and write
    // to the sheet.
    pill->setSelection(codecIndex(sheet.codec()));
    // The pill is also the context object, so the connection ends when the pill is destroyed.
    QObject::connect(pill, &PillSwitch::picked, pill, [&sheet, pill](int index) {
        const QList<Compressor::VideoCodec>& codecs = Compressor::allVideoCodecs();
        // An index outside the list falls back to H.264.
        sheet.setCodec(codecs.value(index, Compressor::VideoCodec::h264));
        // A pick the sheet refused shows the sheet's codec again.
        pill->setSelection(codecIndex(sheet.codec()));
    });
    return pill;
}

} // namespace tarnwick::CompressMethodControls
