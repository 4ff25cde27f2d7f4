/*
 * Turns a command into the keys that trigger it and into the text that tells a user about them.
 * keySequence holds the main combination of every command; keySequences puts that one first and
 * adds a second for some commands; keyHint and withKeyHint build display text from the main one
 * alone. Hints and bindings go back to the same switch, so a key changed there changes in both.
 * The functions keep no state of their own, and no order of calls matters.
 */
#include "platform/text/KeyHints.h"

#include "platform/text/Localization.h"

namespace tarnwick {

// Each value is one key press with its modifiers held, not a series of strokes: Qt's | joins the
// parts into a single combination, so CTRL with Key_1 becomes "Ctrl+1". A new or changed key has
// to be checked against this table and also against the second keys in keySequences.
QKeySequence keySequence(Shortcut shortcut)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators points out
    // a Shortcut added without a key here.
    switch (shortcut) {
    case Shortcut::viewList: return QKeySequence(Qt::CTRL | Qt::Key_1);
    case Shortcut::viewIcons: return QKeySequence(Qt::CTRL | Qt::Key_2);
    case Shortcut::viewImages: return QKeySequence(Qt::CTRL | Qt::Key_3);
    case Shortcut::viewVideo: return QKeySequence(Qt::CTRL | Qt::Key_4);
    case Shortcut::viewSlides: return QKeySequence(Qt::CTRL | Qt::Key_5);
    case Shortcut::toggleSidebar: return QKeySequence(Qt::Key_F9);
    case Shortcut::back: return QKeySequence(Qt::ALT | Qt::Key_Left);
    case Shortcut::forward: return QKeySequence(Qt::ALT | Qt::Key_Right);
    case Shortcut::enclosingFolder: return QKeySequence(Qt::ALT | Qt::Key_Up);
    case Shortcut::newFolder: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N);
    case Shortcut::moveToTrash: return QKeySequence(Qt::Key_Delete);
    case Shortcut::filterFolder: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case Shortcut::newTab: return QKeySequence(Qt::CTRL | Qt::Key_T);
    case Shortcut::closeTab: return QKeySequence(Qt::CTRL | Qt::Key_W);
    case Shortcut::lockTab: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_L);
    // This is lockTab's combination plus Shift. Ctrl+Shift+L, without Alt, belongs to
    // shareCopyLink, so the three differ in their modifiers alone.
    case Shortcut::lockTabAllowingChanges: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_L);
    case Shortcut::returnToLockedFolder: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_W);
    case Shortcut::open: return QKeySequence(Qt::CTRL | Qt::Key_O);
    case Shortcut::quickLook: return QKeySequence(Qt::CTRL | Qt::Key_Y);
    case Shortcut::openInNewTab: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_O);
    case Shortcut::showInEnclosingFolder: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_R);
    case Shortcut::openInTerminal: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_T);
    case Shortcut::editComment: return QKeySequence(Qt::CTRL | Qt::Key_K);
    case Shortcut::rename: return QKeySequence(Qt::Key_F2);
    case Shortcut::duplicate: return QKeySequence(Qt::CTRL | Qt::Key_D);
    case Shortcut::extractHere: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_E);
    // Only Shift separates this from moveToTrash on plain Delete; without it the two commands
    // would share one combination.
    case Shortcut::deleteImmediately: return QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    case Shortcut::editFile: return QKeySequence(Qt::Key_F4);
    case Shortcut::copyToOtherPane: return QKeySequence(Qt::Key_F5);
    case Shortcut::moveToOtherPane: return QKeySequence(Qt::Key_F6);
    case Shortcut::settings: return QKeySequence(Qt::CTRL | Qt::Key_Comma);
    case Shortcut::quit: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case Shortcut::cut: return QKeySequence(Qt::CTRL | Qt::Key_X);
    case Shortcut::copy: return QKeySequence(Qt::CTRL | Qt::Key_C);
    case Shortcut::paste: return QKeySequence(Qt::CTRL | Qt::Key_V);
    case Shortcut::moveItemsHere: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_V);
    case Shortcut::copyPath: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_C);
    case Shortcut::shareCopyLink: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_L);
    case Shortcut::selectAll: return QKeySequence(Qt::CTRL | Qt::Key_A);
    case Shortcut::invertSelection: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_A);
    case Shortcut::advancedSelection: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_F);
    // Ctrl+Shift with a digit is divided up: 1 to 4 and 0 go to the tags, 5 to 7 to the recording
    // commands further down. Each of these has a second key in keySequences that must change
    // together with its digit here.
    case Shortcut::tagRed: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_1);
    case Shortcut::tagBlue: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_2);
    case Shortcut::tagOrange: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_3);
    case Shortcut::tagGray: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_4);
    case Shortcut::clearTags: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_0);
    // Alt with a digit fills a pocket and Alt+Shift with the same digit unloads it, so the numbers
    // of the two groups have to stay in step.
    case Shortcut::putInPocket1: return QKeySequence(Qt::ALT | Qt::Key_1);
    case Shortcut::putInPocket2: return QKeySequence(Qt::ALT | Qt::Key_2);
    case Shortcut::putInPocket3: return QKeySequence(Qt::ALT | Qt::Key_3);
    case Shortcut::unloadPocket1: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_1);
    case Shortcut::unloadPocket2: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_2);
    case Shortcut::unloadPocket3: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_3);
    case Shortcut::home: return QKeySequence(Qt::ALT | Qt::Key_Home);
    case Shortcut::connectToServer: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_K);
    // The Right arrow serves three commands by modifier: Alt for forward, Ctrl+Alt here and
    // Ctrl+Shift for nextTab.
    case Shortcut::nextPane: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_Right);
    case Shortcut::nextTab: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Right);
    case Shortcut::previousTab: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Left);
    case Shortcut::dualPane: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D);
    case Shortcut::inspector: return QKeySequence(Qt::CTRL | Qt::Key_I);
    case Shortcut::themes: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Y);
    case Shortcut::fontManager: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O);
    // Alt is needed with the brackets, because Ctrl with a bracket alone is the second key of back
    // and forward in keySequences.
    case Shortcut::strongerShading: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_BracketRight);
    case Shortcut::subtlerShading: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_BracketLeft);
    case Shortcut::commandLine: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_T);
    case Shortcut::shortcutBar: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_B);
    case Shortcut::systemMonitor: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_M);
    case Shortcut::showHidden: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Period);
    // Key_Plus is the main key, so the hint names the plus sign; the "=" key is added in
    // keySequences and never shows in a hint.
    case Shortcut::largerPreviews: return QKeySequence(Qt::CTRL | Qt::Key_Plus);
    case Shortcut::smallerPreviews: return QKeySequence(Qt::CTRL | Qt::Key_Minus);
    case Shortcut::calculateFolderSizes: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S);
    case Shortcut::refresh: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R);
    case Shortcut::ask: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I);
    case Shortcut::askByVoice: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V);
    case Shortcut::visualSearch: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_F);
    case Shortcut::convert: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_K);
    case Shortcut::findFiles: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F);
    case Shortcut::findDuplicates: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_E);
    case Shortcut::sizeMap: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_S);
    case Shortcut::operationJournal: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_J);
    case Shortcut::comparePanes: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C);
    case Shortcut::compareByContent: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_C);
    case Shortcut::visualDiff: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_D);
    case Shortcut::preflight: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P);
    case Shortcut::brandGuardian: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_B);
    case Shortcut::reduceFileSize: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_K);
    case Shortcut::upscale: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_U);
    case Shortcut::editImage: return QKeySequence(Qt::CTRL | Qt::Key_E);
    case Shortcut::allTools: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_T);
    case Shortcut::downloadVideo: return QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_D);
    case Shortcut::callNotes: return QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_N);
    case Shortcut::playSequence: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_J);
    case Shortcut::recordRegion: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_5);
    case Shortcut::recordFullScreen: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_6);
    case Shortcut::recordWindow: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_7);
    case Shortcut::stopRecording: return QKeySequence(Qt::CTRL | Qt::Key_Period);
    // A letter without any modifier, the only one in this table, so a plain press of B matches
    // wherever the shortcut is active. It suits a command bound just while the photo editor is in
    // front.
    case Shortcut::photoBeforeAfter: return QKeySequence(Qt::Key_B);
    case Shortcut::photoUndo: return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case Shortcut::photoRedo: return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z);
    case Shortcut::photoSave: return QKeySequence(Qt::CTRL | Qt::Key_S);
    }
    // Every enumerator returns above, so only a value outside the enum, such as a stray number
    // cast to Shortcut, could get here. The macro promises the compiler that this does not happen,
    // and breaking the promise is undefined behaviour.
    Q_UNREACHABLE();
}

