#pragma once
// "首页编辑" (function 307): the medical-record front page of one stay, its sections on tabs, the
// diagnoses coded from the catalogues by the chosen input mode, the staff, places, department and
// employer picked; saved (保存), archived (归档) or saved on closing without the transfer records.
// The window shows and asks; loading, the rules and the save are TFrontPageRecord's.

#include "package/features/frontpage/frontpagediagnoses.h"
#include "package/features/frontpage/frontpagerecord.h"
#include "package/ui/cform.h"

#include <QHash>

class QAction;
class QTabWidget;
class TQnDataGrid;
class TQnEditorGrid;

class TfrmQNPatient_VAM1_Edit : public TCForm {
    Q_OBJECT
public:
    explicit TfrmQNPatient_VAM1_Edit(QWidget* parent = nullptr);
    ~TfrmQNPatient_VAM1_Edit() override;

    // The whole parameter text is the stay's identifier (0 when it is not a number).
    void SetParams(const QString& param) override;

    TFrontPageRecord& Record() { return record_; }
    QTabWidget* Pages() const { return pages_; }
    TQnEditorGrid* Grid(const QString& tab) const { return grids_.value(tab); }
    TQnDataGrid* SectionGrid(const QString& section) const { return sectionGrids_.value(section); }
    QAction* Action(const QString& name) const;
    frontpage::TDiagnosisMode DiagnosisMode() const { return mode_; }
    void SetDiagnosisMode(frontpage::TDiagnosisMode mode);

    // Applies the rights and loads the stay's sections (run when the window is first shown).
    void Open();
    void Load();
    void Save();
    void Archive();
    // Saves what is on the screen and prints the coded front page.
    void Print();
    void CloseAsking();
    void NextPage();
    void PriorPage();
    void ReloadCosts();
    // The picker of the row's field, searched with the row's text.
    void Pick(const QString& field);
    // The picker of the current row's cell of a section's grid, searched with the cell's text.
    void PickInSection(const QString& section, const QString& field);

protected:
    void FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& keys,
                       void (TfrmQNPatient_VAM1_Edit::*slot)());
    TQnEditorGrid* AddEditorTab(const QString& caption, void (*build)(TQnEditorGrid&), TMemTable& table);
    TQnDataGrid* AddSectionGrid(QWidget* page, const QString& section, const QString& caption);
    void LoadValueLists();
    void ApplyRights();
    void WatchRules();
    void PickDiagnosis(const frontpage::TDiagnosisRow& row, bool icdOnly, const QString& field);
    void PickDiagnosisIn(TMemTable& table, const frontpage::TDiagnosisRow& row, bool icdOnly,
                         const QString& field);
    void PickCauseOfDeath();
    void PickFurtherDiagnosis(const QString& section, const QString& field);
    bool SaveAndTell(bool archive, bool withTransfers, const QString& done);
    void ShowTransfersTab(bool shown);

    TFrontPageRecord record_;
    QTabWidget* pages_ = nullptr;
    QHash<QString, TQnEditorGrid*> grids_;
    QHash<QString, TQnDataGrid*> sectionGrids_;
    QList<QAction*> actions_;
    QAction* updateBase_ = nullptr;
    QAction* updateDischarge_ = nullptr;
    frontpage::TDiagnosisMode mode_ = frontpage::TDiagnosisMode::Catalogue;
    int transfersTab_ = -1;
};
