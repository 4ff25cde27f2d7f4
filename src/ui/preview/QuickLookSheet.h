#pragma once

#include "core/files/FileItem.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class QuickLookPreview;
class TextPreviewView;
class TabModel;
class ThemeText;

// The in-window preview: a 760 × 620 sheet that shows the active tab's
// selected files one at a time (every file of the tab when nothing is
// selected), with a counter, previous and next for two or more, and Close.
//
// Contract:
// - The list is read anew at every change of the tab's selection or
//   listing; `index` starts at 0 and moves only by previous (down to 0)
//   and next (up to the count − 1, so −1 for an empty list). The current
//   file is the one at `index`, the first when `index` lies outside, none
//   for an empty list, whose title reads "—". The file is read again when
//   the listing gives it a new modification date. A file the text preview
//   can show (TextEditorModel::canPreview) is shown in a TextPreviewView
//   instead, one per path, told of new modification dates; while its
//   editor has the focus, Space and the arrows are the editor's.
// - Space closes the sheet, the left arrow is previous, the right arrow
//   next; Close and Ctrl+Escape close it too (SheetDismissKey).
// Main thread.
class QuickLookSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{760, 620};

    explicit QuickLookSheet(AppState& app, QWidget* parent = nullptr);

    QList<QUrl> urls() const;
    std::optional<QUrl> current() const;
    qsizetype index() const { return index_; }
    void previous();
    void next();

    QString title() const;
    // Empty and hidden for fewer than two files.
    QString counter() const;
    QAbstractButton& previousButton() const { return *previous_; }
    QAbstractButton& nextButton() const { return *next_; }
    QAbstractButton& closeButton() const { return *close_; }
    QuickLookPreview& preview() const { return *preview_; }
    // The text preview of the current file; none when it is not text.
    TextPreviewView* textPreview() const { return text_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TabModel* tab() const;
    QList<FileItem> items() const;
    std::optional<FileItem> currentItem() const;
    void watchTab();
    void refresh();
    void dismiss();

    AppState& app_;
    qsizetype index_ = 0;
    QDateTime shownModified_;
    QPointer<TabModel> watched_;
    QList<QMetaObject::Connection> watch_;
    ThemeText* title_;
    ThemeText* counter_;
    QAbstractButton* previous_;
    QAbstractButton* next_;
    QAbstractButton* close_;
    QuickLookPreview* preview_;
    TextPreviewView* text_ = nullptr;
    QVBoxLayout* column_;
};

} // namespace tarnwick
