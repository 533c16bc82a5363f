#pragma once
// A modal dialog window of the package: OK goes through CheckInput before the dialog closes,
// Enter can act as Tab between its editors, and an attention frame can point at a field.

#include "package/ui/qnform.h"

class QDialogButtonBox;
class TAnimateControl;

class TDForm : public TQnForm {
    Q_OBJECT
public:
    explicit TDForm(QWidget* parent = nullptr);

    bool OpensModal() const override { return true; }

    bool EnterAsTab() const { return enterAsTab_; }
    // Enter moves the focus to the next editor; on the last editor it confirms the dialog, on a
    // button it presses the button.
    void SetEnterAsTab(bool value) { enterAsTab_ = value; }
    TAnimateControl* AttentionMarker() const { return marker_; }

    // OK (1) closes only when CheckInput agrees; a raised error is shown and keeps it open.
    void done(int result) override;

protected:
    // Whether the control keeps Enter for itself; by default those whose "Tag" property is -1.
    virtual bool KeepEnter(QWidget* control) const;
    // "确定" and "取消", confirming (through CheckInput) and cancelling the dialog; the caller
    // places them.
    QDialogButtonBox* OkCancelButtons();
    // Validates the input before OK closes the dialog; false keeps it open.
    virtual bool CheckInput() { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleEnter(QWidget* focused);
    void Confirm();
    bool enterAsTab_ = false;
    TAnimateControl* marker_ = nullptr;
};