// The list is never empty, and its first entry is the one keyHint shows, so the order within each
// pair matters.
QList<QKeySequence> keySequences(Shortcut shortcut)
{
    switch (shortcut) {
    // Backspace goes up, as in the desktop's file managers.
    case Shortcut::enclosingFolder: return {keySequence(shortcut), QKeySequence(Qt::Key_Backspace)};
    // The bracket keys stay as second keys for Back and Forward.
    case Shortcut::back: return {keySequence(shortcut), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)};
    case Shortcut::forward: return {keySequence(shortcut), QKeySequence(Qt::CTRL | Qt::Key_BracketRight)};
    // Shift+. types ">" on many keyboards, which then arrives as that key.
    case Shortcut::showHidden: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Greater)};
    // "+" lies on the "=" key of many keyboards, so Ctrl+Shift+= is Ctrl++
    // there: both are Larger, and no other command may take Ctrl+Shift+=
    // (Qt would find two and run neither).
    case Shortcut::largerPreviews: return {keySequence(shortcut), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    // Shift with a digit types the sign above it on most keyboards.
    case Shortcut::tagRed: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Exclam)};
    // On a US layout Shift+2 types "@", so the press can arrive as that key instead of the digit.
    // SHIFT stays in the second combination because it is still held down.
    case Shortcut::tagBlue: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_At)};
    case Shortcut::tagOrange: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_NumberSign)};
    case Shortcut::tagGray: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Dollar)};
    case Shortcut::clearTags: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_ParenRight)};
    // The recording keys follow the tags' scheme: "%", "^" and "&" lie above 5, 6 and 7 on a US
    // layout. Where a layout has other signs there, these second keys do not match what Shift with
    // the digit types.
    case Shortcut::recordRegion: return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Percent)};
    case Shortcut::recordFullScreen:
        return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_AsciiCircum)};
    case Shortcut::recordWindow:
        return {keySequence(shortcut), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Ampersand)};
    // Most commands need one key only, so unlike keySequence this switch has a default: a new
    // Shortcut gets a list of one without a change here.
    default: return {keySequence(shortcut)};
    }
}

// NativeText gives the form meant for reading, which can vary with platform and language. It is
// unsuited to storing or parsing; Qt has PortableText for that.
QString keyHint(Shortcut shortcut) { return keySequence(shortcut).toString(QKeySequence::NativeText); }

// The title is an English key in UTF-8 and is translated here, so a caller passes it untranslated.
QString withKeyHint(const char* title, Shortcut shortcut)
{
    // The pattern is a key too, so a translation can move the brackets or the order. Both values
    // go into one arg call, which fills the places together: a "%2" inside a title stays as it is,
    // where two chained calls would replace it.
    return localized(QStringLiteral("%1 (%2)")).arg(localized(QString::fromUtf8(title)), keyHint(shortcut));
}

} // namespace tarnwick
