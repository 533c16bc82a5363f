/*
 * Keeps one process-wide queue of answers. Each Queue call registers Take as TMsgBoxEx's answer
 * source, so each box's ShowModal takes the next answer in the order queued.
 */
#include "package/ui/msgboxanswers.h"

#include "package/ui/msgboxex.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QQueue>

namespace {
QQueue<TMsgBoxAnswers::TAnswer>& Answers() {
    static QQueue<TMsgBoxAnswers::TAnswer> answers;
    return answers;
}
} // namespace

void TMsgBoxAnswers::Queue(TAnswer answer) {
    TMsgBoxEx::AnswerSource() = &TMsgBoxAnswers::Take;
    Answers().enqueue(std::move(answer));
}

void TMsgBoxAnswers::QueueResult(int modalResult) {
    Queue([modalResult](TMsgBoxEx& box) {
        // Clicking runs the button's own clicked handler, the path a user's click takes; done
        // covers results that no button carries.
        if (QPushButton* button = box.ButtonFor(modalResult))
            button->click();
        else
            box.done(modalResult);
    });
}

void TMsgBoxAnswers::QueueKey(int key, Qt::KeyboardModifiers modifiers) {
    Queue([key, modifiers](TMsgBoxEx& box) {
        QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers the press at once and sends no release. The event filters on the
        // box's buttons and details editor see it first.
        QApplication::sendEvent(target, &press);
    });
}

bool TMsgBoxAnswers::Pending() {
    return !Answers().isEmpty();
}

void TMsgBoxAnswers::Clear() {
    Answers().clear();
}

TMsgBoxAnswers::TAnswer TMsgBoxAnswers::Take() {
    return Answers().isEmpty() ? TAnswer() : Answers().dequeue();
}
