#pragma once

#include "ui/kit/SmallSwitch.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tarnwick {

// The header row of a disclosure: a small triangle pointing right when
// closed and down when open, then the title in content font 13 with the
// theme's tracking, all in `Theme.textDim`, or a label of the caller's
// beside the triangle instead of the title; its whole rectangle takes
// clicks, the label's included. Main thread.
class DisclosureHeader : public QAbstractButton {
    Q_OBJECT
public:
    explicit DisclosureHeader(const QString& title, QWidget* parent = nullptr);
    // The header takes the label; it draws itself, clicks go through it.
    explicit DisclosureHeader(QWidget* label, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return open_; }
    QFont titleFont() const;

    // The caller's label, or null for a header of a title.
    QWidget* label() const { return label_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_ = false;
    QWidget* label_ = nullptr;
};

// A section whose body folds away under a triangle header: a column,
// spacing 9, of the header and, only while the bound flag is on, the body.
// The body is built by the caller's builder when the section opens and
// destroyed when it closes, so a closed section holds none of it. A click
// on the header writes the opposite flag to the binding. The title is
// localised. Main thread.
class Disclosure : public QWidget {
    Q_OBJECT
public:
    using Body = std::function<QWidget*()>;

    Disclosure(const QString& title, SmallSwitch::Binding open, Body body, QWidget* parent = nullptr);
    // With the caller's label in the header instead of a title; the label
    // is shown as given.
    Disclosure(QWidget* label, SmallSwitch::Binding open, Body body, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    bool isOpen() const { return shown_; }
    // The body while open, else null.
    QWidget* body() const { return body_; }
    DisclosureHeader& header() const { return *header_; }
    // Builds or drops the body to match the binding, after the caller
    // changed the bound flag itself.
    void refresh();

Q_SIGNALS:
    void toggled(bool open);

private:
    Disclosure(DisclosureHeader* header, SmallSwitch::Binding open, Body body, QWidget* parent);

    SmallSwitch::Binding open_;
    Body build_;
    QVBoxLayout* column_;
    DisclosureHeader* header_;
    QWidget* body_ = nullptr;
    bool shown_ = false;
};

} // namespace tarnwick
