/*
 * Builds the member form that the enrolment and editing dialogs share, and reads it back. The
 * constructor lays out the two groups, the photo menu and the button bar, and wires the points
 * field and the automatic-upgrade box to the level rule. fillCombos loads the scheme and level
 * combos, which input() and the rule take their keys from. pointsRule matches the points from the
 * virtual rulePoints against the level ranges. input() gathers every field into a MemberInput. The
 * three photo actions go to pure virtuals that each dialog supplies, and m_loading keeps the rule
 * quiet while a dialog fills the fields.
 */
#include "members/member_editor.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "members/number_edits.h"
#include "ui/widget_kit.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using members::dayText;

namespace {
// Creates a line edit parented to p, so Qt deletes it with the form, and gives it the object name
// passed.
QLineEdit *edit(QWidget *p, const char *name)
{
    auto *e = new QLineEdit(p);
    e->setObjectName(QLatin1String(name));
    return e;
}
} // namespace

MemberEditor::MemberEditor(QWidget *parent) : HvForm(parent)
{
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g1 = new QGroupBox(QStringLiteral("会员信息"), this);
    auto *f1 = new QGridLayout(g1);
    thybh = edit(this, "thybh");
    tjf = edit(this, "tjf");
    members::takeWholeNumbers(tjf);
    tname = edit(this, "tname");
    tdqrq = dateEdit(this, "tdqrq");
    cbQx = new QCheckBox(QStringLiteral("该会员有失效日期"), this);
    cbQx->setObjectName(QStringLiteral("cbQx"));
    tmm = edit(this, "tmm");
    tmm->setEchoMode(QLineEdit::Password);
    tmm2 = edit(this, "tmm2");
    tmm2->setEchoMode(QLineEdit::Password);
    cbStatus = new QCheckBox(QStringLiteral("启用该会员卡"), this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    comYh = new KeyedCombo(this);
    comYh->setObjectName(QStringLiteral("comYh"));
    comJb = new KeyedCombo(this);
    comJb->setObjectName(QStringLiteral("comJb"));
    tczje = edit(this, "tczje");
    members::takeAmounts(tczje);
    cbSj = new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), this);
    cbSj->setObjectName(QStringLiteral("cbSj"));
    int r = 0;
    // Lays out one grid row: the first label and field go in columns 0 and 1, the second pair in
    // columns 2 and 3. An empty second label leaves column 2 bare, and a null second widget leaves
    // both out. r counts rows, so the order of the calls below is the order on screen.
    auto row = [&](const QString &l1, QWidget *w1, const QString &l2, QWidget *w2) {
        f1->addWidget(new QLabel(l1, this), r, 0);
        f1->addWidget(w1, r, 1);
        if (w2) {
            if (!l2.isEmpty()) f1->addWidget(new QLabel(l2, this), r, 2);
            f1->addWidget(w2, r, 3);
        }
        ++r;
    };
    row(QStringLiteral("会员卡号："), thybh, QStringLiteral("会员积分："), tjf);
    row(QStringLiteral("会员姓名："), tname, QStringLiteral("失效日期："), tdqrq);
    // The expiry check box sits alone in column 3 of its own row, just under the expiry date it
    // enables.
    f1->addWidget(cbQx, r++, 3);
    row(QStringLiteral("会员密码："), tmm, QStringLiteral("确认密码："), tmm2);
    row(QStringLiteral("优惠方式："), comYh, QStringLiteral("会员等级："), comJb);
    // The enable box takes column 3 with no caption beside it; its own text serves as the label.
    row(QStringLiteral("储值金额："), tczje, QString(), cbStatus);
    f1->addWidget(cbSj, r++, 3);
    lay->addWidget(g1);

    auto *g2 = new QGroupBox(QStringLiteral("会员附加信息(可选)"), this);
    auto *f2 = new QGridLayout(g2);
    comSex = new QComboBox(this);
    comSex->setObjectName(QStringLiteral("comSex"));
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    tsr = dateEdit(this, "tsr");
    tmobile = edit(this, "tmobile");
    ttele = edit(this, "ttele");
    tzjlx = edit(this, "tzjlx");
    tzjhm = edit(this, "tzjhm");
    temail = edit(this, "temail");
    tdwzy = edit(this, "tdwzy");
    taddress = edit(this, "taddress");
    tqtxx = edit(this, "tqtxx");
    tnote = edit(this, "tnote");
    tjrrq = dateEdit(this, "tjrrq");
    // Twelve caption and widget pairs, laid out two to a row.
    const std::pair<const char *, QWidget *> extra[] = {
        {"会员性别：", comSex}, {"会员生日：", tsr},   {"手机号码：", tmobile}, {"固定电话：", ttele},
        {"证件类型：", tzjlx},  {"证件号码：", tzjhm}, {"电子邮件：", temail},  {"单位职业：", tdwzy},
        {"联系地址：", taddress}, {"其他信息：", tqtxx}, {"备注：", tnote},     {"加入日期：", tjrrq},
    };
    int i = 0;
    for (const auto &e : extra) {
        // Pair i goes to row i/2, with its caption in column (i%2)*2 and its widget one column to
        // the right. The sixth pair, 证件号码 (i=5), lands in row 2, columns 2 and 3, so columns 0 to
        // 3 hold six rows.
        f2->addWidget(new QLabel(QString::fromUtf8(e.first), this), i / 2, (i % 2) * 2);
        f2->addWidget(e.second, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    imgPhoto = new QLabel(this);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    // The photo keeps a fixed 120 by 150 frame, and the picture is stretched to fill it.
    imgPhoto->setFixedSize(120, 150);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setScaledContents(true);
    f2->addWidget(new QLabel(QStringLiteral("会员照片："), this), 0, 4);
    // The photo spans column 4, rows 1 to 4, beside the pairs, with its caption above it in row 0
    // and the button below it in row 5.
    f2->addWidget(imgPhoto, 1, 4, 4, 1);
    btnPhoto = new QPushButton(QStringLiteral("操作"), this);
    btnPhoto->setObjectName(QStringLiteral("btnPhoto"));
    f2->addWidget(btnPhoto, 5, 4);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("photoMenu"));
    QAction *capture = menu->addAction(QStringLiteral("拍照(&X)"));
    capture->setObjectName(QStringLiteral("actCapture"));
    QAction *browse = menu->addAction(QStringLiteral("浏览(&Y)"));
    browse->setObjectName(QStringLiteral("actBrowse"));
    QAction *clear = menu->addAction(QStringLiteral("清除(&Z)"));
    clear->setObjectName(QStringLiteral("actClear"));
    // The button opens the menu, and each action forwards to the dialog's own photo handler.
    btnPhoto->setMenu(menu);
    connect(capture, &QAction::triggered, this, [this] { photoCapture(); });
    connect(browse, &QAction::triggered, this, [this] { photoBrowse(); });
    connect(clear, &QAction::triggered, this, [this] { photoClear(); });
    lay->addWidget(g2);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // On each toggle, the expiry date is enabled or disabled along with the box.
    connect(cbQx, &QCheckBox::toggled, tdqrq, &QWidget::setEnabled);
    // Leaving the points field reapplies the level rule, but not while a record is being loaded or
    // when automatic upgrade is off.
    connect(tjf, &QLineEdit::editingFinished, this, [this] {
        // The refusal's box takes the focus from the points, which finishes
        // the editing once more: one box, not two.
        if (m_loading || m_inPointsRule || !cbSj->isChecked()) return;
        m_inPointsRule = true;
        pointsRule();
        m_inPointsRule = false;
    });
    // Checking automatic upgrade applies the rule at once to the points already shown; unchecking
    // it leaves the level as it is.
    connect(cbSj, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading && on) pointsRule();
    });
}

