/*
 * Reinitialises the book. After an optional backup and a confirmation, it either clears the
 * business data (first option) or recreates all tables (second option). It then reloads system
 * parameters and rights from the result. bookRebuilt reports whether the full rebuild ran, and is
 * set only after the SQL step has succeeded.
 */
#include "shell/tf_sjql.h"
#include "base/clock.h"
#include "base/paths.h"
#include "books/book_copy.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/schema.h"
#include "ui/msg_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_Sjql::TF_Sjql(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Sjql"));
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("操作方式选择"), this);
    auto *gl = new QVBoxLayout(group);
    rSele21 = new QRadioButton(QStringLiteral("保留基本信息"), group);
    rSele21->setObjectName(QStringLiteral("rSele21"));
    rSele22 = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), group);
    rSele22->setObjectName(QStringLiteral("rSele22"));
    gl->addWidget(rSele21);
    gl->addWidget(rSele22);
    lay->addWidget(group);
    lay->addWidget(new QLabel(QStringLiteral("提示："), this));
    for (const QString &t :
         {QStringLiteral("1：系统初始化将删除所有营业数据；"), QStringLiteral("2：数据删除后将不可恢复；"),
          QStringLiteral("3：保留基本信息是指保留商品信息、用户、客户、\n供货商等"
                         "基本信息，并将库存清零。")})
        lay->addWidget(new QLabel(t, this));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK2 = addButton(this, bar, "btnOK2", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK2, &QPushButton::clicked, this, &TF_Sjql::btnOK2Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The less destructive option is preselected on every activation.
void TF_Sjql::FormActivate() { rSele21->setChecked(true); }

bool TF_Sjql::backup()
{
    // The backup goes in the program's directory under a name built from ztName and the current
    // time. backupBook returns the path it actually wrote, and that path is shown.
    QString target = exeDir() + backupFileName(ztName, sysNow());
    try {
        target = backupBook(db(), target);
    } catch (const BookCopyError &e) {
        Msg::info(kBackupFailedPrefix + e.reason());
        return false;
    }
    Msg::info(QStringLiteral("备份成功！备份文件保存在") + target);
    return true;
}

void TF_Sjql::btnOK2Click()
{
    // Declining the backup offer continues to the deletion prompt. Accepting it and failing stops
    // here, with the failure already shown by backup.
    if (Msg::yesNo(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？")) && !backup()) return;
    // Declining the deletion closes the dialog as cancelled.
    if (!Msg::yesNo(QStringLiteral("是否要删除所有营业数据？"))) {
        reject();
        return;
    }
    const bool all = rSele22->isChecked();
    try {
        if (all)
            createAllTables();
        else
            clearBusinessData();
    } catch (const SqlError &e) {
        // A failed SQL step keeps the dialog open and leaves m_rebuilt, the parameters and the
        // rights as they were.
        Msg::info(e.message());
        return;
    }
    // Set only after the SQL step succeeded, and only for the full rebuild.
    m_rebuilt = all;
    // parameters and rights come from the cleared book from now on
    loadSysParams();
    rightsChanged();
    Msg::info(QStringLiteral("删除完成！"));
    accept();
}
