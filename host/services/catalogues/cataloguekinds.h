#pragma once
// The catalogues an administrator can import, by the name typed on the command line: the table
// that keeps them and the kind letter their rows carry. Causes of death are western diagnoses
// (the front page's cause-of-death row picks kind D), so they come with "diagnoses".

#include <QList>
#include <QString>

namespace qnhost {

struct CatalogueKind {
    QString name;    // as typed: diagnoses, operations, allergens ...
    QString table;   // BAK1 or BBX1
    QString letter;  // the Kind column's letter
    QString caption; // for the administrator
};

const QList<CatalogueKind>& CatalogueKinds();
// Null for a name that is not a catalogue.
const CatalogueKind* FindCatalogueKind(const QString& name);
// "diagnoses, morphology, ..." for the help and the refusal of an unknown name.
QString CatalogueKindNames();

} // namespace qnhost
