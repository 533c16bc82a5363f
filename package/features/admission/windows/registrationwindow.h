#pragma once
// The admission registration window: one inpatient visit in an editor-row grid, a known or new
// patient loaded into it, the stay completed and saved with the patient through the database's
// registration save. Function 305 opens Tfrm_QNPatient_VAE1New, function 30501 the browsing class
// Tfrm_QNPatient_VAE1Brow; observation stays use Tfrm_QNPatient_VAE1Mzlg.

#include "host/api/qnref.h"
#include "package/features/admission/fieldsettings.h"
#include "package/features/admission/registrationrecord.h"
#include "package/features/admission/registrationsettingsfile.h"
#include "package/features/admission/windows/registrationlayout.h"
#include "package/ui/dform.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class TQnEditorGrid;
class TQNDefineFields;

class Tfrm_QNPatient_VAE1New : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_VAE1New(QWidget* parent = nullptr);
    ~Tfrm_QNPatient_VAE1New() override;

    // The drop-downs' code tables.
    void AfterConstruction() override;
    // The host's text: "visit id;browse flag;CallType;booking id;customer id".
    void SetParams(const QString& param) override;

    // Registration of a known patient from another window (CallType 1): answers the modal result.
    static int RegisterPatient(int vaa01, int defaultWard, const QString& mode, QWidget* parent = nullptr);
    // A visit registered or changed from admission management; after OK visitId is the saved
    // visit and number its inpatient number.
    static bool RegisterVisit(const QString& mode, int defaultWard, TRegistrationKind kind,
                              TVisitKind visitKind, int& visitId, QString& number, QWidget* parent = nullptr);
    // A stay shown from admission management ("病人信息"): only shown, or to be changed.
    static int ShowVisit(int visitId, const QString& mode, bool browseOnly, QWidget* parent = nullptr);

    TRegistrationRecord& Record() { return record_; }
    TQnEditorGrid* Grid() const { return grid_; }
    QString StatusText() const;
    // The mode shown beside the row's hint ("新增", "修改").
    QString ModeText() const;
    const TRegistrationGroups& Groups() const { return groups_; }
    QAction* SaveAction() const { return save_; }
    QAction* ContinuousAction() const { return continuous_; }
    QToolBar* Bar() const { return bar_; }
    QAction* ShowRequiredAction() const { return showRequired_; }
    QAction* CursorRequiredAction() const { return cursorRequired_; }
    const TFieldSettings& FieldSettings() const { return settings_; }
    // The insurance component counts an institution.
    bool InsuranceOn() const { return insuranceOn_; }
    // The hospital's own fields of the patient (VAA1) and the stay (VAE1), in their own grid;
    // null before the window started.
    TQNDefineFields* CustomFields() const { return customFields_; }
    TQnEditorGrid* CustomFieldsGrid() const { return fieldsGrid_; }
    QAction* CustomFieldsAction() const { return customFieldsAction_; }

    // What the first display does: settings, the record (the visit, or a new one), captions.
    void Start();
    // "保存": checks, saves, reports; in mode Append goes on with a new record or closes.
    bool Save();
    // "刷新": reads the field settings again and applies them.
    void ReloadFieldSettings();
    // "医保刷卡": the insurance card into the record.
    void ReadInsuranceCard();
    // "会员刷卡": the member's patient with his card, the fee class locked when the card says so.
    void ReadMemberCard();
    // "健康卡": the health card's patient, or a new one's record from the card; never a message.
    void ReadHealthCard();
    QAction* MemberCardAction() const { return memberCard_; }
    QAction* HealthCardAction() const { return healthCard_; }
    // "检索病人信息": the insurance card searches the patient by his insurance number.
    QAction* SearchByNumberAction() const { return searchByNumber_; }
    // "身份证刷卡": the card on the reader into the record.
    void ReadIdentityCard();
    // The look-up of a picker row.
    void PickFor(const QString& field);
    // The search row's look-up: a patient by pinyin code, numbers or name, his booking taken over.
    void SearchPatient();
    // "门诊号": a patient by his outpatient number.
    void FindByOutpatientNumber();
    // The search row's second button: a new record for a new patient.
    void StartNewRecord();
    // "入院次数"'s button: the patient's stays.
    void ShowStays();
    QLineEdit* OutpatientNumberBox() const { return outpatientNumber_; }
    QComboBox* ReportFormatBox() const { return reportFormat_; }
    // The display and cursor modes, as their buttons set them.
    void ApplyShowMode();
    void ApplyCursorMode();

