/*
 * Implements the package's message box. SetFlags decodes the flag word into an icon, buttons and a
 * default button, and rebuilds the buttons; SetText, SetDetails and SetPicture each lay the box
 * out again. Relayout measures the wrapped text, takes fixed geometry from MsgBoxGeometry, places
 * the buttons and the details editor, and centres the box on its screen; PaintExtra then draws the
 * picture and text into those rectangles. ShowModal first schedules any scripted answer, and the
 * key handling makes Escape and Ctrl+C act the same whichever control has the focus.
 */
#include "package/ui/msgboxex.h"

#include "host/api/records.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {
constexpr int PictureSize = 32;

QPixmap IconPicture(qn::TMsgIcon icon) {
    QStyle* style = QApplication::style();
    QIcon source;
    // Information, like an Application case whose window icon is unset, leaves source null, so the
    // check below supplies the standard information icon.
    switch (icon) {
    case qn::TMsgIcon::Error:
        source = style->standardIcon(QStyle::SP_MessageBoxCritical);
        break;
    case qn::TMsgIcon::Question:
        source = style->standardIcon(QStyle::SP_MessageBoxQuestion);
        break;
    case qn::TMsgIcon::Warning:
        source = style->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case qn::TMsgIcon::Application:
        source = QApplication::windowIcon();
        break;
    case qn::TMsgIcon::Information:
        break;
    }
    if (source.isNull())
        source = style->standardIcon(QStyle::SP_MessageBoxInformation);
    return source.pixmap(PictureSize, PictureSize);
}
} // namespace

TMsgBoxEx::TMsgBoxEx(QWidget* parent) : TQnBaseForm(parent ? parent : QApplication::activeWindow()) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QApplication::applicationDisplayName());
    SetSizeGrip(false);
    SetPaintBackground(false);
    ApplyHostFontToForm();
    detailsBox_ = new QPlainTextEdit(this);
    detailsBox_->setReadOnly(true);
    detailsBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailsBox_->hide();
    // The details editor, like each button, has the box as its event filter, so HandleKey sees
    // their keys first.
    detailsBox_->installEventFilter(this);
    pictureRect_ = QRect(15, 15, PictureSize, PictureSize);
    ChoosePicture();
    resize(350, 120);
}

void TMsgBoxEx::SetText(const QString& text) {
    text_ = text;
    Relayout();
}

void TMsgBoxEx::SetDetails(const QString& details) {
    details_ = details;
    detailsBox_->setPlainText(details);
    Relayout();
}

void TMsgBoxEx::SetFlags(int flags) {
    flags_ = flags;
    choice_ = qn::MsgBoxChoice(flags);
    ChoosePicture();
    RebuildButtons();
    Relayout();
}

void TMsgBoxEx::SetPicture(const QPixmap& picture) {
    if (picture.isNull())
        return;
    pictureReplaced_ = true;
    picture_ = picture;
    // A custom picture keeps its own device-independent size, and once one is set ChoosePicture no
    // longer replaces it on later SetFlags calls.
    pictureRect_.setSize(picture.deviceIndependentSize().toSize());
    Relayout();
}

void TMsgBoxEx::ChoosePicture() {
    if (pictureReplaced_)
        return;
    // A negative flag word selects the application icon, whatever choice_ holds.
    picture_ = IconPicture(flags_ < 0 ? qn::TMsgIcon::Application : choice_.Icon);
    pictureRect_.setSize(QSize(PictureSize, PictureSize));
}

void TMsgBoxEx::RebuildButtons() {
    // The old buttons are destroyed before new ones are made, so ButtonFor and Relayout see only
    // the current set.
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int index : choice_.Buttons) {
        auto* button = new QPushButton(qn::MsgButtonCaption(index), this);
        const int result = qn::MsgButtonResult(index);
        button->setProperty("ModalResult", result);
        button->setAutoDefault(false);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons_.append(button);
    }
    // QList::value answers null for an index out of range, so a default index beyond the buttons
    // leaves the box with no default button.
    if (QPushButton* first = buttons_.value(choice_.DefaultButton)) {
        first->setDefault(true);
        first->setFocus();
    }
}

