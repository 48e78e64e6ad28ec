/*
 * Loads one member into the shared editor, keeping the row's stamp, its raw birthday and its join
 * date. It writes the edits back through updateMember, which gets that stamp. Points, stored
 * amount, code and join date are shown but disabled. Clearing the photo deletes the member's file
 * at once, while a browsed file is copied only after a successful update.
 */
#include "members/tf_hygl_modi.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "masterdata/photos.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

TF_Hygl_Modi::TF_Hygl_Modi(const QString &hySn, QWidget *parent) : MemberEditor(parent), m_hySn(hySn)
{
    setObjectName(QStringLiteral("F_Hygl_Modi"));
    setWindowTitle(QStringLiteral("修改会员信息"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Modi::btnSaveClick);
}

void TF_Hygl_Modi::FormActivate()
{
    m_loading = true;
    fillCombos();
    const ResultSet r = db().select(QStringLiteral("select a.*,b.hh_name,c.hl_name from jxc_hyxx a left join jxc_hyyh b "
                                                   "on a.hh_sn=b.hh_sn left join jxc_hyfl c on a.hl_sn=c.hl_sn where "
                                                   "a.hy_sn=?"),
                                    {m_hySn});
    // The stamp is taken right after the read and handed to updateMember, so a change made
    // elsewhere in between can be refused on save.
    m_seen = members::memberStamp(m_hySn);
    // With no such row, the fields keep what they held, and only the password, disabling and photo
    // steps below run.
    if (!r.isEmpty()) {
        auto t = [&](const char *c) { return r.text(0, QLatin1String(c)); };
        thybh->setText(t("hy_bh"));
        tname->setText(t("hy_name"));
        // By code: two schemes or levels may carry one name.
        if (!comYh->selectKey(t("hh_sn"))) comYh->selectText(t("hh_name"));
        if (!comJb->selectKey(t("hl_sn"))) comJb->selectText(t("hl_name"));
        tjf->setText(t("hy_jf"));
        m_totalPoints = r.num(0, "hy_zjf");
        tczje->setText(t("hy_zhje"));
        cbStatus->setChecked(t("hy_status") == QLatin1String("True"));
        cbSj->setChecked(t("hy_sj") == QLatin1String("True"));
        const QDate today = sysToday();
        // Flags are stored as the text "True"; any other value counts as off. A fixed expiry is
        // read from the first 10 characters as yyyy-MM-dd; otherwise the date a year ahead is
        // shown, disabled.
        if (t("hy_qx") == QLatin1String("True")) {
            cbQx->setChecked(true);
            tdqrq->setDate(QDate::fromString(t("hy_dqrq").left(10), QStringLiteral("yyyy-MM-dd")));
            tdqrq->setEnabled(true);
        } else {
            cbQx->setChecked(false);
            tdqrq->setDate(today.addMonths(12));
            tdqrq->setEnabled(false);
        }
        m_storedBirthday = t("hy_sr");
        m_storedJoin = t("hy_jrrq");
        if (!t("hy_sr").isEmpty()) tsr->setDate(QDate::fromString(t("hy_sr").left(10), QStringLiteral("yyyy-MM-dd")));
        // This is the date the picker shows after loading, whether read from the row or left from
        // before. Save compares against it to tell whether the operator chose a birthday.
        m_shownBirthday = tsr->date();
        comSex->setCurrentText(t("hy_sex"));
        tmobile->setText(t("hy_mobile"));
        ttele->setText(t("hy_tele"));
        tzjlx->setText(t("hy_zjlx"));
        tzjhm->setText(t("hy_zjhm"));
        temail->setText(t("hy_email"));
        tdwzy->setText(t("hy_dwzy"));
        taddress->setText(t("hy_address"));
        tqtxx->setText(t("hy_qtxx"));
        tnote->setText(t("hy_note"));
        if (!t("hy_jrrq").isEmpty())
            tjrrq->setDate(QDate::fromString(t("hy_jrrq").left(10), QStringLiteral("yyyy-MM-dd")));
    }
    tmm->clear();
    tmm2->clear();
    for (QWidget *w : {static_cast<QWidget *>(tjf), static_cast<QWidget *>(tczje), static_cast<QWidget *>(thybh),
                       static_cast<QWidget *>(tjrrq)})
        w->setEnabled(false);
    photoFile.clear();
    showPhoto(QFile::exists(members::photoPath(m_hySn)) ? members::photoPath(m_hySn) : QString());
    m_loading = false;
    tname->setFocus();
}

void TF_Hygl_Modi::photoCapture()
{
    // The picture form is given the member's own file name, and whatever path comes back is shown.
    // photoFile is not set, so save copies nothing for a capture.
    const QString path =
        openForm(QStringLiteral("TF_Spxxgl_Pic"), this, QStringLiteral("HY") + m_hySn).toString();
    showPhoto(path);
}

void TF_Hygl_Modi::photoBrowse()
{
    const QString f = Modal::askOpenFile(QStringLiteral("浏览"), {}, QStringLiteral("(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png"));
    if (f.isEmpty()) return;
    showPhoto(f);
    photoFile = f;
}

void TF_Hygl_Modi::photoClear()
{
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
    // The stored photo is deleted on confirmation, before any save, and stays deleted even if the
    // edit is cancelled.
    QFile::remove(members::photoPath(m_hySn));
    photoFile.clear();
    showPhoto({});
}

void TF_Hygl_Modi::btnSaveClick()
{
    members::MemberInput m = input();
    // A member stored without a birthday does not get the date the picker
    // happened to show, unless the operator chose one; the join date cannot be
    // edited here and stays as stored.
    if (m_storedBirthday.isEmpty() && tsr->date() == m_shownBirthday) m.birthday.clear();
    m.joinDate = m_storedJoin;
    const QString refusal = members::checkEditedMember(m_hySn, m);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (const QString gone = members::updateMember(m_hySn, m, m_seen); !gone.isEmpty()) {
        Msg::info(gone);
        // Only a row changed elsewhere closes the dialog; any other message keeps it open with the
        // edits.
        if (gone == kRowChangedElsewhere) reject();
        return;
    }
    if (!photoFile.isEmpty()) {
        const QString err = savePic(photoFile, QStringLiteral("HY") + m_hySn + QStringLiteral(".jpg"));
        if (!err.isEmpty()) Msg::info(err);
    }
    accept();
}
