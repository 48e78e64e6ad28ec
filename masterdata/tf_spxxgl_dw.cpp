/*
 * The "辅助单位设置" dialog edits one auxiliary unit: its unit, factor, barcode and prices. FormActivate
 * fills the boxes for the mode handed over: the adding modes start at factor 1 with empty prices,
 * while the modifying modes read the row from jxc_goodsdwtmp or jxc_goodsdw. showPrices and the
 * stored factor remember both the text shown and the exact values, so entry() returns exact values
 * for boxes left untouched. m_filling keeps the change handlers quiet while code fills the boxes.
 * Save checks with auxUnitRefusal, saves through saveAuxUnit and refreshes Q_GoodsDw on the saved
 * row.
 */
#include "masterdata/tf_spxxgl_dw.h"
#include "masterdata/product_editor.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "masterdata/tf_dwgl.h"
#include "masterdata/units.h"
#include "ui/widget_kit.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Dw::TF_Spxxgl_Dw(const AuxUnitDlgArg &arg, QWidget *parent) : HvForm(parent), m_arg(arg)
{
    setObjectName(QStringLiteral("F_Spxxgl_Dw"));
    setWindowTitle(QStringLiteral("辅助单位设置"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lay->addLayout(form);
    ComDw = new KeyedCombo(this);
    ComDw->setObjectName(QStringLiteral("ComDw"));
    keepsWhole(ComDw, kNewUnitItem);
    form->addRow(QStringLiteral("单        位："), ComDw);
    auto mk = [this, form](QLineEdit *&e, const char *name, const QString &caption) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(caption, e);
    };
    mk(g_zhxs, "g_zhxs", QStringLiteral("转换系数："));
    numberOnly(g_zhxs, 4);
    mk(g_sptm, "g_sptm", QStringLiteral("商品条码："));
    g_sptm->setMaxLength(64);
    mk(g_jj, "g_jj", QStringLiteral("预设进价："));
    mk(g_sj, "g_sj", QStringLiteral("预设售价："));
    mk(g_sj1, "g_sj1", QStringLiteral("一级批发价："));
    mk(g_sj2, "g_sj2", QStringLiteral("二级批发价："));
    mk(g_sj3, "g_sj3", QStringLiteral("三级批发价："));
    mk(g_sj4, "g_sj4", QStringLiteral("四级批发价："));
    mk(g_sj5, "g_sj5", QStringLiteral("五级批发价："));
    mk(g_lsj, "g_lsj", QStringLiteral("零  售  价："));
    // The level-price rows show only with sysParams.levelPrices, and the retail row only when
    // csLsj is true.
    const bool levels = sysParams.levelPrices, retail = isTrue(csLsj);
    for (QLineEdit *e : {g_sj1, g_sj2, g_sj3, g_sj4, g_sj5}) form->setRowVisible(e, levels);
    form->setRowVisible(g_lsj, retail);
    for (QLineEdit *e : {g_jj, g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj}) numberOnly(e);
    // A note speaks only of the prices the dialog shows.
    auto *notes = new QLabel(priceNotes(true).join(QLatin1Char('\n')), this);
    notes->setObjectName(QStringLiteral("lNotes"));
    notes->setWordWrap(true);
    lay->addWidget(notes);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Dw::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(g_zhxs, &QLineEdit::textChanged, this, &TF_Spxxgl_Dw::factorChanged);
    // Programmatic index changes while m_filling is set skip ComDwChange.
    connect(ComDw, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) ComDwChange();
    });
}

void TF_Spxxgl_Dw::showPrices(const ProductPrices &p)
{
    const double values[] = {p.jj, p.sj, p.sj1, p.sj2, p.sj3, p.sj4, p.sj5, p.lsj};
    QLineEdit *edits[] = {g_jj, g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj};
    for (int i = 0; i < 8; ++i) {
        // With 2 decimals, 3.456 shows as "3.46" while m_stored keeps 3.456.
        edits[i]->setText(QString::number(roundN(values[i], m_decimals), 'f', m_decimals));
        m_shown[i] = edits[i]->text();
        m_stored[i] = values[i];
    }
}

