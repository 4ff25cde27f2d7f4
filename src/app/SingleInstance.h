#pragma once

#include <QByteArrayList>
#include <QObject>

namespace tarnwick {

// One program per user session, as the desktop's file managers run. The
// first start owns the session-bus name "org.tarnwick.Tarnwick"; a later
// start hands the folders it was given to that program and ends, before it
// reads or writes any setting, so two programs never save over each other.
//
// Contract:
// - Main thread; one object per process, made before the settings are read.
// - Without a session bus, or when the owner of the name does not answer,
//   the start runs on its own (and says why on the log).
// - Folders are absolute paths as bytes, so that no name is lost on the way.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarnwick.Tarnwick")
public:
    enum class Start {
        first,      // this program owns the name; others hand it their folders
        handedOver, // the running program took the folders: this one ends
        alone,      // no coordination was possible; this program runs
    };

    explicit SingleInstance(QObject* parent = nullptr);

    // Claims the name, or hands `folders` to the program that holds it.
    Start start(const QByteArrayList& folders);

public Q_SLOTS:
    // What a later start calls over the bus.
    Q_SCRIPTABLE void Open(const QByteArrayList& folders);

Q_SIGNALS:
    // A later start asked this program to open the folders and come forward.
    void openRequested(const QByteArrayList& folders);
};

} // namespace tarnwick
