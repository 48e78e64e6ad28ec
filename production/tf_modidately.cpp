/*
 * Runs the header-edit dialog for a pending department document found by its number. FormActivate
 * fills the warehouse, department and staff combos, then loads the document's first header row
 * whose status is not 1. This happens under m_filling, so setting the date does not count as a
 * user change. Moving the date proposes the next free number of the new day, and a date that
 * confirmDocDate declines puts back the stored date and number. btnSaveClick collects the fields
 * into a HeaderEdit for deptdocs::saveHeaderEdit. On success it keeps the resulting number for
 * saved() and closes.
 */
#include "production/tf_modidately.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "production/dept_docs.h"
#include "ui/doc_form/doc_form.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The format shared by stored header dates, new numbers and the saved value.
const QString kFmt = QStringLiteral("yyyy-MM-dd");
}

TF_ModiDateLy::TF_ModiDateLy(const QString &djh, QWidget *parent) : HvForm(parent), m_djh(djh)
{
    setObjectName(QStringLiteral("F_ModiDateLy"));
    setWindowTitle(QStringLiteral("修改开单日期"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 0);
    gldjh = labelNamed(this, "gldjh");
    gldjh->setText(djh);
    grid->addWidget(gldjh, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
    dateCg = dateEdit(this, "dateCg", sysToday());
    grid->addWidget(dateCg, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 2, 0);
    comCk2 = keyedCombo(this, "comCk2");
    grid->addWidget(comCk2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("部门名称："), this), 3, 0);
    comDept = keyedCombo(this, "comDept");
    grid->addWidget(comDept, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("经办人："), this), 4, 0);
    comUser = keyedCombo(this, "comUser");
    grid->addWidget(comUser, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("备注："), this), 5, 0);
    tnote = lineEdit(this, "tnote");
    tnote->setMaxLength(100);
    grid->addWidget(tnote, 5, 1);
    lay->addLayout(grid);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnSave = addButton(this, row, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, row, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    connect(btnSave, &QPushButton::clicked, this, &TF_ModiDateLy::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Programmatic setDate calls run with m_filling set, so only the user's edits reach
    // dateCgChange.
    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_filling) dateCgChange(d);
    });
    resize(380, 260);
}

void TF_ModiDateLy::FormActivate()
{
    m_filling = true;
    // An unknown prefix gives a null kind; the header stays unread and the fields keep their
    // defaults.
    const DocKind *k = docKindOf(m_djh);
    ResultSet h;
    if (k && *k->status)
        h = openSelect(QStringLiteral("select a.%1,a.%2,a.ck_sn,a.de_sn,a.u_sn from %3 a where a.gl_djh=? and ifnull(a.%4,0)<>1 "
                                      "order by a.id limit 1")
                           .arg(L(k->date), headerColumn(*k, "note"), L(k->header), L(k->status)),
                       {m_djh});
    fillComboWhere(*comDept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"), QStringLiteral("id"),
                   QStringLiteral("where 1=1"), QString());
    comCk2->clear();
    {
        QString sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
        Params ps;
        // When csCgyh is "1" and the user's role is not the admin role, only warehouses whose
        // ck_asn contains adminSn are listed; this is a substring match.
        if (csCgyh == QLatin1String("1") && roleSn != kAdminRole) {
            sql += QStringLiteral(" where ck_asn like ?");
            ps << QLatin1Char('%') + adminSn + QLatin1Char('%');
        }
        const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), ps);
        for (int r = 0; r < rs.rowCount(); ++r) comCk2->addKeyed(rs.text(r, 0), rs.text(r, 1));
    }
    // The entry form's staff list: production the purchasing staff, requisitions everyone.
    fillUserCombo(*comUser, k && deptdocs::isProduction(*k) ? QStringLiteral("u_cg") : QString(), QString());
    if (!h.isEmpty()) {
        // Only the first ten characters are parsed, so a stored value with a time part still reads
        // as a date.
        m_stored = QDate::fromString(h.text(0, 0).left(10), kFmt);
        dateCg->setDate(m_stored);
        tnote->setText(h.text(0, 1));
        comCk2->selectKey(h.text(0, 2));
        comDept->selectKey(h.text(0, 3));
        comUser->selectKey(h.text(0, 4));
    }
    gldjh->setText(m_djh);
    // Cleared last, after every setDate above has run.
    m_filling = false;
}

void TF_ModiDateLy::dateCgChange(const QDate &d)
{
    // Going back to the stored date restores the document's own number rather than asking for a
    // new one.
    if (d == m_stored) {
        gldjh->setText(m_djh);
        return;
    }
    // When the date is declined, the stored date is put back under m_filling, so this handler does
    // not run again for the reset.
    if (!confirmDocDate(d)) {
        m_filling = true;
        dateCg->setDate(m_stored);
        m_filling = false;
        gldjh->setText(m_djh);
        return;
    }
    const DocKind *k = docKindOf(m_djh);
    // The label shows the proposed number for the new day; with an unknown kind it keeps the
    // previous text.
    if (k) gldjh->setText(freeDocNumber(*k, d.toString(kFmt)));
}

void TF_ModiDateLy::btnSaveClick()
{
    deptdocs::HeaderEdit e;
    e.djh = m_djh;
    e.date = dateCg->date().toString(kFmt);
    // Tells the save whether the number must change, judged against the date loaded, not against
    // the last one picked.
    e.dateChanged = dateCg->date() != m_stored;
    e.proposed = gldjh->text();
    e.ckSn = comCk2->currentKey();
    e.deSn = comDept->currentKey();
    e.uSn = comUser->currentKey();
    e.note = tnote->text();
    Msg::BoxPrompter ask;
    try {
        // An empty number means the save stopped, for example at a declined prompt; the dialog
        // stays open and saved() stays empty.
        const QString no = deptdocs::saveHeaderEdit(e, ask);
        if (no.isEmpty()) return;
        m_saved = no;
    } catch (const Refusal &r) {
        // A Refusal is shown and the dialog stays open with the user's edits.
        Msg::refused(r);
        return;
    }
    // Closes only after m_saved is set, so an accepted dialog always reports its number.
    accept();
}
