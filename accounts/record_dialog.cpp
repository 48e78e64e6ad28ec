/*
 * Runs the add and change dialog for one expense or income row of jxc_yyfy. FormActivate fills the
 * four combos and, for a change, loads the row with id m_rowId. m_refilling is raised meanwhile,
 * so the department combo's add-new entry is not acted on during a refill. save gathers the
 * widgets into a RecordInput and passes it to addRecord or modifyRecord under guarded, keeping the
 * document number in m_saved. OK accepts after a successful save. Print accepts only when an id to
 * print is known, and rejects otherwise.
 */
#include "accounts/record_dialog.h"
#include "accounts/form_kit.h"
#include "ui/widget_kit.h"
#include "accounts/tf_fylx.h"
#include "engine/cash_kinds.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/clock.h"
#include "masterdata/tf_dept.h"
#include "ui/keyed_combo.h"
#include "ui/typed_chars.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecordDialog::RecordDialog(RecordSide side, DialogMode mode, qlonglong rowId, QWidget *parent)
    : HvForm(parent), m_side(side), m_mode(mode), m_rowId(rowId)
{
    const bool ex = side == RecordSide::Expense;
    setObjectName(ex ? QStringLiteral("F_Fyjsr_Add") : QStringLiteral("F_Fyjsr_Add1"));
    setWindowTitle(ex ? QStringLiteral("费用信息") : QStringLiteral("收入信息"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto combo = [this](const char *name) {
        auto *c = new KeyedCombo(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    comLx = combo("comLx");
    comUser = combo("comUser");
    comZh = combo("comZh");
    comDept = combo("comDept");
    tje = amountEdit(this, "tje");
    tje->setMaxLength(10);
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(50);
    dropTypedChars(tnote);
    dateFs = dateEdit(this, "dateFs", sysToday());
    btnType = new QPushButton(QStringLiteral("..."), this);
    btnType->setObjectName(QStringLiteral("btnType"));
    int r = 0;
    auto row = [&](const QString &label, QWidget *w, QWidget *extra = nullptr) {
        g->addWidget(new QLabel(label, this), r, 0);
        g->addWidget(w, r, 1);
        if (extra) g->addWidget(extra, r, 2);
        ++r;
    };
    row(ex ? QStringLiteral("费用名称：") : QStringLiteral("收入名称："), comLx, btnType);
    row(ex ? QStringLiteral("费用金额：") : QStringLiteral("收入金额："), tje);
    row(QStringLiteral("经办人："), comUser);
    row(ex ? QStringLiteral("付款账户：") : QStringLiteral("收款账户："), comZh);
    row(QStringLiteral("部门名称："), comDept);
    row(QStringLiteral("备注："), tnote);
    row(QStringLiteral("发生日期："), dateFs);
    lay->addLayout(g);
    auto *bar = new QHBoxLayout;
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnPrint = addButton(this, bar, "btnPrint", QStringLiteral("打印(F4)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &RecordDialog::btnOKClick);
    connect(btnPrint, &QPushButton::clicked, this, &RecordDialog::btnPrintClick);
    connect(btnType, &QPushButton::clicked, this, &RecordDialog::btnTypeClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Picking the kAddNewDept item opens the department picker. Refills raise m_refilling, so they
    // never trigger it.
    connect(comDept, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_refilling && comDept->itemText(i) == kAddNewDept) deptChosen(i);
    });
}

void RecordDialog::fillTypes()
{
    // Expense types are those with fy_fx=0, and income types those with fy_fx=1.
    fillComboWhere(*comLx, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"), QStringLiteral("id"),
                   m_side == RecordSide::Expense ? QStringLiteral("where fy_fx=0") : QStringLiteral("where fy_fx=1"),
                   QString());
}

void RecordDialog::FormActivate()
{
    m_refilling = true;
    // When csBcqdy is true the print button is hidden, and btnPrintClick then does nothing.
    btnPrint->setVisible(!isTrue(csBcqdy));
    fillTypes();
    fillStaff(*comUser);
    fillAccounts(*comZh, QString(), kNoAccount);
    fillComboWhere(*comDept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                   QStringLiteral("id"), QStringLiteral("where 1=1"), kAddNewDept);
    if (m_mode == DialogMode::Add) {
        // Each combo selects its first item, or -1 when it is empty.
        for (KeyedCombo *c : {comLx, comUser, comZh, comDept}) c->setCurrentIndex(c->count() ? 0 : -1);
        tnote->clear();
        setAmount(tje, 0);
        dateFs->setDate(sysToday());
    } else {
        const ResultSet rs = openSelect(QStringLiteral("select a.*,b.u_name,c.de_name from jxc_yyfy a left join jxc_user b "
                                                       "on a.u_sn=b.u_sn left join jxc_dept c on a.de_sn=c.de_sn where a.id=?"),
                                        {m_rowId});
        if (!rs.isEmpty()) {
            comUser->setCurrentIndex(comUser->indexOfText(rs.text(0, "u_name")));
            comDept->setCurrentIndex(comDept->indexOfText(rs.text(0, "de_name")));
            comZh->setCurrentIndex(comZh->indexOfText(rs.text(0, "fy_kmmc")));
            comLx->setCurrentIndex(comLx->indexOfText(rs.text(0, "fy_lx")));
            tnote->setText(rs.text(0, "fy_note"));
            const double je = rs.num(0, "fy_je");
            // For an expense the stored amount is shown negated, so an fy_je of -120 shows as 120.
            setAmount(tje, m_side == RecordSide::Expense ? -je : je);
            // Only the first ten characters of fy_rq are read as yyyy-MM-dd, so any time part is
            // dropped.
            dateFs->setDate(QDate::fromString(rs.text(0, "fy_rq").left(10), QStringLiteral("yyyy-MM-dd")));
        }
    }
    m_refilling = false;
}

void RecordDialog::deptChosen(int index)
{
    if (m_refilling || comDept->itemText(index) != kAddNewDept) return;
    m_refilling = true;
    // The add-new entry is deselected before the picker opens. If the picker is cancelled, no
    // department stays selected after the refill.
    comDept->setCurrentIndex(-1);
    const std::optional<DeptChoice> chosen = TF_Dept::pick(this);
    // The list may have gained departments: refilled, with the one chosen selected.
    fillComboWhere(*comDept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                   QStringLiteral("id"), QStringLiteral("where 1=1"), kAddNewDept);
    comDept->setCurrentIndex(chosen ? comDept->indexOfText(chosen->name) : -1);
    m_refilling = false;
}

void RecordDialog::btnTypeClick()
{
    {
        // The inner block destroys the type dialog before the list is refilled. Afterwards the
        // first type is selected, not the one chosen before.
        TF_Fylx types(m_side, this);
        types.showModal();
    }
    fillTypes();
    comLx->setCurrentIndex(comLx->count() ? 0 : -1);
}

bool RecordDialog::save()
{
    RecordInput in;
    in.type = comLx->currentText();
    in.amount = amountOf(tje);
    in.staffSn = comUser->currentKey();
    in.staffName = comUser->currentText();
    in.deptSn = comDept->currentKey();
    in.deptName = comDept->currentText();
    in.account = comZh->currentText();
    in.note = tnote->text();
    in.date = dateFs->date();
    // save returns what guarded returns for the add or change.
    return guarded([&] {
        if (m_mode == DialogMode::Add) {
            m_saved = addRecord(m_side, in);
        } else {
            modifyRecord(m_side, m_rowId, in);
            // modifyRecord returns no number, so it is read back by id for m_saved.
            m_saved = queryScalar(QStringLiteral("select gl_djh from jxc_yyfy where id=?"), {m_rowId});
        }
    });
}

void RecordDialog::btnOKClick()
{
    if (save()) accept();
}

void RecordDialog::btnPrintClick()
{
    // The button can be hidden by csBcqdy, and a hidden button does nothing here.
    if (btnPrint->isHidden()) return;
    // A refused save closes the dialog and prints nothing.
    if (save()) m_printId = recordId(m_saved).toLongLong();
    if (m_printId)
        accept();
    else
        reject();
}
