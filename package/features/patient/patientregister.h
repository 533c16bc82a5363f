#pragma once
// The patient register ("病人信息管理", function 300) without its window: the five categories and
// their lists, the ward tree and its filter, the registration-date condition, what the current
// row allows, and the commands on the current patient (re-admission check, conversion of an
// observation stay, stop, black list).

#include "package/data/memtable.h"

#include <QDate>
#include <QString>

class TPatientRegister {
public:
    enum TCategory { AllPatients = 0, InHospital = 1, Discharged = 2, Outpatients = 3, Observation = 4 };
    static constexpr int CategoryCount = 5;

    static QString CategoryCaption(int category);
    static int ScriptOf(int category);
    static bool HasWardFilter(int category);
    // " and VAA75 between '<today - 7> 00:00:00' and '<today> 23:59:59'".
    static QString DateCondition(const QDate& today);
    // The lines the named query QN.S.QueryPatient is given: BCK01, Atype and, when asked, the
    // registration dates of the last week (BDate at midnight, EDate the end of today).
    static QString QueryParamText(int ward, int category, const QDate& today, bool withDates);
    // The category's patients that meet the condition (its script with the condition text).
    static void LoadList(TMemTable& table, int category, const QString& condition);
    // Patients a list fetches at a time.
    static constexpr int PageRows = 200;
    // A page of that list in patient order, at most `rows` patients: the first (after 0) replaces
    // the table's rows, a later one (after the last patient listed) is added to them. Answers
    // whether more may follow. On a database of millions a list never loads them all at once.
    static bool LoadPage(TMemTable& table, int category, const QString& condition, qint64 after = 0,
                         int rows = PageRows);
    // The statement of such a page.
    static QString PageSql(int category, const QString& condition, qint64 after, int rows,
                           const QString& order = QStringLiteral("page.VAA01"));
    // The highest patient id the table lists, where the next page starts; 0 for none.
    static qint64 LastPatient(const TMemTable& table);
    // Whether the list shows the column in the category.
    static bool ColumnVisible(const QString& column, int category);

    // What the current row allows: nothing on an empty list; a record merged away is shown but not
    // edited, merged, stopped or marked.
    struct TRowState {
        bool Modify = false, Merge = false, Card = false, Convert = false, Stop = false, BlackList = false;
    };

    TMemTable& List() { return list_; }
    TMemTable& Wards() { return wards_; }
    int Category() const { return category_; }
    int Ward() const { return ward_; }

    // The ward tree (script 590) and the date condition. The list's scripts bring the names of its
    // codes themselves, so no dictionary is loaded for it.
    void Start(const QDate& today);
    // The category's list (its script with the date condition); the ward choice is cleared.
    void LoadCategory(int category);
    // Reloads the current category (F5), keeping the ward filter. "所有病人" has no ward filter and
    // loads its first page only.
    void Refresh();
    // Whether the list has more patients to fetch, and the next page of them.
    bool HasMore() const { return more_; }
    void LoadMore();
    // The patients of the ward in the current category, through QN.S.QueryPatient.
    void ChooseWard(int ward, const QDate& today);
    // "过滤": QN.S.QueryPatient for the ward and the category, without dates.
    void Filter(int ward);

    TRowState RowState() const;
    qint64 CurrentPatient() const;
    qint64 CurrentVisit() const;
    QString CurrentText(const char* field) const;

    // "当前病人存在还未出院的住院记录，不允许再次入院." when the patient has a stay not discharged.
    QString ReadmissionRefusal(qint64 patient);
    void ConvertToInpatient(qint64 patient);
    // Stops the current patient and takes his row out of the list.
    void StopCurrent();
    // Marks (0) or unmarks (1) the patient on the black list with the remark; raises
    // "备注信息不能为空。" for an empty one.
    static void BlackList(qint64 patient, int type, const QString& memo);

private:
    void ApplyWardFilter();

    TMemTable list_;
    TMemTable wards_;
    QString dateCondition_;
    int category_ = InHospital;
    int ward_ = -1;
    bool more_ = false;
};
