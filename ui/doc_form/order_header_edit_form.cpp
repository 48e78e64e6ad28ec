/*
 * Edits the header of one pending order in a modal form. The constructor only lays out the fields.
 * FormActivate loads the order's header row and fills the combos. dateCgChange proposes a new
 * number whenever the date moves. btnSaveClick gathers every field into a docs::OrderHeaderEdit
 * and writes it. m_filling keeps dateCgChange quiet while FormActivate sets the date, and m_date
 * and m_dateText hold the date as loaded so a save can pass both the former and the new date. A
 * kind's subclass can veto the save through saveRefusal; after a successful save the written
 * number is kept in m_saved and the dialog is accepted.
 */
#include "ui/doc_form/order_header_edit_form.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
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
// The format dates are read and written in; a stored date is parsed from its first ten characters
// only.
const QString kFmt = QStringLiteral("yyyy-MM-dd");
// A customer partner makes the wording of a sales order (warehouse, account and amount captions);
// any other partner kind gets the purchase wording.
bool isSales(const DocKind &k) { return k.partnerKind == PartnerKind::Customer; }
} // namespace

DocOrderHeaderEditForm::DocOrderHeaderEditForm(const DocKind &kind, const QString &docNo, QWidget *parent)
    : HvForm(parent), m_kind(&kind), m_no(docNo)
{
    const bool sales = isSales(kind);
    setWindowTitle(QStringLiteral("修改开单日期"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int r = 0;
    // Puts the caption in column 0 and the widget in column 1 of grid row r, then advances r, so
    // rows appear in call order.
    auto row = [&](const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r++, 1);
    };
    // Shows the number the order will carry after saving; it starts as docNo and follows the date.
    gldjh = labelNamed(this, "gldjh", docNo);
    gldjh->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    row(QStringLiteral("单号："), gldjh);
    dateCg = dateEdit(this, "dateCg", sysToday());
    row(QStringLiteral("开单日期："), dateCg);
    comCk2 = keyedCombo(this, "comCk2");
    row(sales ? QStringLiteral("出货仓库：") : QStringLiteral("进货仓库："), comCk2);
    comPartner = keyedCombo(this, sales ? "comKh" : "comGhs");
    row(partnerTable(kind).word + QStringLiteral("名称："), comPartner);
    comUser = keyedCombo(this, "comUser");
    row(QStringLiteral("经办人："), comUser);
    comJsfs = keyedCombo(this, "comJsfs");
    row(QStringLiteral("结算方式："), comJsfs);
    // Placed by hand instead of with row() because its caption LYhzh is kept as a member, so
    // FormActivate can hide the caption together with the combo.
    comYhzh = keyedCombo(this, "comYhzh");
    LYhzh = labelNamed(this, "LYhzh", sales ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："));
    g->addWidget(LYhzh, r, 0);
    g->addWidget(comYhzh, r++, 1);
    // Display only, yet btnSaveClick still reads it back into the edit's payable amount.
    tyfje = lineEdit(this, "tyfje");
    tyfje->setReadOnly(true);
    tyfje->setMaxLength(10);
    row(sales ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："), tyfje);
    tsfje = lineEdit(this, "tsfje");
    tsfje->setMaxLength(9);
    tsfje->setValidator(new QDoubleValidator(tsfje));
    row(sales ? QStringLiteral("实收金额：") : QStringLiteral("实付金额："), tsfje);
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
    connect(btnSave, &QPushButton::clicked, this, &DocOrderHeaderEditForm::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dateCg, &QDateEdit::dateChanged, this, &DocOrderHeaderEditForm::dateCgChange);
    resize(380, 420);
}

void DocOrderHeaderEditForm::FormActivate()
{
    const DocKind &k = *m_kind;
    const bool sales = isSales(k);
    const PartnerTable pt = partnerTable(k);
    const auto c = [&k](const char *suffix) { return headerColumn(k, suffix); };
    // Set so that setDate below does not run dateCgChange's confirmation and renumbering while the
    // loaded values go in.
    m_filling = true;
    fillSettleCombo(*comJsfs, sales ? QStringLiteral("xs") : QStringLiteral("cg"));
    fillCombo(*comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
    // Joins the partner's name, the warehouse name and the handler's name to the header. It takes
    // only a row whose status is null or 0, the first by id when several match.
    const ResultSet h = openSelect(QStringLiteral("select a.*,b.%1 as partner_name,c.ck_name,d.u_name from %2 a left join %3 b "
                                                  "on a.%4=b.%4 left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d "
                                                  "on a.u_sn=d.u_sn where a.%5=? and ifnull(a.%6,0)=0 order by a.id limit 1")
                                       .arg(pt.name, L(k.header), pt.table, L(k.partner), L(k.number), L(k.status)),
                                   {m_no});
    // When no header row matches, every field reads as empty text, and the numbers and combos fall
    // back to their defaults.
    auto txt = [&h](const QString &col) { return h.rowCount() ? h.text(0, col) : QString(); };
    m_dateText = txt(L(k.date));
    // left(10) drops anything stored after the date part; text that does not parse falls back to
    // today.
    m_date = QDate::fromString(m_dateText.left(10), kFmt);
    if (!m_date.isValid()) m_date = sysToday();
    gldjh->setText(m_no);
    dateCg->setDate(m_date);
    tnote->setPlainText(txt(c("note")));
    tsn2->setText(txt(QStringLiteral("gl_djh2")));
    tyfje->setText(amountText(strToFloatDef(txt(c("yfje")), 0)));
    tsfje->setText(amountText(strToFloatDef(txt(c("sfje")), 0)));
    // The warehouses of the operator where the binding holds him.
    comCk2->clear();
    QString ckSql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
    Params ckParams;
    // When the operator is bound to warehouses, only those listing him (adminSn) are offered.
    if (warehouseBound()) {
        ckSql += QStringLiteral(" where ") + operatorListedIn();
        ckParams << adminSn;
    }
    const ResultSet cks = openSelect(ckSql + QStringLiteral(" order by id"), ckParams);
    for (int i = 0; i < cks.rowCount(); ++i) comCk2->addKeyed(cks.text(i, 0), cks.text(i, 1));
    fillComboWhere(*comPartner, pt.table, pt.name, pt.code, QStringLiteral("id"),
                   QStringLiteral("where %1=0").arg(sales ? QStringLiteral("kh_forbid") : QStringLiteral("ghs_forbid")), QString());
    fillUserCombo(*comUser, sales ? QStringLiteral("u_xs") : QStringLiteral("u_cg"), QString());
    // Selects the entry whose text matches the stored name. Otherwise it selects the first entry,
    // or none when the list is empty. For example, a warehouse no longer listed for the operator
    // falls back to the first one offered.
    for (auto [list, name] : {std::pair{comCk2, txt(QStringLiteral("ck_name"))}, std::pair{comPartner, txt(QStringLiteral("partner_name"))},
                              std::pair{comUser, txt(QStringLiteral("u_name"))}}) {
        const int at = list->indexOfText(name);
        list->setCurrentIndex(at >= 0 ? at : (list->count() ? 0 : -1));
    }
    // The settlement is stored as the combo's index; text that is not a number gives index 0.
    comJsfs->setCurrentIndex(strToIntDef(txt(c("jsfs")), 0));
    // The account is found by its text. When no entry matches, nothing is selected and
    // btnSaveClick saves an empty account.
    comYhzh->setCurrentIndex(comYhzh->indexOfText(txt(c("kmmc"))));
    const bool xjyh = isTrue(csXjyh);
    LYhzh->setVisible(xjyh);
    comYhzh->setVisible(xjyh);
    // Both amounts are shown only when kindPricesShown allows prices for this kind.
    for (QLineEdit *e : {tyfje, tsfje}) e->setVisible(kindPricesShown(k));
    m_filling = false;
}

void DocOrderHeaderEditForm::dateCgChange(const QDate &d)
{
    if (m_filling) return;
    // Going back to the loaded date restores the original number without asking.
    if (d == m_date) {
        gldjh->setText(m_no);
        return;
    }
    // When the date is declined, it is put back to m_date. That call runs this handler again with
    // d equal to m_date, so the original number is restored too.
    if (!confirmDocDate(d)) {
        dateCg->setDate(m_date);
        return;
    }
    gldjh->setText(docs::orderNumberForDate(*m_kind, d.toString(kFmt)));
}

void DocOrderHeaderEditForm::btnSaveClick()
{
    docs::OrderHeaderEdit e;
    e.formerNo = m_no;
    e.newNo = gldjh->text();
    e.date = dateCg->date().toString(kFmt);
    // formerDate is the normalized loaded date (today when the stored text was invalid);
    // formerDateText is the stored text unchanged.
    e.formerDate = m_date.toString(kFmt);
    e.formerDateText = m_dateText;
    e.partnerSn = comPartner->currentKey();
    e.ckSn = comCk2->currentKey();
    e.uSn = comUser->currentKey();
    e.note = tnote->toPlainText();
    e.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    e.origNo = tsn2->text();
    // Only combo index 1 is saved as 1; every other index is saved as 0.
    e.settle = comJsfs->currentIndex() == 1 ? 1 : 0;
    // Commas are removed before parsing, so a grouped text such as 1,234.50 reads as 1234.5; text
    // that does not parse gives 0.
    e.payable = strToFloatDef(tyfje->text().remove(QLatin1Char(',')), 0);
    e.paid = strToFloatDef(tsfje->text().remove(QLatin1Char(',')), 0);
    try {
        // A kind's refusal is thrown as a Refusal, so it is reported exactly like one from
        // modifyOrderHeader, and nothing is written.
        if (const QString refused = saveRefusal(e); !refused.isEmpty()) throw Refusal(refused);
        m_saved = docs::modifyOrderHeader(*m_kind, e);
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    // Shows the number actually written, which can differ from the one proposed on the date
    // change.
    gldjh->setText(m_saved);
    accept();
}
