#pragma once

#include "media/compressor/VideoCodec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarnwick {

class CompressSheetModel;
class DeckOptionCard;
class DeckSwitchRow;
class PillSwitch;

// The controls of the compress deck that choose how the group is reduced:
// the picture and PDF method cards, the Lock resolution row and the codec
// pill. Each reads the sheet when made and writes it back through the
// sheet's setters, which change nothing while the job runs. Under Lock
// resolution the first card of each pair shows as chosen and the second as
// unavailable, whatever method is stored. Main thread.
namespace CompressMethodControls {

DeckOptionCard* compressionCard(CompressSheetModel& sheet);
DeckOptionCard* resolutionCard(CompressSheetModel& sheet);
DeckOptionCard* keepTextCard(CompressSheetModel& sheet);
DeckOptionCard* pagesAsImagesCard(CompressSheetModel& sheet);
// Whether each card of a pair shows as chosen now.
bool compressionChosen(const CompressSheetModel& sheet);
bool resolutionChosen(const CompressSheetModel& sheet);
bool keepTextChosen(const CompressSheetModel& sheet);
bool pagesAsImagesChosen(const CompressSheetModel& sheet);

// The "Lock resolution" row with the group's note; turning it on also sets
// the picture method to compression and the PDF method to keep text.
DeckSwitchRow* lockResolutionRow(CompressSheetModel& sheet);
void setLockResolution(CompressSheetModel& sheet, bool on);

// The note under the JPEG switch: naming the one file's extension, else
// the general sentence.
QString jpegNote(const QList<QUrl>& files);

// "H.264 · plays everywhere", "HEVC · smaller", as written.
QStringList codecTitles();
int codecIndex(Compressor::VideoCodec codec);
// The pill over codecTitles, showing the sheet's codec and setting it.
PillSwitch* codecPill(CompressSheetModel& sheet);

} // namespace CompressMethodControls
} // namespace tarnwick
