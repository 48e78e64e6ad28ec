/*
 * Builds and drives the header controls of a document entry tab from a HeaderSpec. headerSpecOf
 * picks a spec from the kind's partner kind. The constructor creates only the controls the spec
 * asks for and leaves the others null, so the helpers and accessors check each pointer before use;
 * comUser, btnUser and tnote are always created. On activation the form calls fillLists to load
 * the handler, settlement, warehouse and account lists, and applyVisibility to show each group by
 * its parameter and the price flag. reset prepares a new document, and the accessors read values
 * back, giving 0 or empty text for controls that were not built. The warehouse filter and the
 * staff picker go through the replaceable callbacks warehousesBound and pickHandler.
 */
#include "ui/doc_form/header_fields.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// Gives 0 for a null editor, and strToFloatDef is given 0 as its fallback for text it cannot read,
// so an amount box that was never built reads as 0.
double numberOf(const QLineEdit *e) { return e ? strToFloatDef(e->text().trimmed(), 0) : 0; }
// These helpers accept null, so callers can pass a fixed group of controls whatever the spec
// built.
void setVisible(QWidget *w, bool on)
{
    if (w) w->setVisible(on);
}
void setZero(QLineEdit *e)
{
    if (e) e->setText(QStringLiteral("0"));
}
void clear(QLineEdit *e)
{
    if (e) e->clear();
}
} // namespace

// Starts from HeaderSpec's defaults, which a supplier kind keeps unchanged. A customer kind swaps
// in the sales right, settlement list, paid box name and captions, and drops only the freight
// fields. Every other partner kind loses settlement, amounts, the account panel, invoice, freight
// and original number.
HeaderSpec headerSpecOf(const DocKind &kind)
{
    HeaderSpec s;
    if (kind.partnerKind == PartnerKind::Customer) {
        s.handlerRight = "u_xs";
        s.settle = "xs";
        s.paidName = "tssje";
        s.payableCaption = "应收金额：";
        s.paidCaption = "实收金额：";
        s.accountCaption = "同时选择收款账户：";
        s.phraseKey = "xs";
        s.freight = false;
    } else if (kind.partnerKind != PartnerKind::Supplier) {
        s.handlerRight = "u_kc";
        // settle must stay a non-null string, because the constructor dereferences it; the empty
        // string is what means "no settlement list".
        s.settle = "";
        s.amounts = false;
        // A null accountCaption is what tells the constructor to skip the account panel.
        s.accountCaption = nullptr;
        s.phraseKey = "kc";
        s.invoice = s.freight = s.origNo = false;
    }
    return s;
}

