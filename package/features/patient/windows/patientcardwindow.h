#pragma once
// The patient card ("病人信息-[浏览]", function 306): one patient in one stay, read only, with
// his stays and the merges into him; an administrator undoes the latest merge here. The window
// shows; TPatientCard loads and undoes.

#include "package/features/patient/patientcard.h"
#include "package/ui/cform.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class TQnDataGrid;

class Tfrm_QNPatient_PatInfo : public TCForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_PatInfo(QWidget* parent = nullptr);

    void AfterConstruction() override;
    // The host's parameter text is the patient's id; the first stay is shown.
    void SetParams(const QString& param) override;
    // The register's way in: the patient in the stay of that number, modal.
    static void ShowCard(qint64 vaa01, int stay, QWidget* parent = nullptr);

    TPatientCard& Card() { return card_; }
    QTableWidget* Fields() const { return fields_; }
    QComboBox* StayBox() const { return stays_; }
    QPushButton* UndoButton() const { return undo_; }
    void Load(qint64 vaa01, int stay);
    void UndoMerge();

private:
    void ShowRow();

    TPatientCard card_;
    QTableWidget* fields_ = nullptr;
    QComboBox* stays_ = nullptr;
    QPushButton* undo_ = nullptr;
    TQnDataGrid* stayGrid_ = nullptr;
    TQnDataGrid* mergeGrid_ = nullptr;
    bool mayUndo_ = false;
};
