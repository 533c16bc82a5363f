/*
 * Builds the duplicate-patient filter from a semicolon list of field codes, keeping only the codes
 * that are fields of the record.
 */
#include "package/features/admission/duplicatefilter.h"

#include "package/core/helpers.h"
#include "package/data/memtable.h"

QString DuplicatePatientFilter(const QString& codes, const TMemTable& record) {
    QStringList terms;
    // Empty pieces are skipped and codes are trimmed, so "VAA05 ; VAA15;" gives two terms joined
    // by " and ".
    for (const QString& part : codes.split(u';', Qt::SkipEmptyParts)) {
        const TMemField* field = record.FindField(part.trimmed());
        if (field)
            terms.append(field->FieldName() + u'=' + qn::QuotedStr(field->AsString()));
    }
    return terms.join(QStringLiteral(" and "));
}
