#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The storyboard's contact sheet: every still in a grid under a title, each
// with its number, time code and caption, the black bars of a letterboxed
// film cut away. Drawn with QPainter on a QImage; any thread.
namespace tarnwick::Storyboard {

// What the sheet keeps of one still: a copy at most twice the widest tile
// (960 px) and the grey copy its picture area is found on, beside the
// still's own size and the moment it was asked for.
struct SheetStill {
    double time = 0;
    QSize size;
    QImage picture;
    QImage grey;
};

// The copy of a still the sheet keeps.
SheetStill sheetStill(double time, const QImage& still);

// The widest tile, pixels.
inline constexpr int kWidestTile = 480;

// The layout of a sheet of `count` stills.
struct SheetLayout {
    int columns = 0;
    int tileWidth = 0;
    int rows = 0;
};
SheetLayout sheetLayout(int count, int tileWidth, bool autoTile);

// The sheet; a null image without stills. `tileWidth` counts only without
// `autoTile`, which chooses by the number of stills.
QImage sheet(const QList<SheetStill>& stills, const QString& title, const QStringList& captions, int tileWidth,
             bool autoTile);

} // namespace tarnwick::Storyboard
