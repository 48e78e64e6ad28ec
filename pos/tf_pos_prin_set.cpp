/*
 * A settings dialog for receipt printing, read from the first row of jxc_posprint. The constructor
 * builds every control but lays out only the paper width, titles, footers, copy count and two
 * check boxes. FormActivate must run before a save: it lists the installed printers, records the
 * settings stamp in m_seen and loads the stored row. btnSaveClick packs every control, hidden ones
 * included, into pos::ReceiptPrintSettings and passes it with m_seen to pos::saveReceiptPrint.
 */
#include "pos/tf_pos_prin_set.h"
#include "pos/till_settings.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

TF_PosPrinSet::TF_PosPrinSet(bool fromTill, QWidget *parent) : HvForm(parent), m_fromTill(fromTill)
{
    setObjectName(QStringLiteral("F_PosPrinSet"));
    setWindowTitle(QStringLiteral("打印设置"));
    auto *lay = new QVBoxLayout(this);
    auto check = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    pp_zjdy = check("pp_zjdy", QStringLiteral("结账后打印销售单"));
    pp_dkqx = check("pp_dkqx", QStringLiteral("自动打开钱箱"));
    pp_zdqz = check("pp_zdqz", QStringLiteral("POS小票打印完毕后自动切纸"));
    pp_xfjf = check("pp_xfjf", QStringLiteral("打印会员消费、积分信息"));
    pp_fkfs = check("pp_fkfs", QStringLiteral("打印付款方式信息"));
    pp_jedx = check("pp_jedx", QStringLiteral("打印消费金额大写"));
    pp_bzxx = check("pp_bzxx", QStringLiteral("小票打印之前先预览"));
    comDyfs = combo("comDyfs");
    comDyfs->addItems({QStringLiteral("普通打印机"), QStringLiteral("POS打印机")});
    comDyj = combo("comDyj");
    comKd = combo("comKd");
    comKd->addItems({QStringLiteral("58mm"), QStringLiteral("80mm")});
    pp_bt1 = edit("pp_bt1");
    pp_bt2 = edit("pp_bt2");
    pp_jz1 = edit("pp_jz1");
    pp_jz2 = edit("pp_jz2");
    pp_khs = edit("pp_khs");
    pp_fs = edit("pp_fs");
    // These widgets stay hidden, but FormActivate still loads them and btnSaveClick still writes
    // them, so their stored values go back out unchanged on each save.
    for (QWidget *w : {static_cast<QWidget *>(pp_dkqx), static_cast<QWidget *>(pp_zdqz), static_cast<QWidget *>(comDyfs),
                       static_cast<QWidget *>(comDyj), static_cast<QWidget *>(pp_khs), static_cast<QWidget *>(pp_xfjf),
                       static_cast<QWidget *>(pp_fkfs), static_cast<QWidget *>(pp_jedx)})
        w->hide();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("纸张宽度："), comKd);
    form->addRow(QStringLiteral("销售单标题1："), pp_bt1);
    form->addRow(QStringLiteral("销售单标题2："), pp_bt2);
    form->addRow(QStringLiteral("销售单脚注1："), pp_jz1);
    form->addRow(QStringLiteral("销售单脚注2："), pp_jz2);
    form->addRow(QStringLiteral("默认打印小票份数："), pp_fs);
    lay->addLayout(form);
    lay->addWidget(pp_zjdy);
    lay->addWidget(pp_bzxx);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *save = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    QPushButton *exit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(save, &QPushButton::clicked, this, &TF_PosPrinSet::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_PosPrinSet::FormActivate()
{
    comDyfs->setCurrentIndex(0);
    comDyj->clear();
    comDyj->addItems(QPrinterInfo::availablePrinterNames());
    // The print-after-checkout box can only be edited when the dialog was opened with fromTill
    // set.
    pp_zjdy->setEnabled(m_fromTill);
    // The stamp is taken when the settings are shown. A non-empty answer from saveReceiptPrint
    // against this stamp makes btnSaveClick close without saving.
    m_seen = pos::receiptPrintStamp();
    const ResultSet rs = openSelect(QStringLiteral("select * from jxc_posprint limit 1"));
    // The receipts print at 80 mm while no width is stored: the dialog says so.
    comKd->setCurrentIndex(1);
    // With an empty table the width stays at 80 mm and every other control keeps the state it
    // already had.
    if (rs.isEmpty()) return;
    // A flag counts as set when its number is non-zero or its text is exactly "True". This reads
    // both numeric and text storage, so 1 and "True" both check the box.
    auto bit = [&rs](const char *c) { return rs.num(0, c) != 0 || rs.text(0, c) == QLatin1String("True"); };
    pp_zjdy->setChecked(bit("pp_zjdy"));
    pp_dkqx->setChecked(bit("pp_dkqx"));
    pp_zdqz->setChecked(bit("pp_zdqz"));
    pp_xfjf->setChecked(bit("pp_xfjf"));
    pp_fkfs->setChecked(bit("pp_fkfs"));
    pp_jedx->setChecked(bit("pp_jedx"));
    pp_bzxx->setChecked(bit("pp_bzxx"));
    // The print mode is clamped to the two entries: a stored 5 selects index 1 and a stored -2
    // selects index 0.
    comDyfs->setCurrentIndex(std::clamp(int(rs.num(0, "pp_dyfs")), 0, 1));
    // The printer is stored as an index into the printer list. An index at or past the end, such
    // as 3 with two printers, leaves the first printer selected after the refill.
    if (int(rs.num(0, "pp_dyj")) < comDyj->count()) comDyj->setCurrentIndex(int(rs.num(0, "pp_dyj")));
    // A stored 0 means 58 mm and any other number means 80 mm. A null keeps the 80 mm set above.
    if (!rs.isNull(0, rs.col(QStringLiteral("pp_kd")))) comKd->setCurrentIndex(rs.num(0, "pp_kd") == 0 ? 0 : 1);
    pp_bt1->setText(rs.text(0, "pp_bt1"));
    pp_bt2->setText(rs.text(0, "pp_bt2"));
    pp_jz1->setText(rs.text(0, "pp_jz1"));
    pp_jz2->setText(rs.text(0, "pp_jz2"));
    pp_khs->setText(rs.text(0, "pp_khs"));
    pp_fs->setText(rs.text(0, "pp_fs"));
}

void TF_PosPrinSet::btnSaveClick()
{
    pos::ReceiptPrintSettings s;
    s.zjdy = pp_zjdy->isChecked();
    s.dkqx = pp_dkqx->isChecked();
    s.zdqz = pp_zdqz->isChecked();
    s.dyfs = comDyfs->currentIndex();
    // With no printers installed the combo reports -1, which is stored as 0.
    s.dyj = std::max(0, comDyj->currentIndex());
    s.kd = comKd->currentIndex();
    s.bt1 = pp_bt1->text().trimmed();
    s.bt2 = pp_bt2->text().trimmed();
    s.jz1 = pp_jz1->text().trimmed();
    s.jz2 = pp_jz2->text().trimmed();
    // A blank entry leaves khs as the default-built settings hold it.
    if (!pp_khs->text().trimmed().isEmpty()) s.khs = pp_khs->text().trimmed();
    // A copy count that does not parse falls back to 1: "abc" is saved as "1", and " 2 " as "2".
    s.fs = QString::number(strToIntDef(pp_fs->text().trimmed(), 1));
    s.xfjf = pp_xfjf->isChecked();
    s.fkfs = pp_fkfs->isChecked();
    s.jedx = pp_jedx->isChecked();
    s.bzxx = pp_bzxx->isChecked();
    // The returned text is shown to the cashier as it is.
    if (const QString changed = pos::saveReceiptPrint(s, m_seen); !changed.isEmpty()) {
        Msg::info(changed);
        reject(); // to be opened again on the stored settings
        return;
    }
    Msg::info(QStringLiteral("保存成功！"));
    accept();
}
