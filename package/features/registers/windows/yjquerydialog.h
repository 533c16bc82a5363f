#pragma once
// The register's query dialog ("查询条件设置"): a time range, inpatient number, name, cashier and
// which records; it keeps nothing itself, the register keeps its settings.

#include "package/features/registers/yjquery.h"
#include "package/ui/dform.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;

class Tfrm_YjQuery : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_YjQuery(QWidget* parent = nullptr);
    // The settings kept by the register; none: the defaults.
    void SetSettings(const std::optional<TYjQuerySettings>& settings);
    TYjQuerySettings Settings() const;

protected:
    bool CheckInput() override;

private:
    void Show(const TYjQuerySettings& settings);

    QDateTimeEdit* begin_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QLineEdit* wardId_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* operator_ = nullptr;
    QCheckBox* collections_ = nullptr;
    QCheckBox* refunds_ = nullptr;
    QCheckBox* settled_ = nullptr;
    QCheckBox* defaults_ = nullptr;
};
