#pragma once

#include "media/compress/CompressSheetModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace tarnwick {

class ThemeText;

// The "OUTPUT" card of the compress deck's video group: the first video's
// planned pixel size, whether that is smaller than the source, its bit rate
// before and after with the quality verdict beside a dot, and for several
// videos which one is shown. Padded 12 on a rounded rectangle
// (Theme::radius of 14 compact, 18 otherwise) of the text colour at 7 %.
// Main thread.
class CompressVideoOutputCard : public QWidget {
    Q_OBJECT
public:
    explicit CompressVideoOutputCard(QWidget* parent = nullptr);

    // "Good quality", or the fair or poor label (any other word); localised.
    static QString qualityWord(const QString& word);
    // The dot's colour: text for "good", warning for "fair", else danger.
    static QColor dotColor(const QString& word);
    // The plan changes the pixel size.
    static bool reduced(const CompressSheet::VideoPlanLine& line);
    // "8.0 → 2.5 Mbit/s", or "2.5 Mbit/s" without a known source rate;
    // with a point whatever the locale.
    static QString bitrateText(const CompressSheet::VideoPlanLine& line);
    // "Reduced from 3840 × 2160" or "Same size as the original", as written.
    static QString sizeNote(const CompressSheet::VideoPlanLine& line);
    // "Shown for a.mov. Each of the 3 files gets its own." for two videos
    // or more; empty otherwise. Localised.
    static QString manyFilesLine(const QList<QUrl>& files);

    void follow(const CompressSheet::VideoPlanLine& line, const QList<QUrl>& files);

    ThemeText& sizeText() const { return *size_; }
    ThemeText& sizeNoteText() const { return *note_; }
    ThemeText& bitrate() const { return *bitrate_; }
    ThemeText& quality() const { return *quality_; }
    ThemeText& manyFiles() const { return *many_; }
    QColor dot() const { return dot_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* size_;
    ThemeText* note_;
    ThemeText* bitrate_;
    QWidget* dotView_;
    ThemeText* quality_;
    ThemeText* many_;
    QColor dot_;
};

} // namespace tarnwick
