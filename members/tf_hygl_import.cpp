/*
 * Puts a page for the default level and offer scheme in front of the shared import wizard. Its 下一步
 * button writes both keys into the MemberImport the wizard was built with, then moves on to the
 * column mapping.
 */
#include "members/tf_hygl_import.h"
#include "books/combos.h"
#include "members/member_import.h"
#include "ui/keyed_combo.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TF_Hygl_Import::TF_Hygl_Import(QWidget *parent)
    : ImportWizard(std::make_unique<members::MemberImport>(),
                   {QStringLiteral("选择要导入的 会员资料"), QStringLiteral("选择要导入的 会员资料"), QStringLiteral("会员编号"), {},
                    QStringLiteral("会员信息模板.xlsx"), QStringLiteral("自动编号"), QStringLiteral("会员名称不允许重复")},
                   parent)
{
    setObjectName(QStringLiteral("F_Hygl_Import"));
    setWindowTitle(QStringLiteral("导入会员信息"));
    // The page is parented to the wizard's page stack and set as its lead page.
    pageChoice = new QWidget(pages);
    auto *v = new QVBoxLayout(pageChoice);
    auto *group = new QGroupBox(QStringLiteral("请选择会员等级及优惠方式"), pageChoice);
    auto *form = new QFormLayout(group);
    comHyfl = new KeyedCombo(group);
    comHyfl->setObjectName(QStringLiteral("comHyfl"));
    comHyyh = new KeyedCombo(group);
    comHyyh->setObjectName(QStringLiteral("comHyyh"));
    form->addRow(QStringLiteral("会员等级："), comHyfl);
    form->addRow(QStringLiteral("优惠方式："), comHyyh);
    v->addWidget(group);
    v->addStretch();
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnNext1 = addButton(pageChoice, b, "btnNext1", QStringLiteral("下一步"));
    btnCancel1 = addButton(pageChoice, b, "btnCancel1", QStringLiteral("取消"));
    v->addLayout(b);
    setLeadPage(pageChoice);

    // The passwords' hashing shows how far it got on the run's progress row
    // and takes its stop before anything is written.
    memberImport().hashProgress = [this](int done, int total) {
        return showProgress(done, total, QStringLiteral("正在处理会员密码"));
    };
    connect(btnNext1, &QPushButton::clicked, this, &TF_Hygl_Import::btnNext1Click);
    connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
}

// The cast relies on import() being the MemberImport handed to the base constructor.
members::MemberImport &TF_Hygl_Import::memberImport() { return static_cast<members::MemberImport &>(import()); }

void TF_Hygl_Import::FormActivate()
{
    // While an import runs, activation neither refills the combos nor passes on to the wizard.
    if (importRunning()) return;
    fillCombo(*comHyfl, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"), QStringLiteral("id"), QString());
    fillCombo(*comHyyh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"), QStringLiteral("id"), QString());
    // An empty list gets index -1, which means no selection; otherwise the first entry is
    // selected.
    comHyfl->setCurrentIndex(comHyfl->count() ? 0 : -1);
    comHyyh->setCurrentIndex(comHyyh->count() ? 0 : -1);
    ImportWizard::FormActivate();
}

void TF_Hygl_Import::btnNext1Click()
{
    // The keys are copied into the import here, before the mapping page shows. A combo with
    // nothing selected is passed to comboKey as index -1.
    memberImport().hlSn = comboKey(*comHyfl, comHyfl->currentIndex());
    memberImport().hhSn = comboKey(*comHyyh, comHyyh->currentIndex());
    showMapping();
}
