/*
 * Drives the list forms' layout command around the gridMsgOk flag: the command first shows the
 * kept hint form, and once the flag reads "1" the same command saves the layout file. Both saving
 * and loading clear the flag, so the next use starts over with the hint.
 */
#include "ui/grid_layouts.h"
#include "books/data_module.h"
#include "ui/tf_grid_msg.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QAction>
#include <QMenu>

QString gridLayoutPath(const QString &name) { return exeDir() + QStringLiteral("Layout/") + name + QStringLiteral(".ini"); }

void beginGridLayout(DataGrid *grid)
{
    keptForm(F_GridMsg).showModal();
    grid->setAutoColumnWidth(false);
}

void saveGridLayout(const QString &name, DataGrid *grid)
{
    grid->saveLayout(gridLayoutPath(name));
    Msg::info(QStringLiteral("布局调整成功！"));
    gridMsgOk.clear();
}

void loadGridLayout(const QString &name, DataGrid *grid)
{
    gridMsgOk.clear();
    grid->loadLayout(gridLayoutPath(name));
}

QAction *addGridLayoutCommand(DataGrid *grid, const QString &name)
{
    QAction *a = grid->popupMenu()->addAction(QStringLiteral("定义列表布局(&B)"));
    a->setObjectName(QStringLiteral("actGridLayout"));
    // The caption is set again each time the menu is about to show, because gridMsgOk can change
    // between two popups.
    auto caption = [a] {
        a->setText(gridMsgOk == QLatin1String("1") ? QStringLiteral("保存当前列表布局(&B)")
                                                    : QStringLiteral("定义列表布局(&B)"));
    };
    QObject::connect(grid, &DataGrid::popupAboutToShow, a, caption);
    QObject::connect(a, &QAction::triggered, grid, [grid, name] {
        // The flag is read when the command runs, so this choice always matches the caption shown.
        if (gridMsgOk == QLatin1String("1")) saveGridLayout(name, grid);
        else beginGridLayout(grid);
    });
    return a;
}
