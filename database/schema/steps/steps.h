#pragma once
// The schema's later steps, one file each, numbered as they are applied. The earlier ones are
// written out in migrations.cpp.

#include "database/schema/migration.h"

namespace qndb {

// 24: outpatient visits and the admission certificates issued at them.
Migration AdmissionCertificatesStep();
// 25: the patient list's named query names the payment method and the outpatient remark.
Migration PatientListNamesStep();
// 26: identity-document kinds held by name take their codes.
Migration DocumentKindCodesStep();
// 27: the hospital's own fields of the patient and stay records.
Migration CustomFieldsStep();
// 28: insured patients by insurance number, patients by health card, looked up by index.
Migration InsuranceLookupsStep();
// 29: the credit values of a patient category; the insurance institutions' diseases.
Migration CategoryCreditAndDiseasesStep();
// 30: customers with their managers, and the admissions they book.
Migration CustomerBookingsStep();
// 31: the wards' beds.
Migration BedsStep();
// 32: a stay's alarm value, credit limit and fee limit, and the log of their changes.
Migration CreditStep();
// 33: the diagnosis catalogue.
Migration DiagnosesStep();
// 34: stays marked overdue; the work list's index of a ward's stays by state.
Migration StayMarksStep();
// 35: visit cards, the fee catalogue and the card fees' charges.
Migration VisitCardsStep();
// 36: contract-unit classes, and what a contract unit keeps beside its name and bank.
Migration ContractUnitsStep();
// 37: the guarantees of a stay, and those a patient merge moved.
Migration GuaranteesStep();
// 38: operations, allergens, anaesthesia methods and custom diagnoses beside the diagnoses.
Migration CataloguesStep();
// 39: the medical-record front page of a stay and its sections.
Migration FrontPageStep();
// 40: the payments and refunds asked of the network payment services.
Migration NetPayIntentsStep();
// 41: member cards, their accounts, the accounts' movements and the spends the card service makes.
Migration MemberCardsStep();
// 42: the display modes of a workstation's views.
Migration WorkstationViewsStep();
// 43: the front page's coded answers (discharge way and condition, incision and healing grades, a
// tumour's differentiation and diagnostic basis).
Migration FrontPageDictionariesStep();

} // namespace qndb
