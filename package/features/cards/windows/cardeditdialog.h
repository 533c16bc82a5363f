#pragma once
// "就诊卡发放": a visit card issued to a patient (a first card, a replacement, a change of card),
// an issued card shown, or taken back. The dialog shows and asks; TCardRecord starts each mode,
// checks "确定" and saves. The patient is picked from the look-up (list 1443); the card is
// swiped on the member-card reader (F8) or its number typed. Enter moves on.

#include "package/features/cards/cardrecord.h"
#include "package/ui/dform.h"

#include <functional>

class QPushButton;
class TQnEditorGrid;

class Tfrm_QNPatient_Card_Edit : public TDForm {
    Q_OBJECT
public:
    explicit Tfrm_QNPatient_Card_Edit(QWidget* parent = nullptr);

    // The card list's way in: the dialog in that mode (1 view, 2 return, 3 issue), modal; refresh
    // runs when it closes with OK. Answers its result.
    static int ShowCard(TCardMode mode, const std::function<void()>& refresh, int cardKind, int visitId,
                        int patientId, QWidget* parent = nullptr);

    void Prepare(TCardMode mode, int cardKind, int visitId, int patientId);
    TCardRecord& Record() { return record_; }
    TQnEditorGrid* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }
    // The patient's look-up with the typed name.
    void PickPatient();
    // The card number from the member-card reader.
    void SwipeCard();

protected:
    void FirstShow() override;
    // "确定": the checks with the row framed, then the save and what came of it.
    bool CheckInput() override;

private:
    void Build();
    void ShowMode();

    TCardRecord record_;
    TQnEditorGrid* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    TCardMode mode_ = TCardMode::Issue;
    int cardKind_ = 0;
    int visitId_ = 0;
    int patientId_ = 0;
};
