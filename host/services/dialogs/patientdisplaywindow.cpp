/*
 * The window builds its labels and the code view once, and Refresh then rewrites every one of them
 * from the device's current screen. The constructor registers a change callback with the device
 * and calls Refresh once, so the first paint already matches the device. The code view holds a
 * pointer to the window's own code_ member, which Refresh reassigns in place, so that pointer
 * stays valid for the window's lifetime. The three text getters read the labels back, so they
 * report what the last Refresh wrote.
 */
#include "host/services/dialogs/patientdisplaywindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qnhost {

// The payment code's picture, with its quiet zone of four modules, centred.
class PatientDisplayWindow::CodeView : public QWidget {
public:
    // The fixed size keeps the layout from shifting when a code appears or disappears; paintEvent
    // derives the module size from this side.
    explicit CodeView(QWidget* parent) : QWidget(parent) { setFixedSize(232, 232); }
    void SetCode(const QrMatrix* code) {
        code_ = code;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!code_ || code_->width == 0)
            return;
        const int side = qMin(width(), height());
        // The module size is side / (code width + 8), because the quiet zone adds four modules on
        // each side. For example, a 232-pixel side and a 25-module code give 232 / 33 = 7 pixels
        // per module and a 231-pixel picture, drawn at offset (232 - 231) / 2 = 0. qMax keeps the
        // module size at least 1 pixel for very wide codes.
        const QImage picture = code_->Image(qMax(1, side / (code_->width + 8)));
        painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    }

private:
    // Points at the owning window's code_; it stays null until the first SetCode.
    const QrMatrix* code_ = nullptr;
};

namespace {

// Makes a label owned by parent with the given point size, weight and colour; the colour goes
// through a style sheet, and the caller still has to place the label in a layout.
QLabel* Text(QWidget* parent, int pointSize, bool bold, const char* colour) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colour)));
    return label;
}

} // namespace

PatientDisplayWindow::PatientDisplayWindow(std::shared_ptr<PatientDisplayDevice> device, QWidget* parent)
    : QWidget(parent, Qt::Window), device_(std::move(device)) {
    setWindowTitle(QStringLiteral("患者显示屏"));
    setObjectName(QStringLiteral("PatientDisplayWindow"));
    setStyleSheet(QStringLiteral("#PatientDisplayWindow { background: #0b3d5c; }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(32, 24, 32, 24);
    greeting_ = Text(this, 26, true, "#ffffff");
    greeting_->setText(QStringLiteral("欢迎光临  请稍候"));
    greeting_->setAlignment(Qt::AlignCenter);
    root->addWidget(greeting_);

    auto* body = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    name_ = Text(this, 30, true, "#ffffff");
    detail_ = Text(this, 16, false, "#cfe8f7");
    amount_ = Text(this, 30, true, "#ffd54f");
    texts->addWidget(name_);
    texts->addWidget(detail_);
    texts->addSpacing(16);
    texts->addWidget(amount_);
    texts->addStretch();
    body->addLayout(texts, 1);

    auto* codeColumn = new QVBoxLayout;
    codeView_ = new CodeView(this);
    codeCaption_ = Text(this, 14, false, "#ffffff");
    codeCaption_->setAlignment(Qt::AlignCenter);
    codeColumn->addWidget(codeView_, 0, Qt::AlignHCenter);
    codeColumn->addWidget(codeCaption_);
    codeColumn->addStretch();
    body->addLayout(codeColumn);
    root->addLayout(body, 1);
    resize(800, 420);

    // The QPointer turns null once the window is destroyed, so a change the device reports after
    // that point does nothing instead of touching a deleted widget.
    QPointer<PatientDisplayWindow> self(this);
    device_->OnChanged([self] {
        if (self)
            self->Refresh();
    });
    Refresh();
}

void PatientDisplayWindow::Refresh() {
    const DisplayScreen& screen = device_->Screen();
    // When the screen is not shown, the greeting falls back to the waiting text and the name,
    // details and amount are all blanked.
    greeting_->setText(screen.shown ? QStringLiteral("住院预交款") : QStringLiteral("欢迎光临  请稍候"));
    name_->setText(screen.shown ? screen.name : QString());
    QStringList details;
    if (screen.shown) {
        if (!screen.inpatientNo.isEmpty())
            details.append(QStringLiteral("住院号 %1").arg(screen.inpatientNo));
        if (!screen.age.isEmpty())
            details.append(QStringLiteral("年龄 %1").arg(screen.age));
        if (!screen.category.isEmpty())
            details.append(QStringLiteral("费别 %1").arg(screen.category));
    }
    // Only the non-empty parts are joined, so a missing item leaves no gap; with nothing shown the
    // label becomes empty.
    detail_->setText(details.join(QStringLiteral("    ")));
    amount_->setText(screen.shown && !screen.amount.isEmpty()
                         ? QStringLiteral("应付金额 ¥%1").arg(screen.amount)
                         : QString());
    // The code is encoded again on every refresh. An empty text gives width 0, which hides the
    // view and clears the caption below.
    code_ = QrMatrix::Encode(screen.PaymentCodeText());
    codeView_->SetCode(&code_);
    codeView_->setVisible(code_.width > 0);
    // A qrCode of 1 gets the WeChat caption; any other value with a code present gets the Alipay
    // caption.
    codeCaption_->setText(code_.width == 0     ? QString()
                          : screen.qrCode == 1 ? QStringLiteral("请使用微信扫码支付")
                                               : QStringLiteral("请使用支付宝扫码支付"));
}

QString PatientDisplayWindow::NameText() const {
    return name_->text();
}

QString PatientDisplayWindow::AmountText() const {
    return amount_->text();
}

QString PatientDisplayWindow::DetailText() const {
    return detail_->text();
}

} // namespace qnhost
