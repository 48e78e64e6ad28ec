/*
 * Full supplier dialog on SupplierDialog. 长期 is placed beside the business-licence date, and
 * 保存后设置图片 and 设置图片 go at the front of the button row. FormActivate runs prepare. For an add it
 * then resets every field and sets default dates; for a change it loads the given code and rejects
 * if loading fails. save asks before going on with a name that is already taken, then adds or
 * modifies the supplier, sets savedCode and accepts.
 */
#include "masterdata/tf_ghsgl_add.h"
#include "base/clock.h"
#include "masterdata/partner_widgets.h"
#include "masterdata/suppliers.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TF_Ghsgl_Add::TF_Ghsgl_Add(const QString &code, QWidget *parent)
    : SupplierDialog(false, QStringLiteral("供货商设置"), parent), m_modiCode(code)
{
    setObjectName(QStringLiteral("F_Ghsgl_Add"));
    chkCq = new QCheckBox(QStringLiteral("长期"), this);
    chkCq->setObjectName(QStringLiteral("chkCq"));
    // 长期 beside the business licence's expiry.
    QDateEdit *yyrq = dates.value(QStringLiteral("ghs_yyrq"));
    // The casts assume a vertical box whose first item is the field grid. The date's cell is read
    // before the date is removed, so the box that replaces it lands in the same row and column.
    auto *g = static_cast<QGridLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(0)->layout());
    int row, col, rs, cs;
    g->getItemPosition(g->indexOf(yyrq), &row, &col, &rs, &cs);
    g->removeWidget(yyrq);
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(yyrq, 1);
    h->addWidget(chkCq);
    g->addWidget(box, row, col);
    chkPic = new QCheckBox(QStringLiteral("保存后设置图片"), this);
    chkPic->setObjectName(QStringLiteral("chkPic"));
    btnPic = new QPushButton(QStringLiteral("设置图片"), this);
    btnPic->setObjectName(QStringLiteral("btnPic"));
    // The last item of the vertical layout is taken to be the button row; the checkbox and the
    // button go before its existing buttons.
    auto *buttons = static_cast<QBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(layout()->count() - 1)->layout());
    buttons->insertWidget(0, chkPic);
    buttons->insertWidget(1, btnPic);
    connect(btnPic, &QPushButton::clicked, this, &TF_Ghsgl_Add::btnPicClick);
}

void TF_Ghsgl_Add::FormActivate()
{
    prepare();
    // Both photo controls start hidden. An add shows only the checkbox and a change only the
    // button, since 设置图片 needs an existing code for its photo key.
    chkPic->setChecked(false);
    chkPic->hide();
    btnPic->hide();
    if (isAdd()) {
        comType->setCurrentIndex(0);
        for (QLineEdit *e : std::as_const(edits)) e->clear();
        tZone->clear();
        const QDate today = sysToday();
        for (auto it = dates.begin(); it != dates.end(); ++it) {
            const QString col = it.key();
            // Defaults count from the system date: the licence expiry is 240 months (20 years)
            // ahead, ghs_wtrrq1 is today, and every other date is 60 months (5 years) ahead.
            if (col == QLatin1String("ghs_yyrq")) it.value()->setDate(today.addMonths(240));
            else if (col == QLatin1String("ghs_wtrrq1")) it.value()->setDate(today);
            else it.value()->setDate(today.addMonths(60));
        }
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
        chkJy->setChecked(false);
        chkCq->setChecked(false);
        chkPic->show();
        // The opening amount starts at zero and is editable on an add; for a change this method
        // does not touch it.
        ghs_lwje->setText(amountBoxText(0));
        ghs_lwje->setEnabled(true);
    } else {
        if (!load(m_modiCode)) {
            reject();
            return;
        }
        btnPic->show();
        // 长期 is fixed once a supplier exists; only the add path passes it on, through e.longTerm.
        chkCq->setEnabled(false);
    }
    edits.value(QStringLiteral("ghs_name"))->setFocus();
}

void TF_Ghsgl_Add::save(const SupplierEntry &entered)
{
    SupplierEntry e = entered;
    if (isAdd()) {
        // An add checks the name with -1 and a change with m_id. Either way, a taken name only
        // goes on after a yes, and a no leaves the dialog open.
        if (partnerNameTaken(PartnerKind::Supplier, e.values.value(QStringLiteral("ghs_name")), -1) &&
            !Msg::yesNo(kSupplierExistsAdd))
            return;
        e.longTerm = chkCq->isChecked();
        savedCode = addSupplier(e);
        // photosWanted is set only here, on an add; the list reads it after the dialog closes.
        photosWanted = chkPic->isChecked();
    } else {
        if (partnerNameTaken(PartnerKind::Supplier, e.values.value(QStringLiteral("ghs_name")), m_id) &&
            !Msg::yesNo(kSupplierExistsModi))
            return;
        modifySupplier(m_code, e, false, newOpening(), m_seen);
        // savedCode reports the existing code back so the list can move to it.
        savedCode = m_code;
    }
    accept();
}

void TF_Ghsgl_Add::btnPicClick()
{
    // Without a loaded code there is no photo key, so nothing opens.
    if (m_code.isEmpty()) return;
    openForm(QStringLiteral("TF_Cgjh_Pic"), this, supplierPhotoKey(m_code));
}
