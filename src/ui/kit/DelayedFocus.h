#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <functional>

namespace tarnwick {

// Puts the text cursor into a sheet's or page's first field after it shows.
// One request at the moment a view appears is often lost (the field joins
// the window's focus chain a moment later), so the request is repeated on a
// short fixed schedule until some text field holds the focus.
//
// Contract:
// - `focus` is the caller's request ("give my field the focus"); it is only
//   ever called, never asked. Tries come after the pauses of kDelays, each
//   counted from the try before: at once, about 60 ms and about 240 ms.
// - The first try always calls `focus`; a later one first stops, without
//   calling, when the application's focus widget is a text field or text
//   view (some field already holds the focus). At most three calls.
// - The routine lives as long as `owner`: once it is gone, or once it or a
//   widget it lies in has been let go with stopDelayedFocus, no further call
//   is made. Main thread only; the pauses never block it.
// - delayedFocusSelectingAll runs delayedFocus, then a second pass of the
//   same schedule that, as soon as a line edit holds the focus (the first
//   try included), selects its whole text and stops; else it calls `focus`
//   again, and after its third call it ends having selected nothing.
using FocusRequest = std::function<void()>;
inline constexpr std::array<std::chrono::milliseconds, 3> kDelayedFocusDelays{
    std::chrono::milliseconds(0), std::chrono::milliseconds(60), std::chrono::milliseconds(180)};

QCoro::Task<> delayedFocus(QPointer<QObject> owner, FocusRequest focus);
QCoro::Task<> delayedFocusSelectingAll(QPointer<QObject> owner, FocusRequest focus);

// Marks `view` as on its way out (a sheet fading after it closed): no
// routine whose owner lies in it asks for the focus again, so a closed view
// never takes the keyboard back from where it went.
void stopDelayedFocus(QWidget& view);

// The request that gives `field` the focus (OtherFocusReason).
FocusRequest focusing(QWidget& field);

} // namespace tarnwick