protected:
    void FirstShow() override;
    void done(int result) override;
    // 104004; the observation window's own when parameter 121 is "1".
    virtual int SettingsModule() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommands();
    void LoadCodeTables();
    void ConnectGrid();
    void ConnectListKeys();
    void ApplyFieldSettings();
    void StartCustomFields();
    // The record's values into the custom fields: a fresh record's defaults, or the patient's
    // and the stay's stored ones.
    void ShowCustomFieldValues();
    void TakeCustomFieldValues();
    void EditCustomFields();
    QToolBar* bar_ = nullptr;
    QLineEdit* outpatientNumber_ = nullptr;
    QAction* outpatientBox_ = nullptr;
    QComboBox* reportFormat_ = nullptr;
    void LoadReportFormats();
    // The patient's black-list mark told; true when it refuses his registration.
    bool CheckBlackList(int vaa01);
    void Notify(bool appended);
    void ApplySettingsFile();
    TRegistrationSettingsFile file_;
    QString filePath_;
    // A patient with a registration open is told so (true) and not taken.
    bool RefusedAsRegistered(int vaa01);
    void TellRegistered();
    void LoadFieldSettings();
    bool AllEditable() const;
    void ApplyEditability();
    void ApplyModeToRows();
    void OnRowLeft(const QString& field);
    IQNIDCard* Reader();
    void DecodeTypedIdNumber();
    bool RegisterInsuranceAdmission(const TRegistrationRecord::TSaved& saved);
    // After a failed insurance admission: the stay turned self-pay where the institution says so;
    // whether the save goes on.
    bool GoOnAfterInsuranceFailure(const TRegistrationRecord::TSaved& saved);
    // The institutions (script 2251) into their row; the institution's branch and category lists.
    void LoadInstitutions();
    void LoadInstitutionLists();
    // An institution's list opened without an institution: the cursor to the institution.
    bool RefusedWithoutInstitution(QObject* list);
    bool CustomerRowMayPick(const QString& field);
    void ClearCustomerRow(const QString& field);
    void BookingPicked();
    void ShowCustomerManager();
    bool hasBookings_ = false;
    bool CheckBeforeSave();
    bool SiteCheckPasses();
    bool SiteCheckAllows(const std::function<TSiteCheck()>& run);
    void OfferDuplicatePatients();
    void AfterAppend();
    // An observation stay (outpatient or inpatient), not an admission.
    bool Observation() const;
    void PrintFrontPageIfAsked();

    TRegistrationRecord record_;
    TQnEditorGrid* grid_ = nullptr;
    TQnEditorGrid* fieldsGrid_ = nullptr;
    TQNDefineFields* customFields_ = nullptr;
    QAction* customFieldsAction_ = nullptr;
    TRegistrationGroups groups_;
    TFieldSettings settings_;
    int patientToLoad_ = 0;
    bool insuranceOn_ = false;
    bool started_ = false;

    QnRef<IQNIDCard> reader_;
    QAction* readIdCard_ = nullptr;
    QAction* insuranceCard_ = nullptr;
    QAction* memberCard_ = nullptr;
    QAction* healthCard_ = nullptr;
    QAction* searchByNumber_ = nullptr;
    TMemTable institutions_;
    QAction* save_ = nullptr;
    QAction* cancel_ = nullptr;
    QAction* refresh_ = nullptr;
    QAction* continuous_ = nullptr;
    QAction* showRegular_ = nullptr;
    QAction* showRequired_ = nullptr;
    QAction* cursorAll_ = nullptr;
    QAction* cursorRequired_ = nullptr;
    QLabel* modeStatus_ = nullptr;
    QLabel* status_ = nullptr;
};

// Function 30501: the same window, opened by the host on a visit.
class Tfrm_QNPatient_VAE1Brow : public Tfrm_QNPatient_VAE1New {
    Q_OBJECT
public:
    using Tfrm_QNPatient_VAE1New::Tfrm_QNPatient_VAE1New;
};

// Observation stays: the settings module of its own when parameter 121 says so.
class Tfrm_QNPatient_VAE1Mzlg : public Tfrm_QNPatient_VAE1New {
    Q_OBJECT
public:
    using Tfrm_QNPatient_VAE1New::Tfrm_QNPatient_VAE1New;

protected:
    int SettingsModule() const override;
};
