#pragma once
// The admission parameters as the settings window ("参数设置") edits them: parameters 101 to 141
// of product 100 under the admission program, each with the control that shows it, how it is
// read, the name, description and privilege it is stored with, and the kind of its value. The
// registration, admission management and the credit limit read them.

#include <QList>
#include <QString>
#include <optional>

// How a row is read: not at all, through script 1052 (LoadUserParameters) or through the host
// (ReadUserParameter, kind 1). Both give the user's own value before the system's.
enum class TParamRead { None, Load, Host };

// What a row's value is: nothing; "True"/"False"; a copy of no. 102; a radio item's index; a
// check box's "1"/"0"; a text.
enum class TParamKind { Empty, TrueFalse, SameAs102, ItemIndex, Flag, Text };

struct TAdmissionParam {
    int No = 0;
    const char* Field = "";   // the window's control; empty for rows without one
    const char* Caption = ""; // what the window shows
    TParamRead Read = TParamRead::None;
    const char* Name = "";        // the stored name
    bool DescribedByName = false; // the description is the name (else empty)
    int Privilege = 0;            // 0 the system's (every user), 1 the user's own
    TParamKind Kind = TParamKind::Text;
    QString Value;
};

// A check that refuses the save or the prefix: the control to put the cursor on and the text.
struct TParamRefusal {
    QString Field;
    QString Text;
};

class TAdmissionParams {
public:
    // program: where the parameters are stored; 0 takes the host's program of function 301.
    explicit TAdmissionParams(int program = 0);

    int Program() const { return program_; }
    const QList<TAdmissionParam>& Rows() const { return rows_; }
    TAdmissionParam* Find(int no);
    const TAdmissionParam* Find(int no) const;
    TAdmissionParam* FindField(const QString& field);

    // A check box's state in the row's own terms ("True"/"False" or "1"/"0").
    bool Checked(int no) const;
    void SetChecked(int no, bool checked);
    QString Text(int no) const;
    void SetText(int no, const QString& text);

    // Every row as its Read column says; nos. 118 and 119 only when no. 117 is checked.
    void Load();
    // The observation numbers' rule is edited only while they are numbered on their own.
    bool ObservationRuleEnabled() const { return Checked(117); }

    // The prefix must be shorter than its number's length.
    std::optional<TParamRefusal> CheckWardPrefix() const;
    std::optional<TParamRefusal> CheckObservationPrefix() const;
    // The outpatient number's length (product 100, program 103005, no. 40).
    static QString LoadOutpatientNumberLength();
    // The checks of "确定" against the outpatient number's length.
    std::optional<TParamRefusal> CheckSave(const QString& outpatientLength) const;
    // Every row in order, in one transaction: all of them or, when one fails, none. Raises with
    // the database's reason.
    void Save();

private:
    QList<TAdmissionParam> rows_;
    int program_ = 0;
};
