#pragma once

#include "media/compressor/CompressGroup.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <tuple>

class QVBoxLayout;

namespace tarnwick {

class CompressSheetModel;
class CompressVideoOutputCard;
class DeckOptionCard;
class DeckSwitchRow;
class PillSwitch;
class ThemeText;

// The compress deck's options of the selected group, top to bottom:
// pictures get "REDUCE BY" with Compression and Resolution, Lock
// resolution and, while pictures are compressed and one of them is
// lossless, "Save opaque PNG / TIFF as JPEG"; videos get "CODEC" with its
// pill, Lock resolution and the output card of the first video once it is
// probed, else the sheet's video line; PDFs "REDUCE BY" with Keep text and
// Pages as images, and Lock resolution; Office packages Lock resolution
// only. The switches and the pill are disabled while the job runs; the
// cards stay clickable and the sheet ignores them then. Main thread.
class CompressOptionsSection : public QWidget {
    Q_OBJECT
public:
    explicit CompressOptionsSection(CompressSheetModel& sheet, QWidget* parent = nullptr);

    // At least one file of the group is png, tif, tiff or bmp (any case).
    static bool hasLosslessPictures(const QList<QUrl>& files);

    void follow();

    // What shows now; null where the group has none.
    DeckOptionCard* firstCard() const { return first_; }
    DeckOptionCard* secondCard() const { return second_; }
    DeckSwitchRow* lockRow() const { return lock_; }
    DeckSwitchRow* jpegRow() const { return jpeg_; }
    PillSwitch* codecPill() const { return codec_; }
    CompressVideoOutputCard* videoCard() const { return video_; }
    ThemeText* videoLine() const { return videoLine_; }

private:
    using Shape = std::tuple<CompressSheet::Group, bool, bool, bool, QList<QUrl>>;
    Shape shape() const;
    void rebuild();

    CompressSheetModel& sheet_;
    QVBoxLayout* column_;
    std::optional<Shape> built_;
    DeckOptionCard* first_ = nullptr;
    DeckOptionCard* second_ = nullptr;
    DeckSwitchRow* lock_ = nullptr;
    DeckSwitchRow* jpeg_ = nullptr;
    PillSwitch* codec_ = nullptr;
    CompressVideoOutputCard* video_ = nullptr;
    ThemeText* videoLine_ = nullptr;
};

} // namespace tarnwick