QPushButton* TMsgBoxEx::ButtonFor(int modalResult) const {
    for (QPushButton* button : buttons_)
        if (button->property("ModalResult").toInt() == modalResult)
            return button;
    return nullptr;
}

QSize TMsgBoxEx::MeasureText() const {
    const QScreen* where = screen() ? screen() : QApplication::primaryScreen();
    // MsgTextLimit bounds the wrap box from the screen size, the picture width, the button count
    // and whether there are details; boundingRect then wraps text_ inside that box.
    const QSize limit = qn::MsgTextLimit(where->availableGeometry().size(), pictureRect_.width(),
                                         buttons_.size(), !details_.isEmpty());
    return fontMetrics()
        .boundingRect(QRect(QPoint(0, 0), limit), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_)
        .size();
}

void TMsgBoxEx::Relayout() {
    geometry_ = qn::MsgBoxGeometry(pictureRect_, MeasureText(), buttons_.size(), !details_.isEmpty());
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(geometry_.Buttons[i]);
    detailsBox_->setVisible(!geometry_.Details.isEmpty());
    if (!geometry_.Details.isEmpty())
        detailsBox_->setGeometry(geometry_.Details);
    setFixedSize(geometry_.Client);
    const QScreen* where = screen() ? screen() : QApplication::primaryScreen();
    QRect frame(QPoint(0, 0), geometry_.Client);
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
    update();
}

void TMsgBoxEx::PaintExtra(QPainter& painter) {
    painter.drawPixmap(pictureRect_, picture_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(geometry_.Text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
}

void TMsgBoxEx::showEvent(QShowEvent* event) {
    TQnBaseForm::showEvent(event);
    QApplication::beep();
    // Laying out again at show time measures against the screen the box actually opens on.
    Relayout();
}

TMsgBoxEx::TAnswerSource& TMsgBoxEx::AnswerSource() {
    static TAnswerSource source;
    return source;
}

int TMsgBoxEx::ShowModal() {
    if (AnswerSource())
        if (TAnswer answer = AnswerSource()())
            QTimer::singleShot(0, this, [this, answer] { answer(*this); });
    const int result = exec();
    // A result of mrNone is reported as mrCancel.
    return result == qn::mrNone ? qn::mrCancel : result;
}

void TMsgBoxEx::reject() {
    done(qn::mrCancel);
}

int TMsgBoxEx::RuleLength() const {
    const int dash = qMax(1, fontMetrics().horizontalAdvance(u'-'));
    // For example, a 300-pixel text rectangle and a 6-pixel dash give a rule of 50 dashes; both
    // values are kept at least 1, so the division is never by zero.
    return qMax(1, geometry_.Text.width() / dash);
}

QString TMsgBoxEx::CopyReport() const {
    qn::TMsgReport report;
    report.Caption = windowTitle();
    report.Text = text_;
    report.Details = details_;
    report.CreatedAt = CreatedAt();
    for (const QPushButton* button : buttons_)
        report.ButtonCaptions.append(button->text());
    report.RuleLength = RuleLength();
    return qn::MsgBoxReport(report);
}

// The box sees keys before its controls do, so that Escape and Ctrl+C mean the same wherever
// the focus is.
bool TMsgBoxEx::HandleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(qn::mrCancel);
        return true;
    }
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        QApplication::beep();
        // With the focus in the details editor, Ctrl+C copies the whole details text rather than
        // the selection; anywhere else it copies the formatted report.
        const bool inDetails = detailsBox_->isVisible() && focusWidget() == detailsBox_;
        QApplication::clipboard()->setText(inDetails ? details_ : CopyReport());
        return true;
    }
    return false;
}

void TMsgBoxEx::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event))
        TQnBaseForm::keyPressEvent(event);
}

bool TMsgBoxEx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override stops the details editor from taking Ctrl+C as its own shortcut,
        // so the press arrives as a KeyPress that HandleKey takes.
        if (key->matches(QKeySequence::Copy)) {
            event->accept(); // the copy is ours, not the details editor's
            return true;
        }
    }
    return TQnBaseForm::eventFilter(watched, event);
}
