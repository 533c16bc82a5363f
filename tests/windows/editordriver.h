#pragma once
// Driving a record window as a clerk does: typing into a row and leaving it, answering the next
// message box.

#include "package/ui/grids/editorgrid.h"
#include "package/ui/msgboxanswers.h"
#include "package/ui/msgboxex.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Types into a row's editor and leaves the row as Enter does.
inline void TypeInRow(TQnEditorGrid& grid, const QString& field, const QString& text) {
    grid.FocusRow(field);
    auto* line = qobject_cast<QLineEdit*>(grid.Editor(field));
    ASSERT_NE(line, nullptr) << field.toStdString();
    line->setText(text);
    grid.MoveNext();
}

// The next message box is answered with this result; its text (and title) are kept.
inline void AnswerNextBox(int result, QStringList& texts, QStringList* titles = nullptr) {
    TMsgBoxAnswers::Queue([&texts, titles, result](TMsgBoxEx& box) {
        texts << box.Text();
        if (titles)
            *titles << box.windowTitle();
        if (QPushButton* button = box.ButtonFor(result))
            button->click();
        else
            box.done(result);
    });
}

// Runs the steps once a T is the modal window (looking every few milliseconds); a window that
// never comes, or steps that leave it open, do not leave the test waiting.
template <typename T> void WhenModal(std::function<void(T&)> steps) {
    auto* timer = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, steps] {
        QWidget* modal = QApplication::activeModalWidget();
        T* window = qobject_cast<T*>(modal);
        // A window run modally without being the application's modal one is found among the shown.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (!window && shown->isVisible())
                window = qobject_cast<T*>(shown);
        if (!window && waited->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (!window) {
            ADD_FAILURE() << "the window did not come"
                          << (modal ? (" but " + QString::fromLatin1(modal->metaObject()->className()) +
                                       u' ' + modal->windowTitle())
                                          .toStdString()
                                    : std::string());
            if (modal)
                modal->close();
            return;
        }
        steps(*window);
        if (window->isVisible())
            window->close();
    });
    timer->start(10);
}