DocHeaderFields::DocHeaderFields(QWidget *parent, const HeaderSpec &spec) : QObject(parent), m_parent(parent), m_spec(spec)
{
    // Wrapped in a lambda so the binding is evaluated at each warehouse fill, not once here; the
    // form may also replace it before fillLists runs.
    warehousesBound = [] { return warehouseBound(); };
    // comUser is built unconditionally because handlerSn, handlerName and fillLists dereference it
    // without a check.
    if (spec.warehouse) comCk = keyedCombo(parent, "comCk");
    comUser = keyedCombo(parent, "comUser");
    btnUser = new QPushButton(QStringLiteral("..."), parent);
    btnUser->setObjectName(QStringLiteral("btnUser"));
    // pickHandler, when set, replaces the TF_User2 form; an invalid QVariant from openForm counts
    // as nothing picked. When a name comes back, the staff list is reloaded before the name is
    // looked up in it, and the index is whatever indexOfText returns for that name.
    connect(btnUser, &QPushButton::clicked, this, [this] {
        std::optional<QString> who;
        if (pickHandler) {
            who = pickHandler();
        } else if (const QVariant name = openForm(QStringLiteral("TF_User2"), m_parent->window()); name.isValid()) {
            who = name.toString();
        }
        if (who) {
            fillUserCombo(*comUser, QString::fromLatin1(m_spec.handlerRight), QString());
            comUser->setCurrentIndex(comUser->indexOfText(*who));
        }
    });
    // An empty settle string means no settlement combo, so settleIndex and reset must handle
    // comJsfs being null.
    if (*spec.settle) {
        comJsfs = keyedCombo(parent, "comJsfs");
        // Filled after the form is shown: as wide as its longest item then.
        comJsfs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    // The payable box is read-only and is written only through setPayable; the paid box takes its
    // object name from spec.paidName.
    if (spec.amounts) {
        lYfje = labelNamed(parent, "lYfje", QString::fromUtf8(spec.payableCaption));
        tyfje = lineEdit(parent, "tyfje");
        tyfje->setReadOnly(true);
        lSfje = labelNamed(parent, "lSfje", QString::fromUtf8(spec.paidCaption));
        tsfje = lineEdit(parent, spec.paidName);
        // When editing finishes, the paid text is normalised through amountText. Example: typing
        // "12.5" is re-shown in the amount format, and text numberOf cannot read becomes the
        // format of 0.
        connect(tsfje, &QLineEdit::editingFinished, this, [this] { tsfje->setText(amountText(numberOf(tsfje))); });
    }
    // Label and combo share one panel, so applyVisibility can show or hide the account choice with
    // a single call.
    if (spec.accountCaption) {
        RzPanel_Yhzh = new QWidget(parent);
        RzPanel_Yhzh->setObjectName(QStringLiteral("RzPanel_Yhzh"));
        auto *yh = new QHBoxLayout(RzPanel_Yhzh);
        yh->setContentsMargins(0, 0, 0, 0);
        yh->addWidget(new QLabel(QString::fromUtf8(spec.accountCaption), RzPanel_Yhzh));
        comYhzh = keyedCombo(RzPanel_Yhzh, "comYhzh");
        yh->addWidget(comYhzh);
    }
    tnote = lineEdit(parent, "tnote");
    tnote->setMaxLength(200);
    dropTypedChars(tnote);
    // Without a phraseKey there is no btnNote, which is why noteRow checks for it. The button is
    // enabled only when TF_Djbz is registered, and a returned phrase replaces the note only if it
    // is a non-empty string.
    if (spec.phraseKey) {
        btnNote = new QPushButton(QStringLiteral("..."), parent);
        btnNote->setObjectName(QStringLiteral("btnDjbz"));
        btnNote->setEnabled(formRegistered(QStringLiteral("TF_Djbz")));
        connect(btnNote, &QPushButton::clicked, this, [this] {
            const QVariant v = openForm(QStringLiteral("TF_Djbz"), m_parent->window(), QString::fromLatin1(m_spec.phraseKey));
            if (v.isValid() && !v.toString().isEmpty()) tnote->setText(v.toString());
        });
    }
    if (spec.invoice) {
        lFp = labelNamed(parent, "lFp", QStringLiteral("发票号码："));
        tfpno = lineEdit(parent, "tfpno");
        dropTypedChars(tfpno);
        lFpje = labelNamed(parent, "lFpje", QStringLiteral("发票金额："));
        tfpje = lineEdit(parent, "tfpje");
    }
    if (spec.freight) {
        lYf = labelNamed(parent, "lYf", QStringLiteral("运费："));
        tyf = lineEdit(parent, "tyf");
        lBzf = labelNamed(parent, "lBzf", QStringLiteral("包装费："));
        tbzf = lineEdit(parent, "tbzf");
        // The tick is created checked and hidden, and applyVisibility restores both states on
        // every call.
        chkYf = new QCheckBox(QStringLiteral("我方付费"), parent);
        chkYf->setObjectName(QStringLiteral("chkYf"));
        chkYf->setChecked(true);
        chkYf->hide();
    }
    if (spec.origNo) {
        lsn2 = labelNamed(parent, "lsn2", QStringLiteral("原始单号："));
        tsn2 = lineEdit(parent, "tsn2");
        dropTypedChars(tsn2);
    }
    // Amounts take numbers not below 0 only: a mistyped paid amount must not
    // be read as 0, nor a minus typed, since the save balances the lines to it.
    for (QLineEdit *e : {tsfje, tfpje, tyf, tbzf})
        if (e) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
}

// Selects the first handler and the first account after loading, and leaves the settlement and
// warehouse choices to reset.
void DocHeaderFields::fillLists()
{
    fillUserCombo(*comUser, QString::fromLatin1(m_spec.handlerRight), QString());
    if (comUser->count()) comUser->setCurrentIndex(0);
    if (comJsfs) fillSettleCombo(*comJsfs, QString::fromLatin1(m_spec.settle));
    fillWarehouses();
    if (comYhzh) {
        fillCombo(*comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
        if (comYhzh->count()) comYhzh->setCurrentIndex(0);
    }
}

void DocHeaderFields::fillWarehouses()
{
    if (comCk) fillWarehouseList(*comCk);
}

// Clears the list first, then loads every warehouse ordered by id. When warehousesBound exists and
// returns true, it keeps only rows whose ck_asn lists the operator, bound to adminSn; a null
// callback counts as unbound. Any KeyedCombo works, so the form can fill a second warehouse list
// with the same rule.
void DocHeaderFields::fillWarehouseList(KeyedCombo &list) const
{
    list.clear();
    QString sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
    Params ps;
    if (warehousesBound && warehousesBound()) {
        sql += QStringLiteral(" where ") + operatorListedIn(QStringLiteral("ck_asn"));
        ps << adminSn;
    }
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), ps);
    for (int r = 0; r < rs.rowCount(); ++r) list.addKeyed(rs.text(r, 0), rs.text(r, 1));
}

