/*
 * Builds the correction dialog for one maintenance record: the current detail row of the caller's
 * dataset. FormShow loads the row into the editors. The warehouse is shown but disabled, and
 * btnOKClick does not pass it to editMaintenance, so it cannot be changed here. An empty refusal
 * accepts the dialog. kRowGone closes it with a message, and any other refusal keeps it open.
 */
#include "care/tf_yhjl_modi.h"
#include "ui/date_box.h"
#include "care/care_queries.h"
#include "care/care_records.h"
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

TF_Yhjl_Modi::TF_Yhjl_Modi(Dataset &records, QWidget *parent) : HvForm(parent), m_q(records)
{
    setObjectName(QStringLiteral("F_Yhjl_Modi"));
    setWindowTitle(QStringLiteral("修改养护记录"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    // The warehouse is shown for reference only.
    comCk->setEnabled(false);
    comAzg = new KeyedCombo(this);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    auto line = [this](const char *name, int max) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        return e;
    };
    // The quantity box takes up to nine characters, temperature and humidity 16 each, and
    // appearance 64.
    tsl = line("tsl", 9);
    dateCg = new DateBox(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    twd = line("twd", 16);
    tsd = line("tsd", 16);
    twgzl = line("twgzl", 64);
    tcsjg = new QTextEdit(this);
    tcsjg->setObjectName(QStringLiteral("tcsjg"));
    tcsjg->setAcceptRichText(false);
    tcsjg->setMaximumHeight(80);
    limitTextLength(tcsjg, 200);
    form->addRow(QStringLiteral("养护仓库："), comCk);
    form->addRow(QStringLiteral("养护人员："), comAzg);
    form->addRow(QStringLiteral("养护数量："), tsl);
    form->addRow(QStringLiteral("养护日期："), dateCg);
    form->addRow(QStringLiteral("温度："), twd);
    form->addRow(QStringLiteral("湿度："), tsd);
    form->addRow(QStringLiteral("外观质量："), twgzl);
    form->addRow(QStringLiteral("测试结果："), tcsjg);
    form->addRow(QString(), new QLabel(QStringLiteral("不超过200字"), this));
    lay->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Yhjl_Modi::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Yhjl_Modi::FormShow()
{
    comCk->clear();
    const ResultSet rs = careWarehouses();
    for (int r = 0; r < rs.rowCount(); ++r) comCk->addKeyed(rs.text(r, 0), rs.text(r, 1));
    // A warehouse no longer in the list is added under the record's own name and key. It is then
    // selected in the next line, so the record's warehouse is always the one shown.
    if (!comCk->selectKey(m_q.text(QStringLiteral("ck_sn")))) comCk->addKeyed(m_q.text(QStringLiteral("ck_name")), m_q.text(QStringLiteral("ck_sn")));
    comCk->selectKey(m_q.text(QStringLiteral("ck_sn")));
    fillCareWorkers(*comAzg);
    // As with the warehouse, a worker name no longer on file is kept as an item of its own, with
    // an empty key.
    selectCareWorker(*comAzg, m_q.text(QStringLiteral("az_name")));
    tsl->setText(careQtyText(m_q.num(QStringLiteral("yh_sl"))));
    // Only the date part, the first ten characters, is parsed from the stored value.
    dateCg->setDate(QDate::fromString(m_q.text(QStringLiteral("yh_rq")).left(10), QStringLiteral("yyyy-MM-dd")));
    twd->setText(m_q.text(QStringLiteral("yh_wd")));
    tsd->setText(m_q.text(QStringLiteral("yh_sd")));
    twgzl->setText(m_q.text(QStringLiteral("yh_wgzl")));
    tcsjg->setPlainText(m_q.text(QStringLiteral("yh_csjg")));
}

void TF_Yhjl_Modi::btnOKClick()
{
    // The worker's name and key go together, and the key is empty for a worker that is no longer
    // on file. The warehouse is not among the fields passed.
    const QString refusal = editMaintenance(m_q, {comAzg->currentText(), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                  tsl->text(), twd->text(), tsd->text(), twgzl->text(), tcsjg->toPlainText(),
                                                  comAzg->currentKey()});
    if (refusal == kRowGone) {
        // The list already shows what is stored.
        Msg::info(refusal);
        reject();
        return;
    }
    // The dialog stays open on a refusal, so the entry can be corrected.
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
