#pragma once
// The editor widget of one editor-row grid row, chosen by the row's kind, and the value it holds.

#include "package/ui/grids/editorrow.h"

#include <QList>
#include <QVariant>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class TMemField;

class TRowEditor {
public:
    TRowEditor(const TEditorRowDef& def, QWidget* parent);

    // What the grid lays out, and what takes the focus and the keys.
    QWidget* Widget() const { return widget_; }
    QWidget* FocusWidget() const;
    QLineEdit* Line() const { return line_; }
    QComboBox* Combo() const { return combo_; }
    QCheckBox* Check() const { return check_; }
    QToolButton* Button() const { return button_; }
    // A button row's second button (a new record, a clear), after the first; null for others.
    QToolButton* AddSecondButton(const QString& text);
    QToolButton* SecondButton() const { return second_; }
    QPlainTextEdit* Memo() const { return memo_; }
    // The buttons of a radio or check group; null for others.
    QButtonGroup* Group() const { return group_; }

    void SetReadOnly(bool readOnly);
    void SetItems(const QStringList& items);
    void SetValueList(const TValueList& values);

    // Shows the field's value in the current row; null clears the editor.
    void Load(const TMemField* field);
    // What the editor holds, in the form the field takes: a text (empty for none), the key of a
    // drop-down, or a boolean or 1/0 for a check box.
    QVariant Value() const;
    // The editor's value is not what the field holds.
    bool Differs(const TMemField& field) const;
    // The text as typed, for masks.
    QString Text() const;

private:
    void CreateLine(const TEditorRowDef& def, QWidget* parent);
    void CreateButton(const TEditorRowDef& def, QWidget* parent);
    void CreateCombo(QWidget* parent);
    void CreateGroup(const TEditorRowDef& def, QWidget* parent);
    void LoadGroup(const QString& text);
    QString GroupText() const;
    static bool IsNumericKind(TEditorKind kind);
    QString FieldText(const TMemField& field) const;
    bool FieldChecked(const TMemField& field) const;

    TEditorKind kind_;
    bool buttonTextEditable_ = true;
    bool checkAsBoolean_ = true;
    QWidget* widget_ = nullptr;
    QLineEdit* line_ = nullptr;
    QComboBox* combo_ = nullptr;
    QCheckBox* check_ = nullptr;
    QToolButton* button_ = nullptr;
    QToolButton* second_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QButtonGroup* group_ = nullptr;
    int columns_ = 1;
};
