#pragma once
// The package's message box: a text beside a picture, an optional details box and the buttons
// the flags ask for. Escape answers Cancel; Ctrl+C copies the details (when their box has the
// focus) or the framed report of the whole box.

#include "package/ui/msgboxrules.h"
#include "package/ui/qnbaseform.h"

#include <QPixmap>
#include <functional>

class QPlainTextEdit;
class QPushButton;

class TMsgBoxEx : public TQnBaseForm {
    Q_OBJECT
public:
    // Owned by the given window, or else by the active one.
    explicit TMsgBoxEx(QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    const QString& Details() const { return details_; }
    void SetDetails(const QString& details);
    int Flags() const { return flags_; }
    void SetFlags(int flags);
    // Replaces the picture the flags chose.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    qn::TMsgIcon IconKind() const { return choice_.Icon; }

    const QList<QPushButton*>& Buttons() const { return buttons_; }
    QPushButton* ButtonFor(int modalResult) const;
    QPlainTextEdit* DetailsBox() const { return detailsBox_; }
    QRect TextRect() const { return geometry_.Text; }

    QString CopyReport() const;
    // Shows the box modally (serving a scripted answer when one is queued) and answers its
    // modal result; a box closed without one answers Cancel.
    int ShowModal();

    // Scripted answers (tests, demos): where a box about to run its modal loop takes the answer
    // that serves it, if any. TMsgBoxAnswers fills it.
    using TAnswer = std::function<void(TMsgBoxEx& box)>;
    using TAnswerSource = std::function<TAnswer()>;
    static TAnswerSource& AnswerSource();

    virtual void Relayout();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PaintExtra(QPainter& painter) override;

private:
    void RebuildButtons();
    void ChoosePicture();
    bool HandleKey(QKeyEvent* event);
    QSize MeasureText() const;
    int RuleLength() const;

    QString text_;
    QString details_;
    int flags_ = -1;
    qn::TMsgBoxChoice choice_;
    bool pictureReplaced_ = false;
    QPixmap picture_;
    QRect pictureRect_;
    QList<QPushButton*> buttons_;
    QPlainTextEdit* detailsBox_ = nullptr;
    qn::TMsgBoxGeometry geometry_;
};