// Each group follows one parameter through isTrue: original number (csYsdh), freight (csKddy),
// invoice (csKp) and account panel (csXjyh). The amounts follow pricesShown, and controls that
// were not built are skipped by the null-tolerant setVisible.
void DocHeaderFields::applyVisibility(bool pricesShown)
{
    const bool ysdh = isTrue(csYsdh), kddy = isTrue(csKddy), kp = isTrue(csKp);
    for (QWidget *w : std::initializer_list<QWidget *>{tsn2, lsn2}) setVisible(w, ysdh);
    for (QWidget *w : std::initializer_list<QWidget *>{tyf, tbzf, lYf, lBzf}) setVisible(w, kddy);
    for (QWidget *w : std::initializer_list<QWidget *>{tfpno, tfpje, lFp, lFpje}) setVisible(w, kp);
    for (QWidget *w : std::initializer_list<QWidget *>{tyfje, tsfje, lYfje, lSfje}) setVisible(w, pricesShown);
    setVisible(RzPanel_Yhzh, isTrue(csXjyh));
    if (chkYf) {
        chkYf->hide();
        chkYf->setChecked(true);
    }
}

void DocHeaderFields::reset()
{
    // The read-only payable box is zeroed here too; null entries are skipped by setZero and clear.
    for (QLineEdit *e : {tsfje, tyfje, tfpje, tyf, tbzf}) setZero(e);
    for (QLineEdit *e : {tsn2, tnote, tfpno}) clear(e);
    if (comJsfs) {
        // csActivatets is a settlement index, and anything outside the list falls back to the
        // first item. Example: "3" with two items selects index 0.
        const int settle = strToIntDef(csActivatets, 0);
        comJsfs->setCurrentIndex(settle >= 0 && settle < comJsfs->count() ? settle : 0);
    }
    if (comCk) {
        // Prefers the default warehouse by name, then the first item, and uses -1 only when the
        // list is empty. The combo is also re-enabled for every new document.
        const int ck = comCk->indexOfText(defaultCkName());
        comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() ? 0 : -1));
        comCk->setEnabled(true);
    }
    if (comYhzh && comYhzh->count()) comYhzh->setCurrentIndex(0);
}

// Accessors for optional controls return empty text or 0 when the control is absent. The name
// accessors check for index -1 so that no selection reads as empty.
QString DocHeaderFields::warehouseSn() const { return comCk ? comCk->currentKey() : QString(); }
QString DocHeaderFields::warehouseName() const { return comCk && comCk->currentIndex() >= 0 ? comCk->currentText() : QString(); }
QString DocHeaderFields::handlerSn() const { return comUser->currentKey(); }
QString DocHeaderFields::handlerName() const { return comUser->currentIndex() >= 0 ? comUser->currentText() : QString(); }
double DocHeaderFields::payable() const { return numberOf(tyfje); }
double DocHeaderFields::paid() const { return numberOf(tsfje); }
void DocHeaderFields::setPayable(double v)
{
    if (tyfje) tyfje->setText(amountText(v));
}
void DocHeaderFields::setPaid(double v)
{
    if (tsfje) tsfje->setText(amountText(v));
}
// Without a settlement list this returns 0, the same as choosing the first item.
int DocHeaderFields::settleIndex() const { return comJsfs ? comJsfs->currentIndex() : 0; }
QString DocHeaderFields::account() const { return comYhzh && comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString(); }
QString DocHeaderFields::note() const { return tnote->text(); }
QString DocHeaderFields::origNo() const { return tsn2 ? tsn2->text() : QString(); }
QString DocHeaderFields::invoiceNo() const { return tfpno ? tfpno->text() : QString(); }
double DocHeaderFields::invoiceAmount() const { return numberOf(tfpje); }
double DocHeaderFields::freight() const { return numberOf(tyf); }
double DocHeaderFields::packing() const { return numberOf(tbzf); }
