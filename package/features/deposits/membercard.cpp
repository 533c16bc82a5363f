/*
 * Finds the deposit desk's patient from a member card. It opens the card service's "VBU_Card"
 * reader, sets the member extension to mode 9 when one is present, reads a card, and looks up the
 * stay of the card's patient with script 11563, taking the first row.
 */
#include "package/features/deposits/membercard.h"

#include "host/api/iqnidcard.h"
#include "host/api/iqnmemberconsume.h"
#include "package/core/qnapplication.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"

std::optional<TMemberStay> FindPatientByMemberCard(QString& message) {
    message.clear();
    QnRef<IQNIDCard> reader = QnApplication().GetIDCard();
    if (!qn::Succeeded(reader->Open(QStringLiteral("VBU_Card"))))
        return std::nullopt;
    if (QnRef<IQNMemberConsume> extension = reader.As<IQNMemberConsume>())
        extension->SetOption(QStringLiteral(".AppMode=9"));
    IQNIDCardInfo card;
    // No card, a failed read or a patient id below 1 answers none and leaves message empty.
    if (reader->Read(-1, card) != qn::QN_OK || card.PatientId < 1)
        return std::nullopt;
    // The card's patient by his id, bound as a number: a card's text never enters a statement.
    TMemTable stays;
    RequireCoreDM().OpenScriptFmtToTable(stays, {card.PatientId}, 11563, false, true, false);
    if (stays.IsEmpty()) {
        message = QStringLiteral("当前病人没有入院记录。");
        return std::nullopt;
    }
    return TMemberStay{stays.FieldByName(QStringLiteral("VAA01")).AsInteger(),
                       stays.FieldByName(QStringLiteral("VAE01")).AsInteger(),
                       stays.FieldByName(QStringLiteral("VAA05")).AsString()};
}
