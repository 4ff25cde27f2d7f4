#pragma once

#include <QList>
#include <QString>

namespace tarnwick {

// The keyboard shortcuts the Shortcuts page lists, for reference: five
// groups of an action and its keys. Group titles and actions are localized
// when the table is built; the keys are written with the Linux key names
// (Ctrl, Alt, Shift, Meta), taken from the key table the menus bind
// (KeyHints) where a command of its own has them, and read the same in
// every language. The table binds no key.
struct ShortcutTable {
    struct Shortcut {
        QString keys;
        QString action;
    };
    struct Group {
        QString title;
        QList<Shortcut> shortcuts;
    };

    QList<Group> groups;

    // A table in the language of this moment.
    static ShortcutTable build();
    // The program's table: built the first time it is asked for, in the
    // language of that moment, and kept until the program ends. Any thread.
    static const ShortcutTable& shared();
};

} // namespace tarnwick
