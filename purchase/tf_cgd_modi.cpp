#include "purchase/tf_cgd_modi.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "purchase/order_query_tab.h"
#include "purchase/orders.h"
#include "ui/doc_form/doc_form.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QString kFmt = QStringLiteral("yyyy-MM-dd");
}

TF_Cgd_Modi::TF_Cgd_Modi(const QString &docNo, QWidget *parent) : HvForm(parent), m_no(docNo)
{
    setObjectName(QStringLiteral("F_Cgd_Modi"));
    setWindowTitle(QStringLiteral("修改开单日期"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int r = 0;
    auto row = [&](const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r++, 1);
    };
    gldjh = labelNamed(this, "gldjh", docNo);
    gldjh->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    row(QStringLiteral("单号："), gldjh);
    dateCg = dateEdit(this, "dateCg", sysToday());
    row(QStringLiteral("开单日期："), dateCg);
    comCk2 = keyedCombo(this, "comCk2");
    row(QStringLiteral("进货仓库："), comCk2);
    comGhs = keyedCombo(this, "comGhs");
    row(QStringLiteral("供货商名称："), comGhs);
    comUser = keyedCombo(this, "comUser");
    row(QStringLiteral("经办人："), comUser);
    comJsfs = keyedCombo(this, "comJsfs");
    row(QStringLiteral("结算方式："), comJsfs);
    comYhzh = keyedCombo(this, "comYhzh");
    LYhzh = labelNamed(this, "LYhzh", QStringLiteral("付款账户："));
    g->addWidget(LYhzh, r, 0);
    g->addWidget(comYhzh, r++, 1);
    tyfje = lineEdit(this, "tyfje");
    tyfje->setReadOnly(true);
    row(QStringLiteral("应付金额："), tyfje);
    tsfje = lineEdit(this, "tsfje");
    tsfje->setMaxLength(9);
    tsfje->setValidator(new QDoubleValidator(tsfje));
    row(QStringLiteral("实付金额："), tsfje);
    tsn2 = lineEdit(this, "tsn2");
    tsn2->setMaxLength(32);
    row(QStringLiteral("原始单号："), tsn2);
    tnote = new QTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setAcceptRichText(false);
    tnote->setFixedHeight(70);
    g->addWidget(new QLabel(QStringLiteral("单据备注："), this), r, 0, Qt::AlignTop);
    g->addWidget(tnote, r++, 1);
    lay->addLayout(g);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnSave, &QPushButton::clicked, this, &TF_Cgd_Modi::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dateCg, &QDateEdit::dateChanged, this, &TF_Cgd_Modi::dateCgChange);
    resize(380, 420);
}

void TF_Cgd_Modi::FormActivate()
{
    m_filling = true;
    fillSettleCombo(*comJsfs, QStringLiteral("cg"));
    fillCombo(*comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.ghs_name,c.ck_name,d.u_name from jxc_cgd a left join jxc_ghsxx b "
                                                  "on a.ghs_sn=b.ghs_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d "
                                                  "on a.u_sn=d.u_sn where a.gl_djh=? and ifnull(a.j_status,0)=0 order by a.id limit 1"),
                                   {m_no});
    auto txt = [&h](const char *c) { return h.rowCount() ? h.text(0, QString::fromLatin1(c)) : QString(); };
    m_jhrq = txt("j_jhrq");
    m_date = QDate::fromString(m_jhrq.left(10), kFmt);
    if (!m_date.isValid()) m_date = sysToday();
    gldjh->setText(m_no);
    dateCg->setDate(m_date);
    tnote->setPlainText(txt("j_note"));
    tsn2->setText(txt("gl_djh2"));
    tyfje->setText(amountText(strToFloatDef(txt("j_yfje"), 0)));
    tsfje->setText(amountText(strToFloatDef(txt("j_sfje"), 0)));
    fillOrderWarehouses(*comCk2, false);
    fillComboWhere(*comGhs, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("ghs_sn"), QStringLiteral("id"),
                   QStringLiteral("where ghs_forbid=0"), QString());
    fillUserCombo(*comUser, QStringLiteral("u_cg"), QString());
    for (auto [list, name] : {std::pair{comCk2, txt("ck_name")}, std::pair{comGhs, txt("ghs_name")}, std::pair{comUser, txt("u_name")}}) {
        const int at = list->indexOfText(name);
        list->setCurrentIndex(at >= 0 ? at : (list->count() ? 0 : -1));
    }
    comJsfs->setCurrentIndex(strToIntDef(txt("j_jsfs"), 0));
    comYhzh->setCurrentIndex(comYhzh->indexOfText(txt("j_kmmc")));
    const bool xjyh = isTrue(csXjyh);
    LYhzh->setVisible(xjyh);
    comYhzh->setVisible(xjyh);
    for (QLineEdit *e : {tyfje, tsfje}) e->setVisible(showJj);
    m_filling = false;
}

void TF_Cgd_Modi::dateCgChange(const QDate &d)
{
    if (m_filling) return;
    if (d == m_date) {
        gldjh->setText(m_no);
        return;
    }
    if (!confirmDocDate(d)) {
        dateCg->setDate(m_date);
        return;
    }
    gldjh->setText(porder::numberForDate(d.toString(kFmt)));
}

void TF_Cgd_Modi::btnSaveClick()
{
    porder::HeaderEdit e;
    e.formerNo = m_no;
    e.newNo = gldjh->text();
    e.date = dateCg->date().toString(kFmt);
    e.formerDate = m_date.toString(kFmt);
    e.formerJhrq = m_jhrq;
    e.ghsSn = comGhs->currentKey();
    e.ckSn = comCk2->currentKey();
    e.uSn = comUser->currentKey();
    e.note = tnote->toPlainText();
    e.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    e.origNo = tsn2->text();
    e.settle = comJsfs->currentIndex() == 1 ? 1 : 0;
    e.payable = strToFloatDef(tyfje->text().remove(QLatin1Char(',')), 0);
    e.paid = strToFloatDef(tsfje->text().remove(QLatin1Char(',')), 0);
    try {
        m_saved = porder::modifyHeader(e);
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    gldjh->setText(m_saved);
    accept();
}
