#pragma once

#include "ui/preview/QuickLookPreview.h"

#include <QList>
#include <QUrl>
#include <QWidget>

namespace tarnwick {

class ThemeText;

// The floating window of the Quick Look panel: a header with the shown
// file's name and, for two or more items, "2 / 5", over the file's preview.
// A tool window (above its parent window), on the theme's pane colour. Its
// keys go to QuickLook::handleKey; those without Control, Alt or Meta are
// taken before any shortcut of the window below would fire on them.
class QuickLookPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{720, 560};

    explicit QuickLookPanel(QWidget* parent = nullptr);

    // Shows the item at `index` of `urls`; a new URL is read, the same one
    // is kept unless `read` asks to read it anew.
    void showItem(const QList<QUrl>& urls, qsizetype index,
                  QuickLookPreview::Read read = QuickLookPreview::Read::whenNew);

    QuickLookPreview* preview() const { return preview_; }
    QString title() const;
    // Empty for fewer than two items.
    QString counter() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void restyle();

    ThemeText* title_;
    ThemeText* counter_;
    QuickLookPreview* preview_;
};

} // namespace tarnwick
