#include "platform/text/KeyHints.h"

namespace tarnwick {

QKeySequence keySequence(Shortcut shortcut)
{
    switch (shortcut) {
    case Shortcut::viewList: return QKeySequence(Qt::META | Qt::CTRL | Qt::Key_1);
    case Shortcut::viewIcons: return QKeySequence(Qt::META | Qt::CTRL | Qt::Key_2);
    case Shortcut::viewImages: return QKeySequence(Qt::META | Qt::CTRL | Qt::Key_3);
    case Shortcut::viewVideo: return QKeySequence(Qt::META | Qt::CTRL | Qt::Key_4);
    case Shortcut::viewSlides: return QKeySequence(Qt::META | Qt::CTRL | Qt::Key_5);
    case Shortcut::toggleSidebar: return QKeySequence(Qt::META | Qt::CTRL | Qt::Key_S);
    case Shortcut::back: return QKeySequence(Qt::CTRL | Qt::Key_BracketLeft);
    case Shortcut::forward: return QKeySequence(Qt::CTRL | Qt::Key_BracketRight);
    case Shortcut::enclosingFolder: return QKeySequence(Qt::CTRL | Qt::Key_Up);
    case Shortcut::newFolder: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N);
    case Shortcut::moveToTrash: return QKeySequence(Qt::CTRL | Qt::Key_Backspace);
    case Shortcut::filterFolder: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case Shortcut::newTab: return QKeySequence(Qt::CTRL | Qt::Key_T);
    case Shortcut::lockTab: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_L);
    case Shortcut::lockTabAllowingChanges: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_L);
    case Shortcut::returnToLockedFolder: return QKeySequence(Qt::CTRL | Qt::Key_W);
    case Shortcut::open: return QKeySequence(Qt::CTRL | Qt::Key_O);
    case Shortcut::quickLook: return QKeySequence(Qt::CTRL | Qt::Key_Y);
    case Shortcut::openInNewTab: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_O);
    case Shortcut::showInEnclosingFolder: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_R);
    case Shortcut::openInTerminal: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_T);
    case Shortcut::editComment: return QKeySequence(Qt::CTRL | Qt::Key_K);
    case Shortcut::rename: return QKeySequence(Qt::CTRL | Qt::Key_R);
    case Shortcut::duplicate: return QKeySequence(Qt::CTRL | Qt::Key_D);
    case Shortcut::extractHere: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_E);
    case Shortcut::deleteImmediately: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Backspace);
    case Shortcut::editFile: return QKeySequence(Qt::Key_F4);
    case Shortcut::copyToOtherPane: return QKeySequence(Qt::Key_F5);
    case Shortcut::moveToOtherPane: return QKeySequence(Qt::Key_F6);
    }
    Q_UNREACHABLE();
}

QString keyHint(Shortcut shortcut) { return keySequence(shortcut).toString(QKeySequence::NativeText); }

} // namespace tarnwick
