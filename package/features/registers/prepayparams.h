#pragma once
// The deposit desk's settings as the settings window edits them: each row's stored parameter
// (system 100, its program and number), read and saved as the user's own (privilege 1, the kind
// the bill reads them with), in the window's order.

#include <QList>
#include <QString>

struct TPrepayParam {
    const char* Field;   // the window's control
    const char* Caption; // what the window shows
    int Program;
    int No;
    const char* Name; // the stored name
    int Value = 0;    // 0/1 for a check box; the item index for "预交款票据"
};

class TPrepayParams {
public:
    TPrepayParams();
    QList<TPrepayParam>& Rows() { return rows_; }
    TPrepayParam* Find(const QString& field);
    // Every row from its stored parameter; 0 when missing or not a number.
    void Load();
    // Every row saved, in order; raises with the database's reason.
    void Save();

private:
    QList<TPrepayParam> rows_;
};
