/*
 * Holds the fixed list of importable catalogue kinds and lookups over it. Six kinds share BAK1 and
 * two share BBX1, each told apart by its Kind letter. FindCatalogueKind matches the trimmed name
 * ignoring case and returns a pointer into the static list, which stays valid for the program's
 * life. Unknown names give null.
 */
#include "host/services/catalogues/cataloguekinds.h"

#include <QStringList>

namespace qnhost {

const QList<CatalogueKind>& CatalogueKinds() {
    static const QList<CatalogueKind> kinds = {
        {QStringLiteral("diagnoses"), QStringLiteral("BAK1"), QStringLiteral("D"),
         QStringLiteral("西医诊断(ICD-10)")},
        {QStringLiteral("morphology"), QStringLiteral("BAK1"), QStringLiteral("M"),
         QStringLiteral("肿瘤形态学(ICD-O)")},
        {QStringLiteral("tcm"), QStringLiteral("BAK1"), QStringLiteral("B"), QStringLiteral("中医疾病")},
        {QStringLiteral("syndromes"), QStringLiteral("BAK1"), QStringLiteral("Z"),
         QStringLiteral("中医证候")},
        {QStringLiteral("external"), QStringLiteral("BAK1"), QStringLiteral("Y"),
         QStringLiteral("损伤中毒外部原因")},
        {QStringLiteral("operations"), QStringLiteral("BAK1"), QStringLiteral("O"),
         QStringLiteral("手术操作(ICD-9-CM-3)")},
        {QStringLiteral("allergens"), QStringLiteral("BBX1"), QStringLiteral("G"), QStringLiteral("过敏原")},
        {QStringLiteral("anaesthesia"), QStringLiteral("BBX1"), QStringLiteral("A"),
         QStringLiteral("麻醉方式")},
    };
    return kinds;
}

const CatalogueKind* FindCatalogueKind(const QString& name) {
    for (const CatalogueKind& kind : CatalogueKinds())
        if (kind.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

// The names are joined in list order, matching CatalogueKinds.
QString CatalogueKindNames() {
    QStringList names;
    for (const CatalogueKind& kind : CatalogueKinds())
        names << kind.name;
    return names.join(QStringLiteral(", "));
}

} // namespace qnhost