void MemberEditor::fillCombos()
{
    fillCombo(*comYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"),
              QStringLiteral("id"), QString());
    fillCombo(*comJb, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
              QStringLiteral("id"), QString());
    // Each combo starts on its first entry, or on none when its table gave no rows.
    comYh->setCurrentIndex(comYh->count() ? 0 : -1);
    comJb->setCurrentIndex(comJb->count() ? 0 : -1);
}

// Enrolment's points are the typed text, trimmed, with 0 as the default; this is virtual so
// another dialog can supply other points.
double MemberEditor::rulePoints() const { return strToFloatDef(tjf->text().trimmed(), 0); }

void MemberEditor::pointsRule()
{
    const double p = rulePoints();
    // Takes the level whose bounds hl_jfxx and hl_jfsx both enclose the points, and the lowest id
    // wins when ranges overlap. With levels of 0 to 999 and 1000 to 4999, 1200 points pick the
    // second.
    const ResultSet l = db().select(QStringLiteral("select hl_sn,hl_name from jxc_hyfl where hl_jfxx<=? and "
                                                   "hl_jfsx>=? order by id limit 1"),
                                    {p, p});
    // When no range holds the points, the user is told the upgrade failed and focus returns to the
    // points field, with the level left unchanged.
    if (l.isEmpty()) {
        Msg::info(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
        tjf->setFocus();
        return;
    }
    // The level is selected by its name, and only when the current key differs from the one found.
    if (comJb->currentKey() != l.text(0, 0)) comJb->selectText(l.text(0, 1));
}

void MemberEditor::showPhoto(const QString &path)
{
    QPixmap pm;
    // An empty path, or a file that does not load as an image, blanks the photo.
    if (!path.isEmpty() && pm.load(path))
        imgPhoto->setPixmap(pm);
    else
        imgPhoto->clear();
}

members::MemberInput MemberEditor::input() const
{
    members::MemberInput m;
    m.bh = thybh->text();
    m.name = tname->text();
    m.password = tmm->text();
    m.password2 = tmm2->text();
    m.hhSn = comYh->currentKey();
    m.hlSn = comJb->currentKey();
    // Points and stored money are parsed from trimmed text with 0 as the default. All three dates
    // are read whether or not the expiry box is checked; hasExpiry tells whether the expiry
    // applies.
    m.points = strToFloatDef(tjf->text().trimmed(), 0);
    m.stored = strToFloatDef(tczje->text().trimmed(), 0);
    m.enabled = cbStatus->isChecked();
    m.autoLevel = cbSj->isChecked();
    m.hasExpiry = cbQx->isChecked();
    m.expiry = dayText(tdqrq);
    m.birthday = dayText(tsr);
    m.joinDate = dayText(tjrrq);
    m.sex = comSex->currentText();
    m.tele = ttele->text();
    m.mobile = tmobile->text();
    m.email = temail->text();
    m.idKind = tzjlx->text();
    m.idNo = tzjhm->text();
    m.job = tdwzy->text();
    m.address = taddress->text();
    m.other = tqtxx->text();
    m.note = tnote->text();
    return m;
}
