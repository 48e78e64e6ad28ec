/*
 * Builds and runs the header edit dialog of one saved document. The constructor lays out the rows
 * the kind shows, using the kind taken from the number or the caller. FormShow fills the lists and
 * loads the header by number with hedit::load, then copies it into the widgets. A date change
 * recomputes the number through hedit::numberForDate. A save copies the loaded header, overlays
 * the edited fields and hands both to hedit::save. dateCgChange and btnSaveClick do nothing until
 * FormShow has loaded a header with a nonzero id.
 */
#include "ui/doc_form/header_edit_form.h"
#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "ui/doc_form/doc_form.h"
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

// The kind of the number, else the editor's own.
QString prefixOf(const QString &no, const QString &kindPrefix) { return hedit::edits(no) ? no.left(2) : kindPrefix; }

bool isSales(const DocKind &k) { return k.partnerKind == PartnerKind::Customer; }
bool isReturn(const DocKind &k) { return k.negativeAmounts; }

// Starts from the kind's own spec. Freight and the original number appear only on non-returns, and
// a return loses the settlement field (empty settle).
HeaderSpec specFor(const DocKind &k)
{
    HeaderSpec s = headerSpecOf(k);
    s.paidName = "tsfje";
    s.accountCaption = isSales(k) ? "收款账户：" : "付款账户：";
    s.freight = s.origNo = !isReturn(k);
    if (isReturn(k)) s.settle = "";
    return s;
}

QString warehouseCaption(const DocKind &k)
{
    if (isSales(k)) return QStringLiteral("出货仓库：");
    return isReturn(k) ? QStringLiteral("退货仓库：") : QStringLiteral("进货仓库：");
}
} // namespace

DocHeaderEditForm::DocHeaderEditForm(const QString &no, QWidget *parent, const QString &kindPrefix)
    : HvForm(parent), m_no(no), m_prefix(prefixOf(no, kindPrefix))
{
    setWindowTitle(QStringLiteral("修改开单日期"));
    // The kind is fixed for the dialog's life; FormShow looks it up again by the same prefix.
    const DocKind &k = *docKind(m_prefix);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    gldjh = lineEdit(this, "gldjh");
    gldjh->setReadOnly(true);
    dateCg = dateEdit(this, "dateCg", sysToday());
    partner = new DocPartner(this, this, k);
    partner->box->setObjectName(isSales(k) ? QStringLiteral("tKhName") : QStringLiteral("tGhsName"));
    partner->button->setObjectName(QStringLiteral("btnGhsSele"));
    header = new DocHeaderFields(this, specFor(k));
    header->comCk->setObjectName(QStringLiteral("comCk2"));
    // The purchase side may type the payable; the sales side shows it.
    if (!isSales(k)) {
        header->tyfje->setReadOnly(false);
        header->tyfje->setMaxLength(10);
        // Allows digits with at most one point, including an empty or partial entry such as ".5".
        // Together with the length of 10 this bounds the typed payable.
        header->tyfje->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), header->tyfje));
    }
    header->tsfje->setMaxLength(9);
    // These fields exist only when the kind's spec asks for them, so each is checked before use
    // here and in FormShow and btnSaveClick.
    if (header->tfpno) header->tfpno->setMaxLength(32);
    if (header->tfpje) header->tfpje->setMaxLength(10);
    if (header->tyf) header->tyf->setMaxLength(9);
    if (header->tbzf) header->tbzf->setMaxLength(9);
    if (header->tsn2) header->tsn2->setMaxLength(32);
    int r = 0;
    // Puts the caption in column 0 and the widget in column 1. An extra widget shares column 1,
    // with the main widget taking the stretch. Each call advances r by one row.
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
    row(partnerTable(k).word + QStringLiteral("名称："), partner->box, partner->button);
    row(warehouseCaption(k), header->comCk);
    row(QStringLiteral("经办人："), header->comUser, header->btnUser);
    if (header->comJsfs) row(QStringLiteral("结算方式："), header->comJsfs);
    // The account panel spans both columns of its own row.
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
    // The whole freight group (freight, packing, who pays, original number) hangs on tyf alone;
    // FormShow and btnSaveClick use the same guard.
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
    partner->panel->setObjectName(isSales(k) ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanel_Ghs"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // The partner panel's own F5 and Esc work only while it shows (FormKeyDown).
    bindKey(Qt::Key_F5, btnSave);
    bindKey(Qt::Key_Escape, btnExit);
    connect(btnSave, &QPushButton::clicked, this, &DocHeaderEditForm::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dateCg, &QDateEdit::dateChanged, this, &DocHeaderEditForm::dateCgChange);
}

