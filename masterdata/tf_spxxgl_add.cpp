/*
 * The "增加商品" dialog, built on ProductEditor. FormShow clears the result, reloads the class tree
 * and stops early when no class exists; otherwise it fills the lists, applies the rules, resets
 * every box and, when opened from the list with a copy id, prefills from that product under a
 * fresh code. reset restores the defaults and reopens the scratch datasets Q_GoodsDw and
 * Q_GoodsTmp on this session's own rows. btnSaveClick checks the entry, saves the picture and the
 * product, then moves a captured camera picture onto the new code. In the picker modes it then
 * closes with the code; in the list mode it resets for the next product.
 */
#include "masterdata/tf_spxxgl_add.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/line_owner.h"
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
#include <QEvent>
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

// m_copyId stays -1 when nothing is to be copied; FormShow copies only for an id of 0 or more.
TF_Spxxgl_Add::TF_Spxxgl_Add(const QString &pickMode, qlonglong copyId, QWidget *parent)
    : ProductEditor(QStringLiteral("增加商品"), true, parent), m_pickMode(pickMode), m_copyId(copyId)
{
    setObjectName(QStringLiteral("F_Spxxgl_Add"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnSaveClick);
    connect(tewm, &QLineEdit::returnPressed, this, &TF_Spxxgl_Add::tewmEntered);
    // The filter lets the QR box's focus changes switch Enter-moves-focus off and on; see
    // eventFilter.
    tewm->installEventFilter(this);
}

// While the QR box has the focus, Enter (the scanner's last key) reaches the
// box instead of moving on, and F5 and Esc neither save nor close.
bool TF_Spxxgl_Add::eventFilter(QObject *watched, QEvent *e)
{
    // Focus in turns focus-moving off and focus out turns it back on, so Enter moves focus only
    // while the QR box lacks it.
    if (watched == tewm && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        setEnterMovesFocus(e->type() == QEvent::FocusOut);
    // The event is never consumed here, so the base class still sees every event.
    return ProductEditor::eventFilter(watched, e);
}

void TF_Spxxgl_Add::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // Setting key to 0 swallows it; every other key passes unchanged.
    if (tewm->hasFocus() && (key == Qt::Key_F5 || key == Qt::Key_Escape)) key = 0;
}

// The "New" modes tell TF_Spxxgl_Dw that the product is not saved yet, so its unit rows live in
// the scratch table jxc_goodsdwtmp.
QString TF_Spxxgl_Add::dwMode(bool modify) const { return modify ? kModeModiNew : kModeAddNew; }

void TF_Spxxgl_Add::FormShow()
{
    // Cleared first, so a dialog closed without saving reports "".
    m_result.clear();
    tabs->setCurrentIndex(0);
    classPanel->hide();
    classTree->reload();
    // queryScalar gives text, so the count is compared with "0"; with no class the form is left
    // unfilled and unreset.
    if (queryScalar(QStringLiteral("select count(*) from jxc_goodsclass")) == QLatin1String("0")) {
        Msg::info(QStringLiteral("请添加商品类别！"));
        return;
    }
    // The first class under the root, not yet taken.
    if (classTree->topLevelItemCount() > 0 && classTree->topLevelItem(0)->childCount() > 0)
        classTree->setCurrentItem(classTree->topLevelItem(0)->child(0));
    // The defaults come first, so the copied values below override them.
    fillLists();
    applyRules();
    reset();
    // Only the list mode copies; the picker modes ignore copyId.
    if (m_copyId >= 0 && m_pickMode == QLatin1String("spxxgl")) {
        const ResultSet rs = openSelect(QStringLiteral("select a.*,b.gc_name as class_name from jxc_goods a,jxc_goodsclass b "
                                                       "where a.gc_sn=b.gc_sn and a.id=?"),
                                        {m_copyId});
        if (!rs.isEmpty()) {
            auto t = [&](const char *c) { return rs.text(0, QLatin1String(c)); };
            m_gcSn = t("gc_sn");
            m_gcCid = t("gc_cid");
            gc_name->setText(t("class_name"));
            // The code itself is not copied: a new one is drawn for the copied product's class.
            g_sn->setText(nextGoodsSn(m_gcCid));
            g_name->setText(t("g_name"));
            gg_name->setText(t("gg_name"));
            ComDw->setCurrentIndex(ComDw->indexOfText(t("dw_name")));
            g_zdkc->setText(t("g_zdkc"));
            // Only the two prices are taken from the copied row; every other price keeps
            // ProductPrices' default.
            ProductPrices p;
            p.jj = rs.num(0, QStringLiteral("g_jj"));
            p.sj = rs.num(0, QStringLiteral("g_sj"));
            setPrices(p);
            g_sccs->setText(t("g_sccs"));
            g_bz->setText(t("g_bz"));
            color_name->setText(t("color_name"));
            comYjlx->setCurrentText(t("g_yjlx"));
            g_bzq->setText(t("g_bzq"));
            // The flags are stored as text, and any value other than "True" leaves the box
            // unticked.
            chkZp->setChecked(t("g_iszp") == QLatin1String("True"));
            chkSy->setChecked(t("g_sy") == QLatin1String("True"));
            // Points are shown whole: qint64 truncates toward zero, so 12.7 shows as 12.
            g_zpjf->setText(QString::number(qint64(rs.num(0, QStringLiteral("g_zpjf")))));
            classTree->selectSn(m_gcSn);
        }
    }
    g_name->setFocus();
}

void TF_Spxxgl_Add::reset()
{
    // Every text box is emptied, including the code, the QR box and the picture path.
    for (QLineEdit *e : {g_sn, tewm, g_name, g_sptm, gg_name, color_name, g_sccs, g_bz, color_jm, gg_jm, g_tym, g_zczh1, g_zczh2,
                         g_zczh3, g_zczh5, g_ybbh, g_spm, tpic})
        e->clear();
    g_zdkc->setText(QStringLiteral("0"));
    setPrices({});
    // Both the number 24 and the date default to 24 months; the date is built as yyyy-MM-dd text
    // for today plus 24 months and parsed back.
    g_bzq->setText(QStringLiteral("24"));
    g_zczhyxq->setDate(QDate::fromString(todayPlusMonthsText(24), QStringLiteral("yyyy-MM-dd")));
    chkCl->setChecked(false);
    g_clxs->setText(QStringLiteral("0.00"));
    // The coefficient box starts disabled, matching the unticked chkCl.
    g_clxs->setEnabled(false);
    chkZp->setChecked(false);
    chkSy->setChecked(false);
    g_zpjf->setText(QStringLiteral("0"));
    chkGdcbj->setChecked(false);
    comTcbl->setCurrentIndex(0);
    // Called directly, because setCurrentIndex(0) emits no change when the index is already 0.
    tclbChanged();
    comHjxx->setCurrentIndex(-1);
    comHjxx->setEditText(QString());
    Image_Pic->clear();
    // A scratch picture an earlier, unsaved product left would pass for this one's.
    QFile::remove(picturePath(QStringLiteral("jxc.jpg")));
    m_captured.clear();
    clearScratchCodes();
    // Reopened after clearScratchCodes on this session's scratch rows only, so the unit and goods
    // grids start from what is left for this product.
    dmSet(QStringLiteral("Q_GoodsDw")).setTable(QStringLiteral("jxc_goodsdwtmp"));
    dmSet(QStringLiteral("Q_GoodsDw")).open(QStringLiteral("select * from jxc_goodsdwtmp where ") + ownScratchRows(),
                                            ownScratchParams());
    dmSet(QStringLiteral("Q_GoodsTmp")).setTable(QStringLiteral("jxc_goodstmp"));
    dmSet(QStringLiteral("Q_GoodsTmp")).open(QStringLiteral("select * from jxc_goodstmp where ") + ownScratchRows(),
                                             ownScratchParams());
}

// Nothing happens before a class is chosen. With automatic codes a fresh code is drawn for the
// class, and codeChanged runs either way.
void TF_Spxxgl_Add::proposeCode()
{
    if (m_gcCid.isEmpty()) return;
    if (sysParams.autoProductCode) g_sn->setText(nextGoodsSn(m_gcCid));
    codeChanged();
}

void TF_Spxxgl_Add::tewmEntered()
{
    // A scan is split on the full-width comma, and exactly five parts are needed. For "a，b，c，d，e"
    // the name becomes b, the colour c and g_sccs "d e"; part a is unused. Any other count leaves
    // the box as it is.
    const QStringList parts = tewm->text().trimmed().split(QStringLiteral("，"));
    if (parts.size() != 5) return;
    g_name->setText(parts[1]);
    color_name->setText(parts[2]);
    g_sccs->setText(parts[3] + QLatin1Char(' ') + parts[4]);
    tewm->clear();
}

void TF_Spxxgl_Add::btnSaveClick()
{
    // -1 marks a product that is not in the table yet.
    if (!entryAccepted(-1)) return;
    const QString code = g_sn->text().trimmed();
    // The picture is handled before the product, and a failure stops the whole save.
    if (!savePicture(code)) return;
    QString refusal;
    // addProduct explains a refusal through the out string; an empty string means the product was
    // saved.
    addProduct(entry(), g_sptm->text(), &refusal);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!m_captured.isEmpty()) {
        // The camera's scratch picture becomes the product's photo.
        const QString scratch = picturePath(m_captured);
        // savePic returns an error text, empty on success; the scratch file is removed only then,
        // so a failed copy keeps it.
        const QString failed = savePic(scratch, code + QStringLiteral(".jpg"));
        if (failed.isEmpty()) QFile::remove(scratch);
        else Msg::info(failed);
        m_captured.clear();
    }
    // These are the modes opened from documents: they close and hand back the code.
    static const QStringList pickers{QStringLiteral("cgjh"), QStringLiteral("cgjhsh"), QStringLiteral("spxs"), QStringLiteral("spxssh")};
    if (pickers.contains(m_pickMode)) {
        m_result = code;
        accept();
        return;
    }
    // The list mode stays open and proposes the next code for the same class.
    if (m_pickMode == QLatin1String("spxxgl")) {
        reset();
        proposeCode();
        g_name->setFocus();
    }
}
