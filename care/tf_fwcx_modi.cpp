/*
 * Builds the correction dialog for one service record: the current row of the caller's dataset.
 * FormShow copies that row into the editors. btnOKClick hands the edited values to editService,
 * which either stores them or returns the reason it refused. The dialog closes as accepted only
 * when nothing was refused.
 */
#include "care/tf_fwcx_modi.h"
#include "ui/date_box.h"
#include "care/care_queries.h"
#include "care/line_dialog.h"
#include "care/tf_yhjl.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// m_q is a reference to the caller's dataset, so the caller must keep that dataset alive and on
// the row being corrected for as long as the dialog is open.
TF_Fwcx_Modi::TF_Fwcx_Modi(Dataset &records, QWidget *parent) : HvForm(parent), m_q(records)
{
    setObjectName(QStringLiteral("F_Fwcx_Modi"));
    setWindowTitle(QStringLiteral("修改售后服务记录"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tkh = new QLabel(this);
    tkh->setObjectName(QStringLiteral("tkh"));
    comAzg = new KeyedCombo(this);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    tsl = new QLineEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    // Nine characters is the most the quantity box takes, whatever the number typed.
    tsl->setMaxLength(9);
    dateCg = new DateBox(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    auto text = [this](const char *name) {
        auto *e = new QTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAcceptRichText(false);
        e->setMaximumHeight(80);
        // Content and result are each cut to 200 characters as they are typed or pasted.
        limitTextLength(e, 200);
        return e;
    };
    tfwnr = text("tfwnr");
    tcljg = text("tcljg");
    form->addRow(QStringLiteral("客户名称："), tkh);
    form->addRow(QStringLiteral("服务人员："), comAzg);
    form->addRow(QStringLiteral("服务数量："), tsl);
    form->addRow(QStringLiteral("服务日期："), dateCg);
    form->addRow(QStringLiteral("服务内容："), tfwnr);
    form->addRow(QStringLiteral("处理结果："), tcljg);
    lay->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Fwcx_Modi::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Fwcx_Modi::FormShow()
{
    tkh->setText(m_q.text(QStringLiteral("kh_name")));
    // The worker list is reloaded before the selection. A name missing from the list is then added
    // as its own item, so the record's worker is still shown.
    fillCareWorkers(*comAzg);
    selectCareWorker(*comAzg, m_q.text(QStringLiteral("az_name")));
    tsl->setText(careQtyText(m_q.num(QStringLiteral("fw_sl"))));
    // Only the first ten characters are parsed, so a stored value that carries a time after the
    // date still gives a valid date.
    dateCg->setDate(QDate::fromString(m_q.text(QStringLiteral("fw_rq")).left(10), QStringLiteral("yyyy-MM-dd")));
    tfwnr->setPlainText(m_q.text(QStringLiteral("fw_nr")));
    tcljg->setPlainText(m_q.text(QStringLiteral("fw_cljg")));
}

void TF_Fwcx_Modi::btnOKClick()
{
    // Both the worker's shown name and its key are passed. A worker kept only from the record has
    // an empty key.
    const QString refusal = editService(m_q, {comAzg->currentText(), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                                              tsl->text(), tfwnr->toPlainText(), tcljg->toPlainText(), comAzg->currentKey()});
    if (refusal == kRowGone) {
        // The list already shows what is stored.
        Msg::info(refusal);
        reject();
        return;
    }
    // Any other refusal leaves the dialog open so the values can be corrected and saved again.
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // Accepted only after editService returned an empty refusal.
    accept();
}
