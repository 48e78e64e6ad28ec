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
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, chkSameTc);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Modi::btnSaveClick);
}

QString TF_Spxxgl_Modi::dwMode(bool modify) const { return modify ? kModeModiSaved : kModeAddSaved; }

void TF_Spxxgl_Modi::FormShow()
{
    tabs->setCurrentIndex(0);
    classPanel->hide();
    classTree->reload();
    fillLists();
    applyRules();
    chkSameTc->setChecked(false);
    const ResultSet rs = openSelect(QStringLiteral("select a.*,b.gc_name as class_name from jxc_goods a left join jxc_goodsclass b "
                                                   "on a.gc_sn=b.gc_sn where a.id=?"),
                                    {m_id});
    if (rs.isEmpty()) return;
    auto t = [&](const char *c) { return rs.text(0, QLatin1String(c)); };
    m_code = t("g_sn");
    m_gcSn = t("gc_sn");
    m_gcCid = t("gc_cid");
    m_barcodeClass = m_gcCid;
    g_sn->setText(m_code);
    gc_name->setText(t("class_name"));
    g_name->setText(t("g_name"));
    g_sptm->setText(t("g_sptm"));
    gg_name->setText(t("gg_name"));
    ComDw->setCurrentIndex(ComDw->indexOfText(t("dw_name")));
    comYjlx->setCurrentText(t("g_yjlx"));
    g_zdkc->setText(t("g_zdkc"));
    auto n = [&](const char *c) { return rs.num(0, QLatin1String(c)); };
    setPrices({n("g_jj"), n("g_sj"), n("g_sj1"), n("g_sj2"), n("g_sj3"), n("g_sj4"), n("g_sj5"), n("g_lsj")});
    g_sccs->setText(t("g_sccs"));
    g_bz->setText(t("g_bz"));
    color_name->setText(t("color_name"));
    gg_jm->setText(t("gg_jm"));
    color_jm->setText(t("color_jm"));
    g_clxs->setText(t("g_clxs"));
    g_bzq->setText(t("g_bzq"));
    g_zczh1->setText(t("g_zczh1"));
    g_zczh2->setText(t("g_zczh2"));
    g_zczh3->setText(t("g_zczh3"));
    g_zczh5->setText(t("g_zczh5"));
    g_ybbh->setText(t("g_ybbh"));
    g_spm->setText(t("g_spm"));
    g_tym->setText(t("g_tym"));
    chkZp->setChecked(t("g_iszp") == QLatin1String("True"));
    chkGdcbj->setChecked(t("g_gdcbj") == QLatin1String("True"));
    g_zczhyxq->setDate(QDate::fromString(t("g_zczhyxq").left(10), QStringLiteral("yyyy-MM-dd")));
    comHjxx->setEditText(t("hj_name"));
    chkCl->setChecked(n("g_clxs") > 0);
    g_clxs->setEnabled(n("g_clxs") > 0);
    comTcbl->setCurrentIndex(qBound(0, int(n("g_tclb")), 3));
    tclbChanged();
    if (comTcbl->currentIndex() != 0) tTcbl->setText(formatFloat(QStringLiteral("0.0000"), n("g_tc")));
    tpic->clear();
    Image_Pic->clear();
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
    if (!entryAccepted(m_id)) return;
    if (!savePicture(g_sn->text().trimmed())) return;
    const QString refusal = modifyProduct(m_id, entry(), chkSameTc->isChecked());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kGoodsGone) reject();
        return;
    }
    accept();
}
