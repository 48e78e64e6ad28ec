#pragma once
// The list of an import's rows on screen (jxc_importdata): the picture of
// each row (id_image) in the words of what became of it, and its colour.
#include "ui/data_grid.h"

// Shows the picture column in words ("待导入", "导入成功", "导入失败", "取消导入", "使用了默认值").
void showImportMarks(GridColumn &column);
// An imported row green, a refused one red.
RowStyle importRowStyle(const Dataset &list, int row);
