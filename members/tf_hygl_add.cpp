/*
 * Fills the shared member editor with a new member's defaults and keeps at most one pending photo
 * source, a browsed file in photoFile or a camera capture in m_capture, each setter clearing the
 * other. Save checks the input, takes payment for any opening stored amount and enrols the member.
 * It then saves the photo, prints the receipts and queues the SMS.
 */
#include "members/tf_hygl_add.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "masterdata/photos.h"
#include "members/member_prints.h"
#include "members/sms_send.h"
#include "members/tf_hygl_sf.h"
#include "printing/report_template.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_Hygl_Add::TF_Hygl_Add(QWidget *parent) : MemberEditor(parent)
{
    setObjectName(QStringLiteral("F_Hygl_Add"));
    setWindowTitle(QStringLiteral("增加会员信息"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Add::btnSaveClick);
}

void TF_Hygl_Add::FormActivate()
{
    m_loading = true;
    thybh->clear();
    tname->clear();
    fillCombos();
    tmm->clear();
    tmm2->clear();
    tjf->setText(QStringLiteral("0"));
    tczje->setText(QStringLiteral("0"));
    cbStatus->setChecked(true);
    cbSj->setChecked(true);
    const QDate today = sysToday();
    // The expiry date defaults to one year ahead and stays disabled while cbQx is unticked.
    tdqrq->setDate(today.addMonths(12));
    cbQx->setChecked(false);
    tdqrq->setEnabled(false);
    // 360 months back, so the birthday picker opens thirty years before today.
    tsr->setDate(today.addMonths(-360));
    for (QLineEdit *e : {tmobile, ttele, tzjlx, tzjhm, temail, tdwzy, taddress, tqtxx, tnote}) e->clear();
    tjrrq->setDate(today);
    if (cbSj->isChecked()) {
        // Reads hl_jfxx of the level fillCombos selected and turns it into whole points. For
        // example "99.5" gives 100, and "100" stays 100 because 1e-9 is taken off before ceil. A
        // negative or unreadable value gives 0.
        const QString low = db().scalar(QStringLiteral("select hl_jfxx from jxc_hyfl where hl_sn=?"), {comJb->currentKey()});
        // Points are whole numbers, whatever bound the level was given.
        tjf->setText(QString::number(qint64(std::max(0.0, std::ceil(strToFloatDef(low, 0) - 1e-9)))));
    }
    m_loading = false;
    photoFile.clear();
    m_capture.clear();
    showPhoto({});
    thybh->setFocus();
}

void TF_Hygl_Add::photoCapture()
{
    // Only an existing returned file becomes the capture, and photoFile is cleared so that save
    // uses it.
    const QString path = openForm(QStringLiteral("TF_Spxxgl_Pic"), this, QStringLiteral("jxc")).toString();
    if (!path.isEmpty() && QFile::exists(path)) {
        showPhoto(path);
        m_capture = path;
        photoFile.clear();
    } else {
        showPhoto({});
    }
}

void TF_Hygl_Add::photoBrowse()
{
    const QString f = Modal::askOpenFile(QStringLiteral("浏览"), {}, QStringLiteral("(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png"));
    if (f.isEmpty()) return;
    showPhoto(f);
    photoFile = f;
    m_capture.clear();
}

void TF_Hygl_Add::photoClear()
{
    // Only a camera capture is deleted from disk, after confirmation. A browsed file is just
    // forgotten, and with no capture nothing is asked.
    if (!m_capture.isEmpty() && QFile::exists(m_capture)) {
        if (!Msg::yesNo(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
        QFile::remove(m_capture);
    }
    m_capture.clear();
    photoFile.clear();
    showPhoto({});
}

void TF_Hygl_Add::btnSaveClick()
{
    const members::MemberInput m = input();
    const QString refusal = members::checkNewMember(m);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    members::Payment pay;
    int copies = 0;
    // The fee window opens only for an opening stored amount. It also reports through copies how
    // many receipts to print, and copies stays 0 otherwise.
    if (m.stored > 0) {
        const std::optional<members::Payment> p = TF_Hygl_Sf::ask(this, m.stored, true, &copies);
        if (!p) return; // nothing stored, the fields stay
        pay = *p;
    }
    const members::Enrolled e = members::enrolMember(m, pay);
    if (!e.refusal.isEmpty()) {
        Msg::info(e.refusal); // nothing stored, the fields stay
        return;
    }
    m_enrolled = e.hySn;
    // A browsed file wins over a capture. The capture file is removed after the copy, whether or
    // not savePic reported an error.
    const QString src = !photoFile.isEmpty() ? photoFile : m_capture;
    if (!src.isEmpty()) {
        const QString err = savePic(src, QStringLiteral("HY") + e.hySn + QStringLiteral(".jpg"));
        if (!err.isEmpty()) Msg::info(err);
        if (!m_capture.isEmpty()) QFile::remove(m_capture);
    }
    if (m.stored > 0 && copies > 0) {
        // A print failure is only reported: the member is already enrolled, so the dialog still
        // closes.
        try {
            members::printTopUpReceipt(e.topUp.djh, copies);
        } catch (const ReportError &err) {
            Msg::info(err.message());
        }
    }
    if (m.stored > 0 && isTrue(csSms) && !m.mobile.trimmed().isEmpty())
        sms::sendMemberSmsLater(e.hySn, m.mobile.trimmed(), members::topUpMessage(e.hySn, m.stored, e.topUp.points));
    accept();
}
