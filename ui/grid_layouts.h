#pragma once
// Grid layouts of the list forms: <program folder>Layout/<name>.ini, one per
// grid, shared by every operator who runs the program from that folder.
//
// The list-form protocol:
//  1. FormActivate calls loadGridLayout(<name>, grid);
//  2. the grid's popup menu carries the one layout command (addGridLayoutCommand):
//     "定义列表布局(&B)" runs beginGridLayout (the hint; automatic column width
//     off); once the hint was confirmed (gridMsgOk "1") it reads
//     "保存当前列表布局(&B)" and runs saveGridLayout, which clears the flag.
#include <QString>

class DataGrid;
class QAction;

// <exe>Layout/<name>.ini
QString gridLayoutPath(const QString &name);
// Shows TF_GridMsg (kept); then switches automatic column width off, whatever the answer.
void beginGridLayout(DataGrid *grid);
// Writes the layout file (folder created when missing), shows "布局调整成功！",
// clears gridMsgOk. A write error raises (no success message then).
void saveGridLayout(const QString &name, DataGrid *grid);
// Clears gridMsgOk; restores the layout file when there is one (automatic
// column width off), else the grid's design layout.
void loadGridLayout(const QString &name, DataGrid *grid);
// Adds the layout command to the grid's popup menu; its caption follows gridMsgOk.
QAction *addGridLayoutCommand(DataGrid *grid, const QString &name);
