#pragma once
// The demo coding catalogues beside the first diagnoses: more western diagnoses (ICD-10, causes of
// death among them), tumour morphology (ICD-O), traditional-medicine diseases and syndromes,
// external causes of injury, operations (ICD-9-CM-3), allergens, anaesthesia methods and a few of
// the hospital's own diagnosis names. Small and common, written for the demo hospital; a hospital
// imports its licensed editions over them.

#include <QString>

#include <functional>

namespace qndb {

class Connection;

// The input code of a name: kind 1 pinyin initials, 2 wubi keys.
using InputCodeOf = std::function<QString(const QString& text, int kind)>;

// Adds each group whose first entry is not there yet (so a database that has the first diagnoses
// gains the rest, and nothing is added twice); entries whose code is taken are left out. With
// codeOf the diagnoses that lack input codes get them; without it the new entries have none.
// Answers how many entries it added.
int SeedCatalogues(Connection& db, const InputCodeOf& codeOf = {});

} // namespace qndb
