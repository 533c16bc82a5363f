#pragma once
// Guarantees (VBN1) as other saves see them: the patient's summary of a stay's guarantees (the
// guarantor, the total and the temporary mark that the credit checks read from VAA53, VAA54 and
// VAA55), and the patient merge, which takes the guarantees with the stays and its undo brings
// them back.

#include "database/procedures/audit.h"

#include "common/money.h"

namespace qndb {

// An amount of 999999999 is a guarantee without limit.
inline constexpr qint64 kUnlimitedGuarantee = 999999999;

struct GuaranteeLine {
    QString guarantor;
    qn::Money amount;
    bool temporary = false;
};

struct GuaranteeSummary {
    QString guarantor; // empty: none
    qn::Money total;
    int temporary = 0;
    bool operator==(const GuaranteeSummary&) const = default;
};

// One guarantor by name, two or more as "多人担保"; the total of the amounts, without limit when
// one is; temporary when one is (part of the total may end). No guarantee: all cleared.
GuaranteeSummary SummarizeGuarantees(const QList<GuaranteeLine>& lines);

// Each patient's summary again from the guarantees of his stay not yet discharged (cleared when he
// has none): after a merge moved guarantees to him, or its undo took them back.
void RewriteGuaranteeSummaries(Connection& db, const QList<qint64>& patients, const QString& user,
                               QList<AuditEntry>& audit);

} // namespace qndb
