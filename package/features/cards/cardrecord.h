#pragma once
// The card dialog's record: one row of texts (bill, patient, sex, amount, how the fee is charged,
// the way of issue, card number, password twice, issuer, time of issue), the dialog's state (mode,
// patient, visit, card kind, fee item, card record, default charge kind), how each mode starts,
// the checks of "确定" and the save: a card issued (QNPatient_Card_Entry) or taken back
// (QNPatient_Card_Back). A card's password is sent to be hashed and never read back.

#include "common/money.h"
#include "package/data/memtable.h"

#include <optional>

// The row's fields.
namespace cardfield {
inline const QString Bill = QStringLiteral("VAI04");
inline const QString Name = QStringLiteral("VAA05");
inline const QString Sex = QStringLiteral("ABW02");
inline const QString Amount = QStringLiteral("VAJ36");
inline const QString Charge = QStringLiteral("AType");
inline const QString Way = QStringLiteral("Way");
inline const QString CardNo = QStringLiteral("VAA65");
inline const QString Password = QStringLiteral("Password");
inline const QString PasswordAgain = QStringLiteral("Password2");
inline const QString Issuer = QStringLiteral("BCE03D");
inline const QString IssuedAt = QStringLiteral("VBR05");
} // namespace cardfield

enum class TCardMode { View = 1, Return = 2, Issue = 3 };

// The way of issue (方式); 退卡 only when a card is taken back.
enum TCardWay { cwIssue = 1, cwReplace = 2, cwChange = 3, cwBack = 4 };

// A check of "确定" that failed: the row to frame and the message.
struct TCardRefusal {
    QString Field;
    QString Message;
};

class TCardRecord {
public:
    // The admission office's parameter: the card fee charged on account ("True") by default.
    static constexpr int kChargeParam = 102;
    static inline const QString Cash = QStringLiteral("现金");
    static inline const QString OnAccount = QStringLiteral("记帐");

    TCardRecord();

    TMemTable& Row() { return row_; }
    QString Text(const QString& field) const;
    void Set(const QString& field, const QString& text);
    static QString CaptionOf(const QString& field);
    // The ways the dialog offers: value and text; in return mode the first is 退卡 (4).
    static QList<std::pair<int, QString>> Ways(TCardMode mode);

    // Starts the dialog's mode: issue fills the way, time, default charge, fee and issuer; return
    // and view load the patient's card. programId selects the stored charge parameter.
    void Start(TCardMode mode, int patientId, int visitId, int cardKind, int programId);
    TCardMode Mode() const { return mode_; }
    int PatientId() const { return patientId_; }
    int CardRecord() const { return cardRecord_; }
    int FeeItem() const { return feeItem_; }
    int DefaultCharge() const { return defaultCharge_; }
    // Whether a card record was found for the patient (return and view).
    bool CardLoaded() const { return cardRecord_ > 0; }

    // The patient picked for the card.
    void TakePatient(int patientId, const QString& name, const QString& sex);
    // After the way of issue: a change is free, any other way costs the card fee.
    void WayChanged();
    // A card number read by the reader.
    void TakeCardNo(const QString& cardNo) { Set(cardfield::CardNo, cardNo.trimmed()); }

    // The checks of "确定" in order: the patient, the card number, the password twice.
    std::optional<TCardRefusal> Check() const;
    // Issue mode enters the card, return mode takes it back; raises with the database's reason.
    void Save();

private:
    void ReadDefaultCharge(int programId);
    void ReadFee();
    void LoadCard();
    void EnterCard();
    void ReturnCard();

    TMemTable row_;
    TCardMode mode_ = TCardMode::Issue;
    int patientId_ = 0;
    int visitId_ = 0;
    int cardKind_ = 0; // ACF01
    int feeItem_ = 0;
    int cardRecord_ = 0;
    int defaultCharge_ = 0;
};
