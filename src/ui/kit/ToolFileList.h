#pragma once

#include "ui/kit/ToolFileButton.h"

#include <QWidget>

namespace tarnwick {

class ThemedMenu;

// A tool's input files: the full list the tool draws, or, where the tool
// is narrow (FormNarrowKey), the compact ToolFileButton at its natural
// size at the leading edge. Follows the flag as it changes and when
// placed under another container. Takes the full list. Main thread.
class ToolFileList : public QWidget {
    Q_OBJECT
public:
    ToolFileList(QList<QUrl> urls, ToolFileButton::Detail detail, QWidget* full, QWidget* parent = nullptr);
    ToolFileList(QList<QUrl> urls, ToolFileButton::Detail detail, QWidget* full, ThemedMenu& menu,
                 QWidget* parent = nullptr);

    QWidget* full() const { return full_; }
    ToolFileButton& button() const { return *button_; }
    bool isNarrow() const { return narrow_; }
    void setUrls(QList<QUrl> urls);

private:
    void relayout();

    QWidget* full_;
    ToolFileButton* button_;
    bool narrow_ = false;
};

} // namespace tarnwick
