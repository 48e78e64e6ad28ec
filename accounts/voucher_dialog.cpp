/*
 * Edits one partner voucher whose kind record decides its object name, its captions and whether it
 * carries write-off and account fields. The constructor builds the form and the Enter order.
 * FormActivate refills the combos, then either resets the fields and previews a number (Add) or
 * loads the stored row and remembers its stamp (Modify). btnOKClick packs the fields into a
 * VoucherEntry and adds or modifies the voucher inside guarded. It accepts on success, rejects
 * when the voucher is gone or was changed elsewhere, and otherwise stays open.
 */
#include "accounts/voucher_dialog.h"
#include "base/refusal.h"
#include "books/row_stamp.h"
#include "accounts/form_kit.h"
#include "ui/date_ranges.h"
#include "ui/widget_kit.h"
#include "accounts/vouchers.h"
#include "engine/balances.h"
#include "books/data_module.h"
#include "books/rights.h"
#include "books/serials.h"
#include "base/clock.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Converts the kind record's UTF-8 C strings.
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

VoucherDialog::VoucherDialog(const PartnerVoucherKind &kind, DialogMode mode, const QString &partner, qlonglong id,
                             QWidget *parent)
    : HvForm(parent), m_kind(kind), m_mode(mode), m_partner(partner), m_id(id)
{
    // Kind "kh" picks the customer captions and object names; any other kind picks the supplier
    // ones.
    const bool kh = kind.kind == QLatin1String("kh");
    // The object name follows the kind's prefix; a prefix not in the map gives an empty name.
    static const QMap<QString, QString> names = {{"YS", "F_Yskdj_Sele"}, {"YF", "F_Yfkdj_Sele"},
                                                 {"SK", "F_Ysksk_Sele"}, {"FK", "F_Yfkfk_Sele"}};
    setObjectName(names.value(u(kind.prefix)));
    const QString noun = u(kind.noun);
    setWindowTitle((mode == DialogMode::Add ? QStringLiteral("增加") : QStringLiteral("修改")) + noun);
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    gldjh = new QLineEdit(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    // The number can't be typed: it comes from previewNumber or from the stored row.
    gldjh->setReadOnly(true);
    gldjh->setFocusPolicy(Qt::NoFocus);
    partnerName = new QLabel(this);
    partnerName->setObjectName(kh ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"));
    balance = new QLabel(this);
    balance->setObjectName(kh ? QStringLiteral("kh_ye") : QStringLiteral("yfye"));
    dateCg = dateEdit(this, "dateCg");
    tgsj = amountEdit(this, "tgsj");
    comUser = new KeyedCombo(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(100);
    const QString due = kh ? QStringLiteral("应收金额：") : QStringLiteral("应付金额：");
    form->addRow(QStringLiteral("单据编号："), gldjh);
    form->addRow(kh ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), partnerName);
    form->addRow(due, balance);
    form->addRow(QStringLiteral("开单日期："), dateCg);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(tgsj);
    amountRow->addWidget(new QLabel(QStringLiteral("元"), this));
    // For money kinds the amount is captioned with the voucher noun; for other kinds it carries
    // the due caption, the same caption used for the balance row.
    form->addRow(kind.money ? noun + QStringLiteral("金额：") : due, amountRow);
    // tmlje and comYhzh exist only for money kinds and stay null otherwise. Every later use checks
    // them first.
    if (kind.money) {
        tmlje = amountEdit(this, "tmlje");
        form->addRow(QStringLiteral("抹零金额："), tmlje);
    }
    form->addRow(QStringLiteral("经办人："), comUser);
    if (kind.money) {
        comYhzh = new KeyedCombo(this);
        comYhzh->setObjectName(QStringLiteral("comYhzh"));
        form->addRow(noun + QStringLiteral("账户："), comYhzh);
    }
    form->addRow(QStringLiteral("备注："), tnote);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    chkDy = new QCheckBox(QStringLiteral("保存后打印"), this);
    chkDy->setObjectName(QStringLiteral("chkDy"));
    bar->addWidget(chkDy);
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // Enter follows: amount, write-off, handler, account, note, OK, exit, print box, date.
    QList<QWidget *> order{tgsj};
    if (tmlje) order << tmlje;
    order << comUser;
    if (comYhzh) order << comYhzh;
    order << tnote << btnOK << btnCancel << chkDy << dateCg;
    // Consecutive pairs are chained. For a money kind this gives 8 links, from tgsj through tmlje,
    // comUser, comYhzh, tnote, btnOK, btnCancel and chkDy to dateCg.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    connect(btnOK, &QPushButton::clicked, this, &VoucherDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        // A Modify keeps its stored number, so only Add re-previews when the date changes.
        if (m_mode == DialogMode::Add) previewNumber();
    });
    applyFontSize();
}

