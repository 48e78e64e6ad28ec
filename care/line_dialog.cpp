/*
 * A modal dialog for one cart line. It lays out the batch's product and batch data as selectable
 * labels and offers an editor for the quantity. FormShow puts the starting quantity in the editor,
 * and btnOKClick accepts only a quantity that parseCareQty allows. The confirmed value is left in
 * m_qty for the calling form.
 */
#include "care/line_dialog.h"
#include "base/text_safe.h"
#include "ui/msg_box.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Example: 3.5 gives "3.50". The section after ';' is the format for negative values.
QString careQtyText(double v) { return formatFloat(QStringLiteral("0.00;-0.00"), v); }

CareLineDialog::CareLineDialog(const char *objectName, const QString &caption, const QString &qtyCaption,
                               const CareBatchInfo &info, const CareBatch &batch, const QString &amountCaption,
                               const QString &amountText, double startQty, QWidget *parent)
    : HvForm(parent), m_start(startQty)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int n = 0;
    // Fills the labels two pairs per grid row: n/2 is the row, caption at column (n%2)*2, value
    // just after it. Example: the fourth call (n=3) lands in row 1, columns 2 and 3.
    auto label = [&](const char *name, const QString &text, const QString &value) {
        auto *v = new QLabel(value, this);
        v->setObjectName(QString::fromLatin1(name));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setMinimumWidth(140);
        grid->addWidget(new QLabel(text, this), n / 2, (n % 2) * 2);
        grid->addWidget(v, n / 2, (n % 2) * 2 + 1);
        ++n;
        return v;
    };
    tsn = label("tsn", QStringLiteral("商品编号："), batch.gSn);
    tname = label("tname", QStringLiteral("商品名称："), info.gName);
    tgg = label("tgg", QStringLiteral("规格型号："), info.ggName);
    tdw = label("tdw", QStringLiteral("单位："), info.dwName);
    tzczh = label("tzczh", QStringLiteral("注册证号："), info.colorName);
    tsccs = label("tsccs", QStringLiteral("生产厂商："), info.sccs);
    tkc = label("tkc", amountCaption, amountText);
    tbz = label("tbz", QStringLiteral("备注："), info.bz);
    tph = label("tph", QStringLiteral("生产批号："), batch.ph);
    tmjph = label("tmjph", QStringLiteral("灭菌批号："), batch.mjph);
    tyxq = label("tyxq", QStringLiteral("有效期至："), batch.yxq);
    tscrq = label("tscrq", QStringLiteral("生产日期："), batch.scrq);
    lay->addLayout(grid);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(qtyCaption + QStringLiteral("："), this));
    tsl = new QLineEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    // The validator allows minus signs while typing. Negative values are refused only when OK is
    // pressed.
    tsl->setMaxLength(9);
    auto *v = new QDoubleValidator(-99999999, 999999999, 2, tsl);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    tsl->setValidator(v);
    row->addWidget(tsl);
    row->addStretch();
    lay->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &CareLineDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CareLineDialog::FormShow()
{
    // Selecting all lets the first key typed replace the starting quantity.
    tsl->setText(careQtyText(m_start));
    tsl->setFocus();
    tsl->selectAll();
}

// On a refusal, the message is shown and the dialog stays open. m_qty is set only here, so a
// dialog that is cancelled leaves qty() empty.
void CareLineDialog::btnOKClick()
{
    double v = 0;
    const QString refusal = parseCareQty(tsl->text(), v);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    m_qty = v;
    accept();
}
