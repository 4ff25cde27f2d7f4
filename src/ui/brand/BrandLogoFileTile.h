#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace tarnwick {

class BrandGuardianState;
class ThemeText;
class ThumbView;

// One logo file of the guide as a tile of the card: its thumbnail fitted
// into 64 × 40 points keeping its shape, on white at 90 % in a rounded
// rectangle of radius 4 (Theme::radius) with the controls' outline, over
// its name without the extension (content font 11 with the theme's letter
// spacing, one line 80 points wide, centred, shrinking to 85 % before it
// is cut at its end), 2 points apart. A right click opens a themed menu
// whose one entry "Remove" takes the file's name out of the guide
// (BrandGuardianState::removeLogo), editor open or not.
//
// The file is never read on the main thread: it is looked at on the work
// pool and its picture made by the thumbnail cache; until the picture
// arrives, and for good when the file is missing or no picture (a name
// that is no UTF-8 is kept under its readable form, so no file of that
// name is found), the plate stays empty under the name. Main thread; the
// state outlives it.
class BrandLogoFileTile : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThumbWidth = 64;
    static constexpr double kThumbHeight = 40;
    static constexpr double kPlateRadius = 4;
    static constexpr double kPlateOpacity = 0.9;
    static constexpr int kNameWidth = 80;
    static constexpr int kSpacing = 2;
    static constexpr double kLeastNameScale = 0.85;

    // `name` is the entry of the guide's logo files, `url` where the store
    // keeps it.
    BrandLogoFileTile(BrandGuardianState& state, QString name, QUrl url, QWidget* parent = nullptr);

    const QString& fileName() const { return name_; }
    const QUrl& url() const { return url_; }
    ThemeText& title() const { return *title_; }
    // The picture drawn on the plate; null while there is none.
    QImage picture() const;
    // Whether the thumbnail cache answered, with a picture or with none.
    bool pictureAnswered() const { return answered_; }
    // Where the picture is drawn, in the tile's coordinates; the plate's
    // rectangle while there is none.
    QRectF pictureRect() const;
    QRectF plateRect() const;

Q_SIGNALS:
    // The file was looked at, or its picture answered.
    void pictureChanged();

private:
    BrandGuardianState& state_;
    QString name_;
    QUrl url_;
    QWidget* plate_;
    ThumbView* thumb_;
    ThemeText* title_;
    bool answered_ = false;
};

} // namespace tarnwick
