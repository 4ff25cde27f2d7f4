#pragma once

#include "media/download/DownloadSheetModel.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

namespace tarnwick {

class DeckSecondaryButton;
class FlowLayout;
class GlyphImage;
class SheetButton;
class ThemeText;

// The pieces both forms of the download video sheet show. Texts are
// localised by the sheet's model or here; colours are the theme's, asked
// again on every theme change. Main thread.
namespace DownloadVideoParts {

// The site line under the deck's link field as rich text, in the colours
// of the current appearance: the dim pieces in the dim text colour, the
// detected site in the text colour, a plain separator without a colour.
QString siteLineText(const QList<DownloadSheet::SitePiece>& pieces);

// The style's corner for fields, boxes and chips: 10, 4 or 6.
double styleCorner();

// The dim text colour of the current appearance.
QColor dimInk();

// The items one above the other, `spacing` apart, without margins.
QWidget* column(int spacing, std::initializer_list<QWidget*> items);

} // namespace DownloadVideoParts

// A button drawn as its content alone (texts and symbols laid out inside
// it), optionally on a rounded plate: the setup card's "Set up", "Don’t
// use" and the path button. The content takes no clicks of its own.
class DownloadPlainButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Plate {
        std::function<QColor()> fill;
        std::function<double()> corner;
        QMargins padding;
    };

    DownloadPlainButton(QWidget* content, std::optional<Plate> plate, std::function<void()> action,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<Plate> plate_;
};

// "In Terminal:", the install command in a monospaced box cut in the middle,
// and "Copy": in one row where they fit, else in a column. The setup card's
// row is spaced 8 (a column 6), the compact panel's 6 (4).
class DownloadTerminalRow : public QWidget {
    Q_OBJECT
public:
    DownloadTerminalRow(const QString& command, bool card, std::function<void()> copy, QWidget* parent = nullptr);

    ThemeText& command() const { return *command_; }
    SheetButton& copyButton() const { return *copy_; }
    bool inRow() const;

private:
    ThemeText* command_;
    SheetButton* copy_;
};

// A symbol and a text beside it that wraps onto as many lines as it needs,
// both in one ink: the failure, the note and the saved line.
class DownloadMessageRow : public QWidget {
    Q_OBJECT
public:
    DownloadMessageRow(const QString& symbol, double size, std::function<QColor()> ink, QWidget* parent = nullptr);

    ThemeText& text() const { return *text_; }
    void setText(const QString& text);

private:
    ThemeText* text_;
};

// Under a failure that wants a sign-in: one deck button "Use my sign-in
// from <browser>" for each offered browser, in a row where they fit, else
// wrapped; and the hint on who reads the sign-ins.
class DownloadSignInOffer : public QWidget {
    Q_OBJECT
public:
    using Use = std::function<void(const VideoDownload::SignInBrowser&)>;

    explicit DownloadSignInOffer(Use use, QWidget* parent = nullptr);

    // Shows these browsers' buttons; the offer is hidden without any.
    void offer(const QList<VideoDownload::SignInBrowser>& browsers);
    const QList<DeckSecondaryButton*>& buttons() const { return buttons_; }
    ThemeText& hint() const { return *hint_; }

private:
    Use use_;
    QList<VideoDownload::SignInBrowser> offered_;
    QWidget* row_;
    FlowLayout* flow_;
    QList<DeckSecondaryButton*> buttons_;
    ThemeText* hint_;
};

// The compact form's "From" row: one chip per site, the detected one
// highlighted, then "and more", laid out as words in lines.
class DownloadSiteChips : public QWidget {
    Q_OBJECT
public:
    explicit DownloadSiteChips(QWidget* parent = nullptr);

    void show(const QList<DownloadSheet::SiteChip>& chips);
    const QList<DownloadSheet::SiteChip>& chips() const { return chips_; }
    QList<ThemeText*> chipTexts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QList<DownloadSheet::SiteChip> chips_;
    FlowLayout* flow_;
};

} // namespace tarnwick
