#pragma once
// Scripted answers for message boxes when nobody sits at the screen (tests, demos). Each queued
// answer serves the next box that is shown: it runs once the box is up, inside its modal loop,
// and may press a key, click a button or just set a result. With the queue empty a box waits
// for the user as usual.

#include <QKeySequence>
#include <functional>

class TMsgBoxEx;

class TMsgBoxAnswers {
public:
    using TAnswer = std::function<void(TMsgBoxEx& box)>;

    static void Queue(TAnswer answer);
    // Clicks the button that answers this modal result, or sets it when the box has none.
    static void QueueResult(int modalResult);
    // Sends a key press (with modifiers) to the box's focused control.
    static void QueueKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static bool Pending();
    static void Clear();
    // The next answer, taken off the queue; empty when none is queued.
    static TAnswer Take();
};
