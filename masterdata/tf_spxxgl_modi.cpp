/*
 * Edits an existing product on ProductEditor's form. FormShow reloads the class tree and lists,
 * reads the stored row by id into each box, records productStamp in m_seen and opens the product's
 * units and barcodes by code. btnSaveClick checks the row still exists, checks the entry and saves
 * the picture, then passes the entry and m_seen to modifyProduct; a refusal that the row is gone
 * or changed elsewhere closes the form. m_code, m_seen and the expiry state all come from
 * FormShow, so it must run before a save.
 */
#include "masterdata/tf_spxxgl_modi.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"
#include "books/serials.h"
#include "masterdata/class_tree.h"
#include "masterdata/photos.h"
#include "masterdata/tf_dwgl.h"
#include "masterdata/tf_hjxx.h"
#include "masterdata/tf_spxxgl_dw.h"
#include "masterdata/tf_spxxgl_pic.h"
#include "masterdata/tf_spxxgl_tm.h"
#include "masterdata/units.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

TF_Spxxgl_Modi::TF_Spxxgl_Modi(qlonglong id, QWidget *parent) : ProductEditor(QStringLiteral("修改商品"), false, parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Spxxgl_Modi"));
    chkSameTc = new QCheckBox(QStringLiteral("当前类别采用相同提成"), this);
    chkSameTc->setObjectName(QStringLiteral("chkSameTc"));
    // Index 1 puts the checkbox second in the editor's layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, chkSameTc);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Modi::btnSaveClick);
}

// Unit editing from here runs in the saved-product mode of a modify or an add.
QString TF_Spxxgl_Modi::dwMode(bool modify) const { return modify ? kModeModiSaved : kModeAddSaved; }