void TF_Spxxgl_Dw::FormActivate()
{
    NumberFormat f;
    setJeEditFormat(f);
    // A negative decimals setting falls back to 2.
    m_decimals = f.decimals >= 0 ? f.decimals : 2;
    m_filling = true;
    const bool modi = m_arg.mode == kModeModiNew || m_arg.mode == kModeModiSaved;
    if (!modi) {
        fillUnitCombo(*ComDw, QString());
        g_zhxs->setText(QStringLiteral("1"));
        g_sptm->clear();
        showPrices({});
    } else {
        // An unsaved product's units sit in the scratch table; a saved product's units sit in
        // jxc_goodsdw.
        const QString table = m_arg.mode == kModeModiNew ? QStringLiteral("jxc_goodsdwtmp") : QStringLiteral("jxc_goodsdw");
        const ResultSet rs = openSelect(QStringLiteral("select * from %1 where id=?").arg(table), {m_arg.rowId});
        // The combo is filled even when the row is missing, with no unit chosen then.
        fillUnitCombo(*ComDw, rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("dw_name")));
        if (!rs.isEmpty()) {
            g_sptm->setText(rs.text(0, QStringLiteral("g_sptm")));
            m_storedFactor = rs.num(0, QStringLiteral("g_zhxs"));
            // Shown to four decimals, with the exact value kept so an untouched box saves it
            // unchanged.
            g_zhxs->setText(formatFloat(QStringLiteral("0.0000"), m_storedFactor));
            m_shownFactor = g_zhxs->text();
            auto n = [&](const char *c) { return rs.num(0, QLatin1String(c)); };
            showPrices({n("g_jj"), n("g_sj"), n("g_sj1"), n("g_sj2"), n("g_sj3"), n("g_sj4"), n("g_sj5"), n("g_lsj")});
        }
    }
    m_filling = false;
    ComDw->setFocus();
}

void TF_Spxxgl_Dw::factorChanged()
{
    // In the modifying modes the prices stay as read. An unparsable factor counts as 0.
    if (m_filling || (m_arg.mode != kModeAddNew && m_arg.mode != kModeAddSaved)) return;
    // The prices handed over by the product dialog are scaled by the factor and shown afresh.
    showPrices(scaledPrices(m_arg.prices, strToFloatDef(g_zhxs->text(), 0)));
}

void TF_Spxxgl_Dw::ComDwChange()
{
    // An empty unit list only warns.
    if (ComDw->count() == 0) {
        Msg::info(QStringLiteral("请添加商品单位！"));
        return;
    }
    // Only the new-unit item starts a pick; ordinary units need nothing.
    if (ComDw->currentText() != kNewUnitItem) return;
    m_filling = true;
    // The index is cleared before the pick, with m_filling keeping the change from calling back in
    // here.
    ComDw->setCurrentIndex(-1);
    pickUnitInto(*ComDw, QStringLiteral("spxxgl_dw"), this);
    m_filling = false;
}

AuxUnitEntry TF_Spxxgl_Dw::entry() const
{
    AuxUnitEntry e;
    // With no selection the unit is "".
    e.unit = ComDw->currentIndex() >= 0 ? ComDw->currentText() : QString();
    // m_shownFactor is set only when an existing row was read, so in the adding modes the typed
    // text is always parsed. Stored 2.33335 shows as "2.3334" and saves back as 2.33335 if
    // untouched.
    e.factor = !m_shownFactor.isNull() && g_zhxs->text() == m_shownFactor ? m_storedFactor : strToFloatDef(g_zhxs->text(), 0);
    e.barcode = g_sptm->text();
    // A box left as shown gives the value it was filled with, not its rounded display.
    const QLineEdit *edits[] = {g_jj, g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj};
    double v[8];
    for (int i = 0; i < 8; ++i) v[i] = edits[i]->text() == m_shown[i] ? m_stored[i] : strToFloatDef(edits[i]->text(), 0);
    e.prices = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    return e;
}

void TF_Spxxgl_Dw::btnSaveClick()
{
    const AuxUnitEntry e = entry();
    // Checked before anything is written; a refusal keeps the dialog open.
    const QString refusal = auxUnitRefusal(m_arg, e);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    QString late;
    // A negative id means the save failed, with the reason in late.
    m_savedId = saveAuxUnit(m_arg, e, &late);
    if (m_savedId < 0) {
        Msg::info(late);
        return;
    }
    Dataset &rows = dmSet(QStringLiteral("Q_GoodsDw"));
    if (rows.isActive()) {
        rows.refresh();
        // Refreshed and moved onto the saved row for the product dialog to show.
        rows.locateId(m_savedId);
    }
    accept();
}
