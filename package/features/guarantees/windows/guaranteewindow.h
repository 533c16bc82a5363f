#pragma once
// "担保信息管理": the guarantees of one patient's stay, the input box above the list; a guarantee
// is added, changed ("修改", or a double click on the list) and deleted, each save writing the
// patient's guarantee summary. Opened modally from the patient register and the credit-limit
// dialog. The window shows and asks; TGuarantees checks and saves. Enter moves on.

#include "package/features/guarantees/guarantees.h"
#include "package/ui/cform.h"

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class TQnDataGrid;

class Tfrm_QNPatient_VBN1 : public TCForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_VBN1(QWidget* parent = nullptr);

    // The way in: the patient's stay, modal; answers the modal result.
    static int ShowGuarantees(qint64 vaa01, qint64 vae01, QWidget* parent = nullptr);

    // A button "担保信息" opening the window on the stay it is given when pressed.
    static QPushButton* NewOpenButton(QWidget* parent,
                                      const std::function<std::pair<qint64, qint64>()>& stay);

    void Open(int vaa01, int vae01);
    TGuarantees& Guarantees() { return guarantees_; }
    QAction* Action(const QString& name) const;
    QCheckBox* TemporaryBox() const { return temporary_; }
    QCheckBox* UnlimitedBox() const { return unlimited_; }
    QLineEdit* GuarantorEdit() const { return guarantor_; }
    QLineEdit* AmountEdit() const { return amount_; }
    TQnDataGrid* Grid() const { return grid_; }

    void Save();
    void Modify();
    void Delete();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                       const std::function<void()>& slot);
    void Reload(const std::function<void()>& change);
    void ShowInput();
    void ReadInput();
    void ShowListState();

    TGuarantees guarantees_;
    QList<QAction*> actions_;
    QCheckBox* temporary_ = nullptr;
    QCheckBox* unlimited_ = nullptr;
    QLineEdit* guarantor_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QDateTimeEdit* expiry_ = nullptr;
    TQnDataGrid* grid_ = nullptr;
};
