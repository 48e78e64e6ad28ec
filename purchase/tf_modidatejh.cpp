#include "purchase/tf_modidatejh.h"
#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

HeaderSpec specFor(bool receipt)
{
    HeaderSpec s;
    s.accountCaption = "付款账户：";
    if (!receipt) {
        s.settle = "";
        s.freight = false;
        s.origNo = false;
    }
    return s;
}
} // namespace

TF_ModiDateJh::TF_ModiDateJh(const QString &no, QWidget *parent) : HvForm(parent), m_no(no)
{
    setObjectName(QStringLiteral("F_ModiDateJh"));
    setWindowTitle(QStringLiteral("修改开单日期"));
    const bool receipt = !no.startsWith(QLatin1String("CT"));
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    gldjh = lineEdit(this, "gldjh");
    gldjh->setReadOnly(true);
    dateCg = dateEdit(this, "dateCg", sysToday());
    partner = new DocPartner(this, this, *docKind(receipt ? QStringLiteral("CJ") : QStringLiteral("CT")));
    partner->box->setObjectName(QStringLiteral("tGhsName"));
    partner->button->setObjectName(QStringLiteral("btnGhsSele"));
    header = new DocHeaderFields(this, specFor(receipt));
    header->comCk->setObjectName(QStringLiteral("comCk2"));
    header->tyfje->setReadOnly(false);
    header->tyfje->setMaxLength(10);
    header->tyfje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), header->tyfje));
    header->tsfje->setMaxLength(9);
    if (header->tfpno) header->tfpno->setMaxLength(32);
    if (header->tfpje) header->tfpje->setMaxLength(10);
    if (header->tyf) header->tyf->setMaxLength(9);
    if (header->tbzf) header->tbzf->setMaxLength(9);
    if (header->tsn2) header->tsn2->setMaxLength(32);
    int r = 0;
    const auto row = [&](const QString &caption, QWidget *w, QWidget *extra = nullptr) {
        g->addWidget(new QLabel(caption, this), r, 0);
        if (extra) {
            auto *h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, r, 1);
        } else {
            g->addWidget(w, r, 1);
        }
        ++r;
    };
    row(QStringLiteral("单号："), gldjh);
    row(QStringLiteral("开单日期："), dateCg);
    row(QStringLiteral("供货商名称："), partner->box, partner->button);
    row(receipt ? QStringLiteral("进货仓库：") : QStringLiteral("退货仓库："), header->comCk);
    row(QStringLiteral("经办人："), header->comUser, header->btnUser);
    if (header->comJsfs) row(QStringLiteral("结算方式："), header->comJsfs);
    g->addWidget(header->RzPanel_Yhzh, r++, 0, 1, 2);
    g->addWidget(header->lYfje, r, 0);
    g->addWidget(header->tyfje, r++, 1);
    g->addWidget(header->lSfje, r, 0);
    g->addWidget(header->tsfje, r++, 1);
    row(QStringLiteral("单据备注："), header->tnote, header->btnNote);
    g->addWidget(header->lFp, r, 0);
    g->addWidget(header->tfpno, r++, 1);
    g->addWidget(header->lFpje, r, 0);
    g->addWidget(header->tfpje, r++, 1);
    if (header->tyf) {
        g->addWidget(header->lYf, r, 0);
        g->addWidget(header->tyf, r++, 1);
        g->addWidget(header->lBzf, r, 0);
        g->addWidget(header->tbzf, r++, 1);
        g->addWidget(header->chkYf, r++, 1);
        g->addWidget(header->lsn2, r, 0);
        g->addWidget(header->tsn2, r++, 1);
    }
    lay->addLayout(g);
    lay->addWidget(partner->panel);
    partner->panel->setObjectName(QStringLiteral("RzPanel_Ghs"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // The supplier panel's own F5 and Esc work only while it shows (FormKeyDown).
    bindKey(Qt::Key_F5, btnSave);
    bindKey(Qt::Key_Escape, btnExit);
    connect(btnSave, &QPushButton::clicked, this, &TF_ModiDateJh::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dateCg, &QDateEdit::dateChanged, this, &TF_ModiDateJh::dateCgChange);
}

void TF_ModiDateJh::FormShow()
{
    header->fillLists();
    partner->search();
    partner->applyRights();
    partner->hidePanels();
    header->applyVisibility(showJj);
    bool found = false;
    m_open = hedit::load(m_no, &found);
    if (!found) return;
    const hedit::Header &h = m_open;
    gldjh->setText(h.no);
    {
        const QSignalBlocker hold(dateCg);
        dateCg->setDate(QDate::fromString(h.date(), kDate));
    }
    partner->setPartner(h.ghsSn, h.ghsName);
    const int ck = header->comCk->indexOfText(h.ckName);
    header->comCk->setCurrentIndex(ck >= 0 ? ck : (header->comCk->count() ? 0 : -1));
    header->comUser->setCurrentIndex(header->comUser->indexOfText(h.uName));
    if (header->comJsfs) header->comJsfs->setCurrentIndex(h.settle >= 0 && h.settle < header->comJsfs->count() ? h.settle : 0);
    if (header->comYhzh) header->comYhzh->setCurrentIndex(header->comYhzh->indexOfText(h.account));
    header->setPayable(h.payable);
    header->setPaid(h.paid);
    header->tnote->setText(h.note);
    if (header->tfpno) header->tfpno->setText(h.invoiceNo);
    if (header->tfpje) header->tfpje->setText(amountText(h.invoiceAmount));
    if (header->tyf) {
        header->tyf->setText(amountText(h.freight));
        header->tbzf->setText(amountText(h.packing));
        header->chkYf->setChecked(h.wePayFreight);
        header->tsn2->setText(h.origNo);
    }
}

void TF_ModiDateJh::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // F5 on the supplier panel takes the supplier and saves.
    const bool takeAndSave = key == Qt::Key_F5 && partner->panel->isVisible();
    if (partner->keyDown(key)) {
        if (takeAndSave) btnSaveClick();
        return;
    }
    HvForm::FormKeyDown(key, shift);
}

