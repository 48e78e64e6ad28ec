/*
 * Shows a panel of six tool buttons from kButtons, each naming a form to open. FormActivate
 * enables a button only while its form is registered. A click goes through buttonClick, which
 * finds the table row by object name and checks the form's registration and the operator's right.
 * Right 0 needs the administrator role; any other value is a position in the qtcz rights. Only
 * then does it open the form, with the panel as parent.
 */
#include "shell/tf_xtwh.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "shell/flow_panel.h"
#include "shell/main_entries.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct PanelButton {
    const char *object, *caption;
    // The button's cell in the grid layout.
    int row, col;
    int right;             // qtcz position; 0 = administrator only
    // form is the registered name of the form to open; refusal completes the "您没有权限进行" message.
    const char *form, *refusal;
};
const PanelButton kButtons[] = {
    {"btn_Menu6_Btn9", "报表设计", 0, 0, 19, "TF_Bbsj", "报表设计！"},
    {"btn_Menu6_BtnD", "数据清理", 0, 1, 0, "TF_Sjql", ""},
    {"btn_Menu6_BtnG", "查看日志", 0, 2, 10, "TF_ViewLog", "查看日志！"},
    {"btn_Menu6_BtnF", "年终结算", 1, 0, 0, "TF_Nzjs", ""},
    {"btn_Menu6_BtnB", "条码打印", 1, 1, 14, "TF_Tmdy", "条码打印！"},
    {"btn_Menu6_BtnC", "帐套管理", 1, 2, 13, "TF_Ztgl", "帐套管理！"},
};
} // namespace

TF_Xtwh::TF_Xtwh(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xtwh"));
    setWindowTitle(QStringLiteral("系统维护"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setSpacing(24);
    for (const PanelButton &b : kButtons) {
        auto *t = new QToolButton(this);
        t->setObjectName(QLatin1String(b.object));
        t->setText(QString::fromUtf8(b.caption));
        // The icon is drawn from the caption text in the colour of group 6.
        t->setIcon(functionIcon(t->text(), groupColor(6), 48));
        t->setIconSize(QSize(48, 48));
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        t->setFixedSize(120, 96);
        const QString name = QLatin1String(b.object);
        // The name is captured by value, so each click runs the same checks as a direct call to
        // buttonClick.
        connect(t, &QToolButton::clicked, this, [this, name] { buttonClick(name); });
        grid->addWidget(t, b.row, b.col);
    }
    lay->addLayout(grid);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    connect(addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    lay->addLayout(bar);
}

void TF_Xtwh::FormActivate()
{
    for (const PanelButton &b : kButtons)
        if (auto *t = findChild<QToolButton *>(QLatin1String(b.object))) t->setEnabled(formRegistered(QLatin1String(b.form)));
}

void TF_Xtwh::buttonClick(const QString &object)
{
    for (const PanelButton &b : kButtons) {
        if (object != QLatin1String(b.object)) continue;
        const QString form = QLatin1String(b.form);
        // An unregistered form does nothing and shows no message.
        if (!formRegistered(form)) return;
        // Rows with right 0 have an empty refusal because the administrator-only message is used
        // instead.
        if (b.right == 0) {
            if (roleSn != kAdminRole) {
                Msg::info(kAdminOnly);
                return;
            }
        } else if (!hasRight(QStringLiteral("qtcz"), b.right)) {
            Msg::info(QStringLiteral("您没有权限进行") + QString::fromUtf8(b.refusal));
            return;
        }
        openForm(form, this);
        return;
    }
}
