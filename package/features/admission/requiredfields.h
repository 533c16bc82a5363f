#pragma once
// The required-field settings of the registration window as the settings window ("必输项目设置")
// edits them: a row per input of the registration (script 1254), whether it is required, editable
// and shown and the input method it switches to, filled from the caller's settings and stored one
// parameter per row under the program of the caller's kind, where the registration reads them
// (script 854, TFieldSettings).

#include <QList>
#include <QString>
#include <QStringList>

class TMemTable;

struct TRequiredField {
    int RowNo = 0;
    QString FieldName;     // the registration's row key ("col_VAA05")
    QString Des;           // "输入名称"
    bool Selected = false; // "必输"
    bool CanEdit = true;   // "允许编辑"
    bool Visible = true;   // "显示"
    QString ImeName;       // "输入法"

    // Rows 88, 89, 90 and 94 are always required and shown.
    bool Fixed() const;
    // The stored layout: "S;E;V;", each "1" or "0".
    QString Layout() const;
};

class TRequiredFields {
public:
    // kind: 0 admission, 1 outpatient observation, 2 and 3 the further observation windows.
    explicit TRequiredFields(int kind = 0);
    static int ProgramOfKind(int kind);
    // The kind whose program this is; 0 for an unknown one.
    static int KindOfProgram(int program);
    int Program() const { return program_; }

    // The rows of script 1254.
    void Load();
    void LoadRows(TMemTable& rows);
    // The caller's settings ("FieldName=S;E;V;" lines) and input methods ("FieldName=name").
    void ApplySettings(const QStringList& settings, const QStringList& inputMethods);

    const QList<TRequiredField>& Rows() const { return rows_; }
    // Changes of "必输" and "显示" are refused (false) on fixed rows.
    bool SetSelected(int row, bool on);
    bool SetVisible(int row, bool on);
    void SetCanEdit(int row, bool on);
    void SetImeName(int row, const QString& name);
    // "全选" and "反选": "必输" of every row but the fixed ones.
    void SelectAll();
    void InvertSelection();

    // The input method choices: none first, then every name the rows hold (the workstation's
    // installed input methods are not known to the program).
    QStringList InputMethods() const;

    // Row n (from 1) as parameter n, its input method as n + 200, all in one transaction.
    // Raises with the database's reason; nothing is stored then.
    void Save();

private:
    QList<TRequiredField> rows_;
    int program_ = 0;
};
