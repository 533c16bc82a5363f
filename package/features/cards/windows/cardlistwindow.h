#pragma once
// "就诊发卡管理" (function 308): the cards issued, newest first, a page at a time; a card issued
// (发卡, Ctrl+N), taken back (退卡, Ctrl+E) or looked at (查阅, Ctrl+Del or a double click)
// through the card dialog, and the list read again after a dialog closed with OK (刷新, F5). The
// window shows and asks; the list's pages are TCardList's.

#include "package/features/cards/cardlist.h"
#include "package/ui/cform.h"
#include "package/ui/commandset.h"

class QAction;
class TQnDataGrid;

class Tfrm_QNpatient_Card : public TCForm {
    Q_OBJECT
public:
    explicit Tfrm_QNpatient_Card(QWidget* parent = nullptr);
    ~Tfrm_QNpatient_Card() override;

    void AfterConstruction() override;

    TCardList& List() { return list_; }
    TQnDataGrid* Grid() const { return grid_; }
    QAction* Action(const QString& name) const;
    // The patient of the current row, as the commands take it.
    int CurrentPatient() const { return currentPatient_; }

    void Issue();
    void TakeBack();
    void Browse();
    void Refresh();

protected:
    void FirstShow() override;

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& keys,
                       void (Tfrm_QNpatient_Card::*slot)());

    TCardList list_;
    TQnDataGrid* grid_ = nullptr;
    TCommandSet commands_;
    int currentPatient_ = 0;
};