void TF_ModiDateJh::dateCgChange()
{
    if (m_open.id == 0) return;
    const QString d = dateCg->date().toString(kDate), today = sysToday().toString(kDate);
    if (d == m_open.date()) {
        gldjh->setText(m_open.no);
        return;
    }
    if (d > today &&
        !Msg::yesNo(QStringLiteral("您选择的日期：") + d + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("大于计算机的当前日期：") + today + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("确认继续吗？"))) {
        const QSignalBlocker hold(dateCg);
        dateCg->setDate(QDate::fromString(m_open.date(), kDate));
        gldjh->setText(m_open.no);
        return;
    }
    gldjh->setText(hedit::numberForDate(m_open, d));
}

void TF_ModiDateJh::btnSaveClick()
{
    if (m_open.id == 0) return;
    hedit::Header e = m_open;
    e.no = gldjh->text();
    e.storedDate = dateCg->date().toString(kDate);
    e.ghsSn = partner->code();
    e.ckSn = header->warehouseSn();
    e.uSn = header->handlerSn();
    if (header->comJsfs) e.settle = header->settleIndex();
    if (header->comYhzh) e.account = header->account();
    e.payable = header->payable();
    e.paid = header->paid();
    e.note = header->note();
    e.invoiceNo = header->invoiceNo();
    e.invoiceAmount = header->invoiceAmount();
    if (header->tyf) {
        e.freight = header->freight();
        e.packing = header->packing();
        e.wePayFreight = header->chkYf->isChecked();
        e.origNo = header->origNo();
    }
    Msg::BoxPrompter ask;
    try {
        const QString no = hedit::save(m_open, e, ask);
        if (no.isEmpty()) return; // a No: the fields stay
        m_saved = no;
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    accept();
}

std::optional<QString> TF_ModiDateJh::edit(QWidget *parent, const QString &no)
{
    TF_ModiDateJh dlg(no, parent);
    dlg.showModal();
    return dlg.saved();
}
