#pragma once
// The patient editor: one patient's record in an editor-row grid, with the age and the birth date
// kept in step, the identity card read or its number decoded, the name's abbreviations kept,
// addresses and the employer picked, and the record saved through the server's update procedure.
// The host opens it as a function with "VAA01=..\r\nVAA07=.."; the patient register opens it
// through EditPatient.

#include "host/api/iqnidcard.h"
#include "host/api/qnref.h"
#include "package/features/patient/patientrecord.h"
#include "package/features/patient/windows/patienteditorlayout.h"
#include "package/ui/dform.h"

#include <functional>
#include <optional>

class QAction;
class QToolBar;
class QToolButton;
class TQnEditorGrid;
struct TRecordPicker;
using TPatientPicker = TRecordPicker;

class TfrmQNPatient_VAA1_New : public TDForm {
    Q_OBJECT
public:
    explicit TfrmQNPatient_VAA1_New(QWidget* parent = nullptr);
    // The grid goes before the table it shows.
    ~TfrmQNPatient_VAA1_New() override;

    // Loads the dictionaries and opens the identity-card reader "Default".
    void AfterConstruction() override;
    // The host's parameter text: the patient and the visit; the display and input menus, the
    // member-card rows and the inpatient number are not offered.
    void SetParams(const QString& param) override;

    // The register's way in: edits the patient modally; after OK runs the refresh and puts the
    // list on the patient. Answers whether the editor closed with OK.
    static bool EditPatient(const QString& mode, int vaa01, int vac01, int vae01, int deptId, TMemTable* list,
                            const std::function<void()>& refresh, QWidget* parent = nullptr);

    const QString& Mode() const { return mode_; }
    void SetMode(const QString& mode);
    void SetPatient(int vaa01, int vac01, int vae01) { record_.SetPatient(vaa01, vac01, vae01); }
    int PatientId() const { return record_.PatientId(); }
    int AgeMode() const { return record_.AgeMode(); }

    TPatientRecord& Record() { return record_; }
    TMemTable& Patient() { return record_.Row(); }
    TMemTable& Dictionary(int scriptNo) { return record_.Dictionary(scriptNo); }
    TQnEditorGrid* Grid() const { return grid_; }
    const TPatientEditorCategories& Categories() const { return categories_; }
    QAction* SaveAction() const { return save_; }
    QAction* CancelAction() const { return cancel_; }
    QAction* ReadCardAction() const { return readCard_; }
    QAction* ShowAllAction() const { return showAll_; }
    QAction* ShowRequiredAction() const { return showRequired_; }
    QAction* CursorAllAction() const { return cursorAll_; }
    QAction* CursorRequiredAction() const { return cursorRequired_; }
    QToolButton* ShowMenuButton() const { return showMenu_; }
    QToolButton* InputMenuButton() const { return inputMenu_; }

    // What showing the window does: the age mode and the patient's row.
    void LoadPatient();
    // Checks and saves; closes with OK when the save succeeded. Answers whether it did.
    bool Save();
    // Frames and focuses the first empty required row (the grid's check); false when there is one.
    bool CheckRequired();
    // Reads the card on the identity-card reader into the row.
    void ReadCard();
    // Opens the picker of a picker row and copies the picked row.
    void PickFor(const QString& fieldName);
    // The display and input modes, as their check buttons set them.
    void ApplyShowMode();
    void ApplyCursorMode();

protected:
    void FirstShow() override;
    void done(int result) override;

private:
    void BuildCommands();
    void LoadDictionaries();
    void ConnectGrid();
    void OnValueChanged(const QString& fieldName);
    void OnRowLeft(const QString& fieldName);
    IQNIDCard& Reader();
    const TPatientPicker* PickerOf(const QString& fieldName) const;

    TPatientRecord record_;
    TQnEditorGrid* grid_ = nullptr;
    TPatientEditorCategories categories_;
    QString mode_ = QStringLiteral("Modify");
    QnRef<IQNIDCard> reader_;
    // The birth date the field's check accepted, in place of the text as typed.
    QDate typedBirthDate_;

    QAction* save_ = nullptr;
    QAction* cancel_ = nullptr;
    QAction* readCard_ = nullptr;
    QAction* showAll_ = nullptr;
    QAction* showRequired_ = nullptr;
    QAction* cursorAll_ = nullptr;
    QAction* cursorRequired_ = nullptr;
    QToolButton* showMenu_ = nullptr;
    QToolButton* inputMenu_ = nullptr;
};
