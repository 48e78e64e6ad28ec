/*
 * Extra-barcode dialog. FormActivate fills the two fields from the row being edited. btnOKClick
 * validates the code, saves it and moves the product dialog's Q_GoodsTmp onto the saved row.
 * Validation happens in two steps: extraBarcodeRefusal returns a message before anything is
 * written, and saveExtraBarcode can still refuse by returning a negative id with its reason in
 * late. In both cases the dialog stays open.
 */
#include "masterdata/tf_spxxgl_tm.h"
#include "masterdata/product_codes.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Tm::TF_Spxxgl_Tm(const BarcodeDlgArg &arg, QWidget *parent) : HvForm(parent), m_arg(arg)
{
    setObjectName(QStringLiteral("F_Spxxgl_Tm"));
    setWindowTitle(QStringLiteral("一品多码设置"));
    // With this on, Enter moves from the barcode to the note instead of ending the dialog.
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    g_sptm = new QLineEdit(this);
    g_sptm->setObjectName(QStringLiteral("g_sptm"));
    g_sptm->setMaxLength(60);
    g_tmbz = new QLineEdit(this);
    g_tmbz->setObjectName(QStringLiteral("g_tmbz"));
    g_tmbz->setMaxLength(16);
    form->addRow(QStringLiteral("商品条码："), g_sptm);
    form->addRow(QStringLiteral("条码备注："), g_tmbz);
    lay->addLayout(form);
    auto *hint = new QLabel(QStringLiteral("条码备注在商品销售或POS销售时会出现在商品名称后面"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    lay->addWidget(hint);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Tm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Tm::FormActivate()
{
    g_sptm->clear();
    g_tmbz->clear();
    // Only the two modify modes load a row. Other modes start with both fields blank.
    if (m_arg.mode == kModeModiNew || m_arg.mode == kModeModiSaved) {
        // kModeModiNew reads the working table jxc_goodstmp and kModeModiSaved reads jxc_goodstm.
        // Only these two literals are ever placed into the query text; the id is bound as a
        // parameter.
        const QString table = m_arg.mode == kModeModiNew ? QStringLiteral("jxc_goodstmp") : QStringLiteral("jxc_goodstm");
        const ResultSet rs = openSelect(QStringLiteral("select g_sptm,g_tmbz from %1 where id=?").arg(table), {m_arg.rowId});
        // If no row has that id, the fields stay empty.
        if (!rs.isEmpty()) {
            g_sptm->setText(rs.text(0, 0));
            g_tmbz->setText(rs.text(0, 1));
        }
    }
    g_sptm->setFocus();
}

void TF_Spxxgl_Tm::btnOKClick()
{
    const QString refusal = extraBarcodeRefusal(m_arg, g_sptm->text());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    QString late;
    // The id is kept for savedId(); a value below 0 means nothing was saved.
    m_savedId = saveExtraBarcode(m_arg, g_sptm->text(), g_tmbz->text(), &late);
    if (m_savedId < 0) {
        Msg::info(late);
        return;
    }
    Dataset &rows = dmSet(QStringLiteral("Q_GoodsTmp"));
    // The dataset is reloaded before locateId so that a newly inserted row is present when the
    // cursor is moved to it.
    if (rows.isActive()) {
        rows.refresh();
        rows.locateId(m_savedId);
    }
    accept();
}
