#pragma once
// The ways a clerk finds a patient at the counter, as conditions for the patient lists (scripts
// 1276-1280: " and ..." naming the patient a). Each is written so that the database answers it from
// an index however many patients it holds: exact numbers by equality, prefixes as a range from the
// text to the text with its last character raised by one (no LIKE, which an index serves only
// under some collations), and "the name contains" through the name keys, the suffixes of each
// name that the database keeps.
//
// Every typed text reaches the condition as a quoted literal: it finds the patients whose field
// holds that text and nothing else.

#include <QString>

class TMemTable;

enum class TPatientLookupWay {
    PinyinPrefix, // 拼音码 (the input code's start)
    NamePrefix,   // 姓名 starting with
    NameContains, // 姓名 containing
    IdNumber,     // 身份证号
    Phone,        // 移动电话 or 家庭电话
    MemberCard,   // VIP卡号
    VisitCard,    // 就诊卡号
    InpatientNo,  // 住院号
};

struct TPatientLookup {
    // The condition; an empty text finds nobody (" and 1=0"), so a look-up never lists everyone.
    static QString Condition(TPatientLookupWay way, const QString& text);
    // The text just past every text starting with the prefix (its last character raised by one).
    static QString PrefixEnd(const QString& prefix);
    // A page of the patients found, as the register's list shows them. Exact ways list their few
    // patients at once. The others take the page's keys first, from the patients' own table by the
    // way's index, so that the page's limit stops the database there, then the list of those
    // patients only: the prefixes in the order of the field typed (initials or name), then of the
    // patient, which the field's index gives as it is; "contains" in patient order. The first page
    // (after 0) replaces the table's rows; a later one, after the last patient listed, is added.
    // Answers whether more may follow.
    static bool LoadPage(TMemTable& table, TPatientLookupWay way, const QString& text, qint64 after = 0,
                         int rows = 200);
    // The last patient listed, where the next page starts; 0 for none.
    static qint64 LastListed(const TMemTable& table);
    // The way's name, as the benchmarks and logs show it.
    static QString Name(TPatientLookupWay way);
};
