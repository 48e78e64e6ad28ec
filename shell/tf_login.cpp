#include "shell/tf_login.h"
#include "books/book_copy.h"
#include "books/book_work.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/para.h"
#include "books/rights.h"
#include "books/mark_claim.h"
#include "books/schema_upgrade.h"
#include "engine/stock_repair.h"
#include "shell/error_handler.h"
#include "shell/operator_login.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TF_Login *F_Login = nullptr;

namespace {

QPixmap loginPicture(int w, int h)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(24, 110, 160));
    g.setColorAt(1, QColor(18, 150, 150));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 200), 6));
    const QPointF c(w / 2.0, h / 2.0 - 10);
    p.drawLine(c + QPointF(-22, 0), c + QPointF(22, 0)); // a cross: the trade's sign
    p.drawLine(c + QPointF(0, -22), c + QPointF(0, 22));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, int(c.y()) + 30, w, 24), Qt::AlignCenter, productTitle);
    return pm;
}

} // namespace

TF_Login::TF_Login(LoginMode mode, QWidget *parent) : HvForm(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    auto *outer = new QHBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(130, 190);
    Image1->setScaledContents(true);
    outer->addWidget(Image1);
    auto *right = new QVBoxLayout;
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setText(QStringLiteral("<b>%1</b>").arg(QStringLiteral("操作员登录")));
    right->addWidget(Image2);
    auto *grid = new QGridLayout;
    comZt = new KeyedCombo(this);
    comZt->setObjectName(QStringLiteral("comZt"));
    comAdmin = new KeyedCombo(this);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    tpwd2 = new QLineEdit(this);
    tpwd2->setObjectName(QStringLiteral("tpwd2"));
    tpwd2->setEchoMode(QLineEdit::Password);
    tpwd2->setMaxLength(32);
    grid->addWidget(new QLabel(QStringLiteral("帐套名称："), this), 0, 0);
    grid->addWidget(comZt, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户名称："), this), 1, 0);
    grid->addWidget(comAdmin, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码："), this), 2, 0);
    grid->addWidget(tpwd2, 2, 1);
    right->addLayout(grid);
    lMsg = new QLabel(QStringLiteral("初始密码为空"), this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setStyleSheet(QStringLiteral("color: red;"));
    right->addWidget(lMsg);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("取消(Esc)"));
    right->addLayout(bar);
    outer->addLayout(right);
    comZt->setMinimumWidth(200);
    bindKey(Qt::Key_Return, btnOK);
    bindKey(Qt::Key_Enter, btnOK);
    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
    connect(comZt, &QComboBox::currentIndexChanged, this, [this] { comZtPropertiesChange(); });
    connect(comAdmin, &QComboBox::currentIndexChanged, this, [this] { comAdminPropertiesChange(); });
    setFixedSize(sizeHint().expandedTo(QSize(440, 220)));
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void TF_Login::FormActivate()
{
    setWindowTitle(brandName + productTitle + QStringLiteral(" ---- 操作员登录"));
    Image1->setPixmap(loginPicture(Image1->width(), Image1->height()));
    btnOK->setEnabled(true);
    m_confirmed = false;
    m_ztListFilling = QStringLiteral("1");
    m_openedZtName = ztName;
    try {
        connectRegistryDb();
        fillZtCombo(*comZt, QStringLiteral("jxc_xtzt"), QStringLiteral("zt_name"), QStringLiteral("zt_dbname"),
                    QStringLiteral("zt_sn"));
        disconnectRegistryDb();
    } catch (const std::exception &e) {
        comZt->clear();
        ApplicationEvents1Exception(e);
    }
    if (!ztName.isEmpty() && comZt->indexOfText(ztName) >= 0) comZt->setCurrentIndex(comZt->indexOfText(ztName));
    else comZt->setCurrentIndex(comZt->count() > 0 ? 0 : -1);
    setAdminValue();
    m_ztListFilling = QStringLiteral("0");
    m_loginAccepted.clear();
    if (m_mode == LoginMode::Relogin) m_loginAccepted = QStringLiteral("1");
}

void TF_Login::setAdminValue()
{
    comAdmin->blockSignals(true);
    comAdmin->clear();
    comAdmin->blockSignals(false);
    lMsg->clear();
    tpwd2->clear();
    // No set to choose, or a set that cannot be opened: nothing to confirm.
    if (comZt->currentIndex() < 0) {
        btnOK->setEnabled(false);
        return;
    }
    const SetOperators ops = openSetForLogin(comZt->currentText(), comZt->currentKey());
    if (!ops.problem.isEmpty()) {
        btnOK->setEnabled(false);
        Msg::info(ops.problem);
        return;
    }
    comAdmin->blockSignals(true);
    for (int i = 0; i < ops.names.size(); ++i) {
        if (ops.codes[i].isEmpty()) comAdmin->addText(ops.names[i]);
        else comAdmin->addKeyed(ops.names[i], ops.codes[i]);
    }
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    comAdmin->blockSignals(false);
    btnOK->setEnabled(comAdmin->count() > 0);
    comAdminPropertiesChange();
    tpwd2->clear();
    tpwd2->setFocus();
}

void TF_Login::comZtPropertiesChange()
{
    if (m_ztListFilling == QLatin1String("0")) setAdminValue();
}

void TF_Login::comAdminPropertiesChange()
{
    lMsg->clear();
    if (comAdmin->currentIndex() < 0 || !db().isOpen()) return;
    if (operatorHasNoPassword(comAdmin->currentText())) lMsg->setText(QStringLiteral("初始密码为空"));
}

void TF_Login::btnOKClick()
{
    if (!btnOK->isEnabled() || comZt->currentIndex() < 0 || comAdmin->currentIndex() < 0 || !db().isOpen()) return;
    // A book another workstation's restore put in place of the one this
    // window opened is opened anew: the sign-in reads and writes the book
    // that is there now, with the operator chosen when the restored book
    // has one of that name.
    if (db().fileReplaced()) {
        const QString name = comAdmin->currentText(), typed = tpwd2->text();
        setAdminValue();
        const int again = comAdmin->indexOfText(name);
        if (!btnOK->isEnabled() || again < 0) return;
        comAdmin->setCurrentIndex(again);
        tpwd2->setText(typed);
    }
    const OperatorRow op = checkOperatorPassword(comAdmin->currentText(), tpwd2->text());
    if (!op.found()) {
        Msg::info(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd2->clear();
        tpwd2->setFocus();
        return;
    }
    // While another workstation restores or settles the book nobody signs in.
    if (const QString running = runningBookWorkRefusal(db().path()); !running.isEmpty()) {
        Msg::warning(running);
        return;
    }
    // Nor does a program that cannot mark its use of the book: a restore or
    // settlement elsewhere would not see it (tried again at each sign-in).
    if (const QString unmarked = unmarkedBookUseRefusal(db().path()); !unmarked.isEmpty()) {
        Msg::warning(unmarked);
        return;
    }
    // A book a newer program upgraded is never written by this one.
    if (const QString newer = newerBookRefusal(); !newer.isEmpty()) {
        Msg::warning(newer);
        return;
    }
    btnOK->setEnabled(false);
    adminName = op.name;
    adminSn = op.sn;
    roleSn = op.role;
    ztDbName = comZt->currentKey();
    ztName = comZt->currentText();
    rightsChanged();
    try {
        writeLog(QStringLiteral("登录系统"));
    } catch (const std::exception &e) {
        ApplicationEvents1Exception(e);
    }
    try {
        loadSysParams();
    } catch (const std::exception &) {
        // an old database signs in with whatever parameters could be read
    }
    try {
        upgradeDatabase();
    } catch (const std::exception &e) {
        // the step is tried again at the next sign-in
        ApplicationEvents1Exception(e);
    }
    // This program's mark on the book's unsaved lines: never one another
    // running program holds; one that cannot be kept is told.
    try {
        if (const QString notice = claimWorkstationMark(db().path()); !notice.isEmpty()) Msg::warning(notice);
    } catch (const std::exception &e) {
        ApplicationEvents1Exception(e);
    }
    // A recalculation or cost repair that stopped part-way (killed, or a
    // failure) is told until a run completes it.
    try {
        if (const QString unfinished = unfinishedRepairNotice(); !unfinished.isEmpty()) Msg::warning(unfinished);
    } catch (const std::exception &e) {
        ApplicationEvents1Exception(e);
    }
    // A restore or settlement killed part-way left the book as it was, one
    // killed just after its write as the work left it: told once.
    try {
        if (const QString unfinished =
                takeUnfinishedBookWorkNotice(db().path(), [] { return queryScalar(QLatin1String(kBookWorkMarkSql)); });
            !unfinished.isEmpty())
            Msg::warning(unfinished);
    } catch (const std::exception &e) {
        ApplicationEvents1Exception(e);
    }
    // and the book-size copies a killed backup or restore left beside it
    removeLeftoverCopies(db().path());
    releaseCzzs();
    m_loginAccepted = QStringLiteral("1");
    m_confirmed = true;
    accept();
}

void TF_Login::btnCancelClick()
{
    if (m_mode == LoginMode::Relogin) m_loginAccepted = QStringLiteral("1");
    reject();
}

void TF_Login::FormClose()
{
    if (comZt->currentText() != m_openedZtName && !ztDbName.isEmpty()) {
        try {
            connectAccountDb(ztDbName);
        } catch (const std::exception &e) {
            ApplicationEvents1Exception(e);
        }
    }
    if (m_mode == LoginMode::Relogin) m_loginAccepted = QStringLiteral("1");
}

void TF_Login::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        btnCancelClick();
    }
}
