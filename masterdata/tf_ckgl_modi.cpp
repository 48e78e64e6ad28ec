/*
 * Modifies the warehouse of one code. FormShow takes the row's stamp and then loads the row from
 * jxc_ckxx into the fields. OK passes the entry and that stamp to modifyWarehouse, which returns a
 * refusal message instead of saving when it declines.
 */
#include "masterdata/tf_ckgl_modi.h"
#include "ui/msg_box.h"
#include "books/row_stamp.h"
#include "masterdata/warehouses.h"
#include "books/data_module.h"
#include "ui/dataset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TF_Ckgl_Modi::TF_Ckgl_Modi(const QString &code, QWidget *parent)
    : WarehouseDialog(QStringLiteral("修改仓库"), QStringLiteral("选择负责人"), parent), m_code(code)
{
    setObjectName(QStringLiteral("F_Ckgl_Modi"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Ckgl_Modi::btnOKClick);
}

void TF_Ckgl_Modi::FormShow()
{
    // The stamp is taken before the row is read, so it is never newer than the fields shown.
    m_seen = warehouseStamp(m_code);
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_ckxx where ck_sn=?"), {m_code});
    // When no row has this code, the fields stay as they are and the operator tree is filled
    // empty.
    if (rs.isEmpty()) {
        fillTree(QString());
        return;
    }
    tname->setText(rs.text(0, QStringLiteral("ck_name")));
    tfzr->setText(rs.text(0, QStringLiteral("ck_fzr")));
    ttele->setText(rs.text(0, QStringLiteral("ck_tele")));
    taddress->setText(rs.text(0, QStringLiteral("ck_address")));
    tnote->setText(rs.text(0, QStringLiteral("ck_note")));
    // The flags are stored as text; only "True" checks the box, and any other value leaves it
    // unchecked.
    chkDefault->setChecked(rs.text(0, QStringLiteral("ck_default")) == QLatin1String("True"));
    chkPos->setChecked(rs.text(0, QStringLiteral("ck_pos")) == QLatin1String("True"));
    fillTree(rs.text(0, QStringLiteral("ck_aname")));
    tname->setFocus();
}

void TF_Ckgl_Modi::btnOKClick()
{
    const WarehouseEntry e = entry();
    if (!entryAccepted(e)) return;
    // Any other refusal leaves the dialog open so the entry can be corrected.
    const QString refusal = modifyWarehouse(dmSet(QStringLiteral("Q_Ckxx")), m_code, e, m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    accept();
}