void DocHeaderEditForm::FormShow()
{
    // The lists are filled before the header is read so that indexOfText below can find the loaded
    // names.
    header->fillLists();
    partner->search();
    partner->applyRights();
    partner->hidePanels();
    header->applyVisibility(kindPricesShown(*docKind(m_prefix)));
    bool found = false;
    m_open = hedit::load(m_no, &found);
    // With no header found, nothing is filled and the dialog shows the freshly built widgets.
    if (!found) return;
    const hedit::Header &h = m_open;
    gldjh->setText(h.no);
    {
        // Blocked so that setting the stored date does not run dateCgChange, its date confirmation
        // or a renumbering.
        const QSignalBlocker hold(dateCg);
        dateCg->setDate(QDate::fromString(h.date(), kDate));
    }
    partner->setPartner(h.partnerSn, h.partnerName);
    const int ck = header->comCk->indexOfText(h.ckName);
    // An unknown warehouse name falls back to the first entry, or to no selection when the list is
    // empty.
    header->comCk->setCurrentIndex(ck >= 0 ? ck : (header->comCk->count() ? 0 : -1));
    header->comUser->setCurrentIndex(header->comUser->indexOfText(h.uName));
    // A stored settlement index outside the list falls back to the first entry.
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

void DocHeaderEditForm::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // F5 on the partner panel takes the partner and saves.
    const bool takeAndSave = key == Qt::Key_F5 && partner->panel->isVisible();
    if (partner->keyDown(key)) {
        if (takeAndSave) btnSaveClick();
        return;
    }
    HvForm::FormKeyDown(key, shift);
}

void DocHeaderEditForm::dateCgChange()
{
    if (m_open.id == 0) return;
    const QString d = dateCg->date().toString(kDate);
    // Going back to the stored date restores the stored number unchanged.
    if (d == m_open.date()) {
        gldjh->setText(m_open.no);
        return;
    }
    // A date the operator does not confirm is put back silently, with the stored number.
    if (!confirmDocDate(dateCg->date())) {
        const QSignalBlocker hold(dateCg);
        dateCg->setDate(QDate::fromString(m_open.date(), kDate));
        gldjh->setText(m_open.no);
        return;
    }
    // A new date gives the number the document would carry under it; the save writes that number.
    gldjh->setText(hedit::numberForDate(m_open, d));
}

void DocHeaderEditForm::btnSaveClick()
{
    if (m_open.id == 0) return;
    // Starts from the loaded header so that fields this dialog does not edit keep their stored
    // values. hedit::save receives both the original and the edited copy.
    hedit::Header e = m_open;
    e.no = gldjh->text();
    e.storedDate = dateCg->date().toString(kDate);
    e.partnerSn = partner->code();
    e.ckSn = header->warehouseSn();
    e.uSn = header->handlerSn();
    if (header->comJsfs) e.settle = header->settleIndex();
    if (header->comYhzh) e.account = header->account();
    e.payable = header->payable();
    e.paid = header->paid();
    e.note = header->note();
    e.invoiceNo = header->invoiceNo();
    e.invoiceAmount = header->invoiceAmount();
    // The freight fields are read only when the dialog shows them; otherwise the loaded values
    // pass through.
    if (header->tyf) {
        e.freight = header->freight();
        e.packing = header->packing();
        e.wePayFreight = header->chkYf->isChecked();
        e.origNo = header->origNo();
    }
    Msg::BoxPrompter ask;
    try {
        const QString no = hedit::save(m_open, e, ask);
        // An empty number means the prompter's question was answered No. A Refusal shows its
        // message. In both cases the dialog stays open with the typed fields.
        if (no.isEmpty()) return; // a No: the fields stay
        m_saved = no;
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    // Runs only after a committed save and gets the former and the new number before the dialog
    // closes.
    afterSave(m_open.no, *m_saved);
    accept();
}