bool VoucherDialog::printAfter() const { return chkDy->isChecked(); }

void VoucherDialog::previewNumber()
{
    // Asks nextDocNo for the next gl_djh in jxc_ysyfk with the kind's prefix and the chosen date
    // as yyyy-MM-dd.
    gldjh->setText(nextDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), u(m_kind.prefix),
                             dateCg->date().toString(QStringLiteral("yyyy-MM-dd"))));
}

void VoucherDialog::FormActivate()
{
    // The combos and decimals are refreshed on every activation, before either mode fills its
    // fields.
    fillStaff(*comUser);
    if (comYhzh) fillAccounts(*comYhzh, QString());
    followAmountDecimals(tgsj);
    if (tmlje) followAmountDecimals(tmlje);
    chkDy->setChecked(false);
    // The partner name query is built from the kind's table, name column and key column.
    const QString nameSql = QStringLiteral("select %1 from %2 where %3=?").arg(u(m_kind.partnerName), u(m_kind.partnerTable),
                                                                             u(m_kind.partnerKey));
    // Starts from the partner the dialog was given; Modify replaces it with the stored k_ghskh.
    QString partner = m_partner;
    if (m_mode == DialogMode::Add) {
        comUser->setCurrentIndex(comUser->count() ? 0 : -1);
        if (comYhzh) comYhzh->setCurrentIndex(comYhzh->count() ? 0 : -1);
        tnote->clear();
        setAmount(tgsj, 0);
        if (tmlje) setAmount(tmlje, 0);
        dateCg->setDate(sysToday());
        previewNumber();
    } else {
        // The stamp is read before the row. btnOKClick passes it back with the modification, so a
        // change made elsewhere can be refused as kRowChangedElsewhere.
        m_seen = partnerVoucherStamp(m_id);
        const ResultSet r = openSelect(QStringLiteral("select * from jxc_ysyfk_dj where id=?"), {m_id});
        // With no row, the rest is skipped: the partner name, balance, date right and focus all
        // stay as they were.
        if (r.isEmpty()) return;
        partner = r.text(0, "k_ghskh");
        gldjh->setText(r.text(0, "gl_djh"));
        {
            const QSignalBlocker quiet(dateCg);
            // Only the first 10 characters (the date part) are parsed. The signal blocker keeps
            // the date change from reaching the preview handler.
            dateCg->setDate(QDate::fromString(r.text(0, "k_rq").left(10), QStringLiteral("yyyy-MM-dd")));
        }
        comUser->selectKey(r.text(0, "u_sn"));
        // The account is matched by its text; unmatched text leaves no entry selected.
        if (comYhzh) comYhzh->setCurrentIndex(comYhzh->indexOfText(r.text(0, "k_fkfs")));
        tnote->setText(r.text(0, "k_note"));
        // The amount column comes from the kind record.
        setAmount(tgsj, r.num(0, m_kind.amountCol));
        if (tmlje) setAmount(tmlje, r.num(0, "k_mlje"));
    }
    partnerName->setText(queryScalar(nameSql, {partner}));
    // The balance shown is the partner's running balance for the kind's side.
    balance->setText(getYsyfkLjje(partner, u(m_kind.kind)));
    // Collections and payments keep their date without the right to change it.
    if (m_kind.money) dateCg->setEnabled(hasRight(QStringLiteral("wlzk"), 11));
    tgsj->setFocus();
    tgsj->selectAll();
}

void VoucherDialog::btnOKClick()
{
    VoucherEntry e;
    e.partner = m_partner;
    e.date = dateCg->date();
    e.amount = amountOf(tgsj);
    // A kind without write-off saves 0, and one without an account saves an empty account text.
    e.writeOff = tmlje ? amountOf(tmlje) : 0;
    e.staff = comUser->currentKey();
    e.account = comYhzh ? comYhzh->currentText() : QString();
    e.note = tnote->text();
    bool stale = false;
    // guarded returns false when the body throws.
    const bool ok = guarded([&] {
        try {
            if (m_mode == DialogMode::Add)
                m_saved = addPartnerVoucher(m_kind, e);
            else
                modifyPartnerVoucher(m_kind, m_id, e, m_seen);
        } catch (const Refusal &r) {
            // The catch only notes whether the refusal means the stored voucher is gone or has
            // changed, then rethrows so guarded still handles it.
            stale = r.text() == kVoucherGone || r.text() == kRowChangedElsewhere;
            throw;
        }
    });
    // Other failures leave the dialog open so the entry can be corrected.
    if (ok) accept();
    else if (stale) reject(); // nothing to save on: the list shows what is stored
}
