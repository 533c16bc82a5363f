#pragma once
// Driving a record window as a clerk does: typing into a row and leaving it, answering the next
// message box.

#include "package/ui/grids/editorgrid.h"
#include "package/ui/msgboxanswers.h"
#include "package/ui/msgboxex.h"

#include <QLineEdit>
#include <QPushButton>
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