void TF_Spxxgl_Modi::FormShow()
{
    tabs->setCurrentIndex(0);
    classPanel->hide();
    classTree->reload();
    fillLists();
    applyRules();
    // The same-commission choice is reset on every show and never carried over.
    chkSameTc->setChecked(false);
    const ResultSet rs = openSelect(QStringLiteral("select a.*,b.gc_name as class_name from jxc_goods a left join jxc_goodsclass b "
                                                   "on a.gc_sn=b.gc_sn where a.id=?"),
                                    {m_id});
    // With no row nothing is loaded; saving then finds the id gone and closes.
    if (rs.isEmpty()) return;
    auto t = [&](const char *c) { return rs.text(0, QLatin1String(c)); };
    // A product imported or written elsewhere may hold a longer text than a box
    // takes when typing: the box grows to it, so a save never cuts it short.
    auto put = [](QLineEdit *e, const QString &text) {
        if (text.size() > e->maxLength()) e->setMaxLength(text.size());
        e->setText(text);
    };
    m_code = t("g_sn");
    m_gcSn = t("gc_sn");
    m_seen = productStamp(m_id);
    m_gcCid = t("gc_cid");
    // The barcode class starts as the product's own class.
    m_barcodeClass = m_gcCid;
    g_sn->setText(m_code);
    put(gc_name, t("class_name"));
    put(g_name, t("g_name"));
    put(g_sptm, t("g_sptm"));
    put(gg_name, t("gg_name"));
    // A unit deleted from the unit list since, or a device class an import
    // wrote, stays the product's until another is chosen.
    if (!t("dw_name").isEmpty() && ComDw->indexOfText(t("dw_name")) < 0) ComDw->addText(t("dw_name"));
    // After that addition a stored unit is always found; an empty unit gives index -1, so nothing
    // is selected.
    ComDw->setCurrentIndex(ComDw->indexOfText(t("dw_name")));
    if (!t("g_yjlx").isEmpty() && comYjlx->findText(t("g_yjlx")) < 0) comYjlx->addItem(t("g_yjlx"));
    comYjlx->setCurrentText(t("g_yjlx"));
    put(g_zdkc, t("g_zdkc"));
    auto n = [&](const char *c) { return rs.num(0, QLatin1String(c)); };
    setPrices({n("g_jj"), n("g_sj"), n("g_sj1"), n("g_sj2"), n("g_sj3"), n("g_sj4"), n("g_sj5"), n("g_lsj")});
    put(g_sccs, t("g_sccs"));
    put(g_bz, t("g_bz"));
    put(color_name, t("color_name"));
    put(gg_jm, t("gg_jm"));
    put(color_jm, t("color_jm"));
    put(g_clxs, t("g_clxs"));
    put(g_bzq, t("g_bzq"));
    put(g_zczh1, t("g_zczh1"));
    put(g_zczh2, t("g_zczh2"));
    put(g_zczh3, t("g_zczh3"));
    put(g_zczh5, t("g_zczh5"));
    put(g_ybbh, t("g_ybbh"));
    put(g_spm, t("g_spm"));
    put(g_tym, t("g_tym"));
    // Flags are stored as the text "True"; any other text, empty included, reads as unchecked.
    chkZp->setChecked(t("g_iszp") == QLatin1String("True"));
    chkSy->setChecked(t("g_sy") == QLatin1String("True"));
    // Only the whole part is shown: 12.7 becomes 12, as the qint64 cast drops the fraction.
    g_zpjf->setText(QString::number(qint64(n("g_zpjf"))));
    chkGdcbj->setChecked(t("g_gdcbj") == QLatin1String("True"));
    // Only the first ten characters are parsed, so a stored date-time still yields its date; a
    // stored text that is no date leaves the picker on its previous date.
    const QDate expiry = QDate::fromString(t("g_zczhyxq").left(10), QStringLiteral("yyyy-MM-dd"));
    if (expiry.isValid()) g_zczhyxq->setDate(expiry);
    // The raw text and the date the picker showed are kept, so a save can tell whether the user
    // picked another date.
    m_keepExpiry = !expiry.isValid();
    m_keptExpiry = t("g_zczhyxq");
    m_shownExpiry = g_zczhyxq->date();
    comHjxx->setEditText(t("hj_name"));
    // Both the checkbox and the box's enabling follow whether the stored value is above zero.
    chkCl->setChecked(n("g_clxs") > 0);
    g_clxs->setEnabled(n("g_clxs") > 0);
    // The commission kind is clamped to 0..3, e.g. 5 gives 3 and -1 gives 0.
    comTcbl->setCurrentIndex(qBound(0, int(n("g_tclb")), 3));
    tclbChanged();
    // A rate is shown only for a kind other than 0, with four decimals.
    if (comTcbl->currentIndex() != 0) tTcbl->setText(formatFloat(QStringLiteral("0.0000"), n("g_tc")));
    tpic->clear();
    Image_Pic->clear();
    // The photo is the file named after the product code with .jpg.
    const QString pic = picturePath(m_code + QStringLiteral(".jpg"));
    if (QFile::exists(pic)) Image_Pic->setPixmap(QPixmap(pic));
    dmSet(QStringLiteral("Q_GoodsDw")).setTable(QStringLiteral("jxc_goodsdw"));
    dmSet(QStringLiteral("Q_GoodsDw")).open(QStringLiteral("select * from jxc_goodsdw where g_sn=?"), {m_code});
    dmSet(QStringLiteral("Q_GoodsTmp")).setTable(QStringLiteral("jxc_goodstm"));
    dmSet(QStringLiteral("Q_GoodsTmp")).open(QStringLiteral("select * from jxc_goodstm where g_sn=?"), {m_code});
    // The code is fixed once anything names the product.
    g_sn->setEnabled(!productInUse(m_code));
    chkSameTc->setEnabled(commissionRight());
}

void TF_Spxxgl_Modi::btnSaveClick()
{
    if (queryScalar(QStringLiteral("select id from jxc_goods where id=?"), {m_id}).isEmpty()) {
        // Deleted at another workstation: nothing left to save; the list shows what is stored.
        Msg::info(kGoodsGone);
        reject();
        return;
    }
    // A refused entry or picture leaves the form open with what was typed.
    if (!entryAccepted(m_id)) return;
    if (!savePicture(g_sn->text().trimmed())) return;
    ProductEntry e = entry();
    // An imported expiry that is no date ("长期", "2026.3.10") is not replaced by the picker's fallback.
    if (m_keepExpiry && g_zczhyxq->date() == m_shownExpiry) e.zczhyxq = m_keptExpiry;
    const QString refusal = modifyProduct(m_id, e, chkSameTc->isChecked(), m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        // Other refusals keep the form open for correction.
        if (refusal == kGoodsGone || refusal == kRowChangedElsewhere) reject();
        return;
    }
    // The photo follows a new code (a later product of the old code must not show it).
    const QString newCode = g_sn->text().trimmed();
    // The rename happens only when the new code has no photo yet, so one already there is never
    // overwritten.
    if (newCode != m_code && !QFile::exists(picturePath(newCode + QStringLiteral(".jpg"))))
        QFile::rename(picturePath(m_code + QStringLiteral(".jpg")), picturePath(newCode + QStringLiteral(".jpg")));
    accept();
}
